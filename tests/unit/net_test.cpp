/*
 * Checks the P2P save and load of the controller's files folder as a tar archive: what a save
 * includes, how a load replaces files while keeping logs and hidden entries, how permissions and
 * bad archives are handled, and how queued requests run. The P2P fixture builds a local files tree
 * and, under dir/src, another controller's tree to archive with real tar. Most tests snapshot
 * whole trees before and after a call and compare them entry by entry, contents included.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "native/common.h"
#include "native/ew_driver.h"
#include "native/net.h"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

namespace {

// Creates the parent folders first, so a deep path like files/log/2024/01/02/x.csv can be written
// in one call.
void Put(const std::string& path, const std::string& text) {
  gchar* d = g_path_get_dirname(path.c_str());
  g_mkdir_with_parents(d, 0755);
  g_free(d);
  test::WriteFile(path, text);
}

// Every entry under a folder: path -> "dir", "link" or the file's content.
void Snapshot(const std::string& root, const std::string& rel, std::map<std::string, std::string>* out) {
  // A folder that cannot be opened adds nothing, so Tree of a missing folder is an empty map.
  GDir* d = g_dir_open((root + rel).c_str(), 0, nullptr);
  if (!d) return;
  while (const char* n = g_dir_read_name(d)) {
    std::string r = rel + "/" + n, p = root + r;
    struct stat st;
    // lstat rather than stat, so a symbolic link is recorded as "link" and not followed; keys are
    // relative to root and start with "/", as in "/job/old.job".
    lstat(p.c_str(), &st);
    if (S_ISLNK(st.st_mode)) {
      (*out)[r] = "link";
    } else if (S_ISDIR(st.st_mode)) {
      (*out)[r] = "dir";
      // Recurses only into real folders; a link's target is never entered.
      Snapshot(root, r, out);
    } else if (!S_ISREG(st.st_mode)) {
      (*out)[r] = "special";
    } else {
      (*out)[r] = test::ReadFile(p);
    }
  }
  g_dir_close(d);
}

std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> m;
  Snapshot(root, "", &m);
  return m;
}

// Lists member names with tar -t, dropping empty lines such as the one after the last newline; a
// tar failure fails the test through EXPECT but still returns whatever was read.
std::vector<std::string> Members(const std::string& archive) {
  std::string out;
  EXPECT_EQ(Common_RunWait({"tar", "-tf", archive}, nullptr, &out), 0);
  std::vector<std::string> v;
  gchar** lines = g_strsplit(out.c_str(), "\n", -1);
  for (gchar** l = lines; *l; l++)
    if (**l) v.push_back(*l);
  g_strfreev(lines);
  return v;
}

class P2P : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("QTD_ROOT");  // archive paths are local unless a test sets a root
    EwDriver_Deinitialize();  // the device of an earlier test is gone
    test::UseDevice(&dev);
    // The controller's own working files.
    Put("files/setting/setting.lumo", "mine\n");
    Put("files/job/old.job", "old job");
    Put("files/image/pic.png", "png");
    Put("files/log/2024/01/02/20240102.csv", "log line\n");
    Put("files/.keep", "hidden");
    // Another controller's files, to be archived by the test.
    Put("src/files/setting/setting.lumo", "theirs\n");
    Put("src/files/job/new.job", "new job");
  }
  // An archive made by tar in src/ from the given members.
  std::string Archive(const std::string& name, std::vector<std::string> members, std::vector<std::string> opts = {}) {
    // Members are named relative to src, as in "./files/job"; opts go before -cf, so "-P" keeps
    // absolute or ".." names as given.
    std::string path = dir / name;
    std::vector<std::string> argv = {"tar", "-C", dir / "src"};
    argv.insert(argv.end(), opts.begin(), opts.end());
    argv.push_back("-cf");
    argv.push_back(path);
    argv.insert(argv.end(), members.begin(), members.end());
    EXPECT_EQ(Common_RunWait(argv), 0) << name;
    return path;
  }
  void TearDown() override {
    EwDriver_Deinitialize();
    unsetenv("QTD_ROOT");
  }
  // Handles pending driver data with stdout captured and thrown away, then returns the device's
  // calls except those starting with "debug"; dev.calls only grows, so a later call returns the
  // earlier events too.
  std::vector<std::string> Events() {
    testing::internal::CaptureStdout();
    EwDriver_ProcessData();
    testing::internal::GetCapturedStdout();
    std::vector<std::string> out;
    for (auto& c : dev.calls)
      if (c.rfind("debug", 0) != 0) out.push_back(c);
    return out;
  }
  test::TempDir dir;
  test::RecordingDevice dev;
};

TEST_F(P2P, SaveHoldsEveryEntryOfFilesButLogsAndHiddenOnes) {
  Put("files/tools/t1/log/x.txt", "tool log");
  Put("files/tools/t1/barcode.kj", "kj");
  g_mkdir_with_parents("usb/folder", 0755);
  ASSERT_EQ(Net_P2PSave("usb/folder/a:b.p2p"), 0) << "a colon in the name is a local file";
  // Every member must start with "./files/" and contain no "/log" or "/." part, so
  // tools/t1/log/x.txt and .keep are left out while tools/t1/barcode.kj is kept.
  std::vector<std::string> m = Members("./usb/folder/a:b.p2p");
  EXPECT_FALSE(m.empty());
  for (const std::string& name : m) {
    EXPECT_EQ(name.rfind("./files/", 0), 0u) << name;
    EXPECT_EQ(name.find("/log"), std::string::npos) << name;
    EXPECT_EQ(name.find("/."), std::string::npos) << name;
  }
  EXPECT_NE(std::find(m.begin(), m.end(), "./files/tools/t1/barcode.kj"), m.end());
  EXPECT_NE(std::find(m.begin(), m.end(), "./files/job/old.job"), m.end());
}

TEST_F(P2P, SaveAndLoadRoundTripBetweenControllers) {
  ASSERT_EQ(Net_P2PSave((dir / "mine.p2p").c_str()), 0);
  auto before = Tree("files");
  Put("files/job/later.job", "x");
  // The job added after the save must be gone after loading, leaving the tree equal to the
  // snapshot.
  ASSERT_EQ(Net_P2PLoad((dir / "mine.p2p").c_str()), 0);
  EXPECT_EQ(Tree("files"), before);
}

TEST_F(P2P, LoadReplacesFilesButKeepsLogsAndHiddenEntries) {
  // Logs are captured before the load; the archive's own files/log/evil.csv must not show up
  // afterwards.
  auto logs = Tree("files/log");
  Put("src/files/log/evil.csv", "not ours");
  std::string a = Archive("other.p2p", {"./files/setting", "./files/job", "./files/log"});
  ASSERT_EQ(Net_P2PLoad(a.c_str()), 0);
  EXPECT_EQ(test::ReadFile("files/setting/setting.lumo"), "theirs\n");
  EXPECT_EQ(test::ReadFile("files/job/new.job"), "new job");
  EXPECT_FALSE(g_file_test("files/job/old.job", G_FILE_TEST_EXISTS));
  EXPECT_FALSE(g_file_test("files/image", G_FILE_TEST_EXISTS)) << "not in the archive: gone";
  EXPECT_EQ(Tree("files/log"), logs) << "the controller's logs stay as they were";
  EXPECT_EQ(test::ReadFile("files/.keep"), "hidden");
  // No tmp.p2p and no entry whose path contains "/.p2p" may remain anywhere under the working
  // folder after the load.
  EXPECT_EQ(Tree(".").count("/tmp.p2p"), 0u);
  for (auto& [path, kind] : Tree(".")) EXPECT_EQ(path.find("/.p2p"), std::string::npos) << "left behind: " << path;
}

// Unpacked files and folders keep their permissions but never the archive's
// set-user-ID, set-group-ID or sticky bits.
TEST_F(P2P, LoadedEntriesLoseSetIdAndStickyBits) {
  // Each case pairs the mode set on the archived entry with the mode expected after loading: 06755
  // becomes 0755, 01777 becomes 0777, and 0640 stays 0640 as it has none of those bits.
  struct Case {
    const char* path;  // under files/
    bool folder;
    mode_t archived, loaded;
  } cases[] = {
      {"tools", true, 03775, 0775},          {"tools/run", false, 06755, 0755},
      {"tools/note.txt", false, 04644, 0644}, {"job/plain.job", false, 0640, 0640},
      {"share", true, 01777, 0777},          {"share/grp", false, 02750, 0750},
  };
  for (auto& c : cases) {
    std::string at = dir / (std::string("src/files/") + c.path);
    if (c.folder)
      g_mkdir_with_parents(at.c_str(), 0755);
    else
      Put(at, "x");
  }
  for (auto& c : cases) ASSERT_EQ(0, chmod((dir / (std::string("src/files/") + c.path)).c_str(), c.archived)) << c.path;
  std::string a = Archive("modes.p2p", {"./files/tools", "./files/job", "./files/share"});
  ASSERT_EQ(Net_P2PLoad(a.c_str()), 0);
  for (auto& c : cases) {
    struct stat st;
    // Masking with 07777 compares only permission and special bits, not the file type.
    ASSERT_EQ(0, lstat((std::string("files/") + c.path).c_str(), &st)) << c.path;
    EXPECT_EQ(c.loaded, st.st_mode & 07777) << c.path;
  }
  EXPECT_EQ(test::ReadFile("files/job/new.job"), "new job");
}

TEST_F(P2P, LoadOfAnArchiveLyingInFilesItself) {
  std::string a = Archive("x.p2p", {"./files/setting", "./files/job"});
  // The archive is moved into files itself; the load must still succeed, leave no backup.p2p
  // behind and keep the logs.
  ASSERT_EQ(rename(a.c_str(), "files/backup.p2p"), 0);
  ASSERT_EQ(Net_P2PLoad("./files/backup.p2p"), 0);
  EXPECT_EQ(test::ReadFile("files/job/new.job"), "new job");
  EXPECT_FALSE(g_file_test("files/backup.p2p", G_FILE_TEST_EXISTS));
  EXPECT_EQ(test::ReadFile("files/log/2024/01/02/20240102.csv"), "log line\n");
}

TEST_F(P2P, BadArchivesLeaveFilesAsTheyWere) {
  Put("src/outside.txt", "escape");
  // Entries a load must refuse: a symbolic link, a FIFO, a hard-linked pair (tar stores b as a
  // link to a), a ".." path, an absolute path, a folder beside files, names without "./", plain
  // bytes and a file that does not exist.
  symlink("/etc", (dir / "src/files/etc").c_str());
  mkfifo((dir / "src/files/fifo").c_str(), 0644);
  Put("src/files/hl/a", "same inode");
  link((dir / "src/files/hl/a").c_str(), (dir / "src/files/hl/b").c_str());
  Put("src/other/x", "other");
  std::string abs = dir / "src/abs.txt";
  Put(abs, "abs");
  test::WriteFile(dir / "garbage.p2p", std::string(3000, 'x'));

  // Each holds one bad member beside a good one.
  std::string cases[] = {
      Archive("link.p2p", {"./files/setting", "./files/etc"}),
      Archive("hard.p2p", {"./files/setting", "./files/hl"}),
      Archive("fifo.p2p", {"./files/setting", "./files/fifo"}),
      Archive("dotdot.p2p", {"./files/setting", "./files/../outside.txt"}, {"-P"}),
      Archive("absolute.p2p", {"./files/setting", abs}, {"-P"}),
      Archive("other.p2p", {"./files/setting", "./other/x"}),
      Archive("noprefix.p2p", {"files/setting"}),
      dir / "garbage.p2p",
      dir / "missing.p2p",
  };
  // The absolute member's source is removed before loading, so its reappearance would show an
  // extraction outside the tree.
  unlink(abs.c_str());
  auto before = Tree(".");
  for (const std::string& a : cases) {
    // Each load must return -1 and leave the working tree exactly as snapshotted, even though
    // every archive also holds a valid files/setting.
    EXPECT_EQ(Net_P2PLoad(a.c_str()), -1) << a;
    EXPECT_EQ(Tree("."), before) << a;
  }
  EXPECT_FALSE(g_file_test(abs.c_str(), G_FILE_TEST_EXISTS));
}

// The demo's layout: the board's folders under a test root, a USB drive at
// /media/sdb1 there. An archive saved to the drive lands on it and loads from it.
TEST_F(P2P, AnArchiveOnTheUsbDriveUnderTheTestRootIsSavedAndLoaded) {
  // With the test root set, the absolute path /media/sdb1/backup.p2p is found at root +
  // "/media/sdb1/backup.p2p", and loading from the same absolute path restores the snapshot.
  const std::string root = test::UseTestRoot(dir.path());
  g_mkdir_with_parents((root + "/media/sdb1").c_str(), 0755);
  auto before = Tree("files");
  ASSERT_EQ(Net_P2PSave("/media/sdb1/backup.p2p"), 0);
  const std::string saved = root + "/media/sdb1/backup.p2p";
  ASSERT_TRUE(g_file_test(saved.c_str(), G_FILE_TEST_IS_REGULAR));
  std::vector<std::string> m = Members(saved);
  EXPECT_NE(std::find(m.begin(), m.end(), "./files/job/old.job"), m.end());

  Put("files/job/later.job", "x");
  ASSERT_EQ(Net_P2PLoad("/media/sdb1/backup.p2p"), 0);
  EXPECT_EQ(Tree("files"), before);
}

TEST_F(P2P, QueuedRequestsRunInOrderAndEachEndsWithProcessing) {
  std::string a = Archive("ok.p2p", {"./files/job"});
  Net_PushMsgQ_P2PSave((dir / "saved.p2p").c_str());
  Net_PushMsgQ_P2PLoad((dir / "missing.p2p").c_str());
  Net_PushMsgQ_P2PLoad(a.c_str());
  // Four requests go in: a save, a load of a missing file, a good load, and a save whose path is
  // too long; each Net_ProcMsgQ call handles one, and the expected events give 0 for the save and
  // the good load and 1 for the other two.
  Net_PushMsgQ_P2PSave(("/" + std::string(200, 'a') + ".p2p").c_str());  // longer than a request holds
  for (int i = 0; i < 4; i++) Net_ProcMsgQ(nullptr);
  EXPECT_TRUE(g_file_test((dir / "saved.p2p").c_str(), G_FILE_TEST_EXISTS));
  EXPECT_EQ(test::ReadFile("files/job/new.job"), "new job");
  EXPECT_EQ(Events(), (std::vector<std::string>{"processing 0", "processing 1", "processing 0", "processing 1"}));
  Net_ProcMsgQ(nullptr);  // empty queue: nothing
  // Events returns every call recorded so far, so the count stays at the four from before.
  EXPECT_EQ(Events().size(), 4u);
}

}  // namespace
