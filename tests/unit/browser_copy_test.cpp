/*
 * Exercises the file operations behind the file browser on a real temporary folder: copy, move,
 * rename, tree removal, folder creation, free-name search, content comparison and name checks. The
 * fixture builds trees relative to test::TempDir and reads them back with lstat and readlink, so
 * links are inspected as links rather than followed. QTD_ROOT is cleared before and after each
 * test so absolute paths are taken as given. The last test is the exception: it sets QTD_ROOT to
 * send drive paths under the temp folder.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "native/browser.h"
#include "tests/support/support.hpp"
#include "tests/support/tree.hpp"

namespace {

class BrowserCopy : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv("QTD_ROOT"); }
  void TearDown() override { unsetenv("QTD_ROOT"); }
  std::string P(const std::string& rel) { return dir / rel; }
  void MkDir(const std::string& rel) { ASSERT_EQ(g_mkdir_with_parents(P(rel).c_str(), 0755), 0) << rel; }
  void Put(const std::string& rel, const std::string& text) { test::WriteFile(P(rel), text); }
  void Link(const std::string& target, const std::string& rel) {
    ASSERT_EQ(symlink(target.c_str(), P(rel).c_str()), 0) << rel;
  }
  bool Exists(const std::string& rel) {
    struct stat st;
    return lstat(P(rel).c_str(), &st) == 0;
  }
  bool IsLink(const std::string& rel) {
    struct stat st;
    return lstat(P(rel).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }
  std::string LinkTarget(const std::string& rel) {
    char buf[256];
    ssize_t n = readlink(P(rel).c_str(), buf, sizeof buf);
    // readlink does not terminate the text, so the returned length bounds the string; a failure
    // gives an empty string.
    return n < 0 ? std::string() : std::string(buf, (size_t)n);
  }
  std::string Read(const std::string& rel) { return test::ReadFile(P(rel)); }
  // Names in a folder, hidden ones included (left-over copies would show here).
  std::vector<std::string> All(const std::string& rel) {
    std::vector<std::string> out;
    // g_dir_read_name leaves out . and .., and a folder that cannot be opened yields an empty
    // list. Sorting lets tests compare against a fixed vector.
    GDir* d = g_dir_open(P(rel).c_str(), 0, nullptr);
    while (const char* n = d ? g_dir_read_name(d) : nullptr) out.push_back(n);
    if (d) g_dir_close(d);
    std::sort(out.begin(), out.end());
    return out;
  }
  // A tree with a file, a subfolder, a link to a file outside and a link to a folder.
  void MakeTree(const std::string& rel) {
    // out.lnk holds an absolute target outside the tree and sub.lnk a relative one, so ExpectTree
    // can tell a link copied as text from one that was followed or rewritten.
    MkDir(rel + "/sub");
    Put(rel + "/a.txt", "alpha");
    Put(rel + "/sub/b.txt", "beta");
    Put("outside.txt", "outside");
    Link(P("outside.txt"), rel + "/out.lnk");
    Link("sub", rel + "/sub.lnk");
  }
  void ExpectTree(const std::string& rel) {
    EXPECT_EQ(Read(rel + "/a.txt"), "alpha");
    EXPECT_EQ(Read(rel + "/sub/b.txt"), "beta");
    // Link targets are compared as stored text; a copy that had followed a link would hold a file
    // or folder here, and IsLink would fail.
    EXPECT_TRUE(IsLink(rel + "/out.lnk"));
    EXPECT_EQ(LinkTarget(rel + "/out.lnk"), P("outside.txt"));
    EXPECT_TRUE(IsLink(rel + "/sub.lnk"));
    EXPECT_EQ(LinkTarget(rel + "/sub.lnk"), "sub");
  }
  test::TempDir dir;
};

TEST_F(BrowserCopy, FoldersAreCopiedWholeWithLinksCopiedAsLinks) {
  MakeTree("src");
  MkDir("dst");
  ASSERT_EQ(Browser_Copy(P("src").c_str(), P("dst/src").c_str(), 0), 0);
  ExpectTree("dst/src");
  ExpectTree("src");  // the source stays
  EXPECT_EQ(All("dst"), std::vector<std::string>{"src"});  // no copy left beside it
  // A link alone is copied as a link too, also one that points nowhere.
  Link("nowhere", "dangling");
  // The target nowhere does not exist, so a copy that followed the link would fail; the result
  // must be a link with the same text.
  ASSERT_EQ(Browser_Copy(P("dangling").c_str(), P("dst/dangling").c_str(), 0), 0);
  EXPECT_EQ(LinkTarget("dst/dangling"), "nowhere");
}

TEST_F(BrowserCopy, MoveRenameAndDeleteOfFilesAndFolders) {
  MakeTree("src");
  MkDir("dst");
  // A move within one file system: the source is gone and the whole tree, links included, is found
  // under the new name.
  ASSERT_EQ(Browser_Move(P("src").c_str(), P("dst/moved").c_str(), 0), 0);
  EXPECT_FALSE(Exists("src"));
  ExpectTree("dst/moved");
  ASSERT_EQ(Browser_Rename(P("dst/moved/a.txt").c_str(), P("dst/moved/c.txt").c_str()), 0);
  EXPECT_EQ(Read("dst/moved/c.txt"), "alpha");
  ASSERT_EQ(Browser_Rename(P("dst/moved").c_str(), P("dst/renamed").c_str()), 0);
  EXPECT_EQ(Read("dst/renamed/sub/b.txt"), "beta");
  // Rename never replaces.
  Put("dst/renamed/d.txt", "delta");
  // The -1 with errno EEXIST, together with c.txt still holding alpha, shows the rename refused
  // before touching the destination.
  EXPECT_EQ(Browser_Rename(P("dst/renamed/d.txt").c_str(), P("dst/renamed/c.txt").c_str()), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(Read("dst/renamed/c.txt"), "alpha");
  // A removed folder takes its links, never what they point to.
  ASSERT_EQ(Browser_RemoveTree(P("dst/renamed").c_str()), 0);
  EXPECT_FALSE(Exists("dst/renamed"));
  EXPECT_EQ(Read("outside.txt"), "outside");
  ASSERT_EQ(Browser_MakeDir(P("dst/new_folder").c_str()), 0);
  // A second MakeDir on a path that already exists gives -1.
  EXPECT_EQ(Browser_MakeDir(P("dst/new_folder").c_str()), -1);
}

TEST_F(BrowserCopy, AnExistingDestinationIsRefusedUnlessReplaceIsAsked) {
  struct Case {
    const char* what;
    int (*op)(const char*, const char*, int);
  } cases[] = {{"copy", Browser_Copy}, {"move", Browser_Move}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // t is rebuilt each round because a move in the previous round took the source away.
    test::RemoveTree(P("t"));
    MkDir("t/srcdir");
    Put("t/srcdir/new.txt", "new");
    Put("t/file", "new file");
    MkDir("t/d/srcdir");
    Put("t/d/srcdir/old.txt", "old");
    Put("t/d/file", "old file");
    // Without replace, a destination file or folder already present gives -1 and keeps its old
    // contents.
    EXPECT_EQ(c.op(P("t/file").c_str(), P("t/d/file").c_str(), 0), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(c.op(P("t/srcdir").c_str(), P("t/d/srcdir").c_str(), 0), -1);
    EXPECT_EQ(Read("t/d/file"), "old file");
    EXPECT_EQ(Read("t/d/srcdir/old.txt"), "old");
    // Replace: the file takes the new bytes; the folder is the new folder only.
    ASSERT_EQ(c.op(P("t/file").c_str(), P("t/d/file").c_str(), 1), 0);
    ASSERT_EQ(c.op(P("t/srcdir").c_str(), P("t/d/srcdir").c_str(), 1), 0);
    EXPECT_EQ(Read("t/d/file"), "new file");
    // old.txt is gone: replacing a folder swaps it for the new one instead of merging the two.
    EXPECT_EQ(All("t/d/srcdir"), std::vector<std::string>{"new.txt"});
    // Only file and srcdir remain in t/d, so no temporary copy is left beside them.
    EXPECT_EQ(All("t/d"), (std::vector<std::string>{"file", "srcdir"}));
    // The source remains after a copy and is gone after a move.
    EXPECT_EQ(Exists("t/file"), c.op == Browser_Copy);
  }
}

TEST_F(BrowserCopy, OntoItselfOrIntoItsOwnSubfolderIsRefused) {
  MakeTree("src");
  Link(P("src/sub"), "via");  // a path through a link into the source
  // Each destination resolves into src: src itself, a folder inside it, the same folder reached
  // through the link via, and src followed by a dot. Replace is asked for, so only the inside
  // check can refuse.
  const char* dests[] = {"src", "src/sub/src", "via/src", "src/."};
  for (const char* d : dests) {
    SCOPED_TRACE(d);
    EXPECT_EQ(Browser_Copy(P("src").c_str(), P(d).c_str(), 1), -1);
    EXPECT_EQ(Browser_Move(P("src").c_str(), P(d).c_str(), 1), -1);
  }
  // IsInside resolves via to src/sub, so via/x counts as inside src. src2, which only starts with
  // the same letters, does not.
  EXPECT_EQ(Browser_IsInside(P("src").c_str(), P("via/x").c_str()), 1);
  EXPECT_EQ(Browser_IsInside(P("src").c_str(), P("src2").c_str()), 0);
  ExpectTree("src");
  // The refused attempts wrote nothing into the source.
  EXPECT_FALSE(Exists("src/sub/src"));
  EXPECT_EQ(All("src/sub"), std::vector<std::string>{"b.txt"});
  // A file copied onto itself is refused, not emptied.
  EXPECT_EQ(Browser_Copy(P("src/a.txt").c_str(), P("src/a.txt").c_str(), 1), -1);
  EXPECT_EQ(Read("src/a.txt"), "alpha");
}

TEST_F(BrowserCopy, MoveToAnotherFileSystemCopiesThenRemovesTheSource) {
  // /dev/shm is a file system of its own on most machines.
  struct stat a, b;
  // Different st_dev values mean different file systems, where a plain rename cannot move the
  // tree. Without such a pair the test is skipped.
  if (stat("/dev/shm", &b) != 0 || stat(dir.path().c_str(), &a) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system to move to";
  char tmpl[] = "/dev/shm/qtdmove-XXXXXX";
  // mkdtemp replaces the six X with a unique suffix and creates the folder, so runs do not
  // collide.
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string other = tmpl;
  MakeTree("src");
  Put("old", "x");
  ASSERT_EQ(Browser_Move(P("src").c_str(), (other + "/src").c_str(), 0), 0);
  EXPECT_FALSE(Exists("src"));
  EXPECT_EQ(test::ReadFile(other + "/src/sub/b.txt"), "beta");
  char buf[256];
  ssize_t n = readlink((other + "/src/sub.lnk").c_str(), buf, sizeof buf);
  // n is checked before it is used as a length, since readlink gives -1 on failure.
  EXPECT_EQ(std::string(buf, n > 0 ? (size_t)n : 0), "sub");
  // And back, replacing a file by a folder.
  Put("dest", "a file in the way");
  // Moving back across file systems with replace set turns the file dest into the folder.
  ASSERT_EQ(Browser_Move((other + "/src").c_str(), P("dest").c_str(), 1), 0);
  ExpectTree("dest");
  test::RemoveTree(other);
}

// A copy cut short (the file system refuses the bytes: here a file size limit)
// leaves the old destination as it was and nothing beside it.
TEST_F(BrowserCopy, AnInterruptedCopyLeavesTheOldDestinationWhole) {
  // 256 KiB is four times the 64 KiB size limit set in the child, so both copies in the loop are
  // cut short.
  std::string big(256 * 1024, 'n');
  Put("big.bin", big);
  MkDir("bigdir/inner");
  Put("bigdir/inner/big.bin", big);
  MkDir("d/bigdir");
  Put("d/big.bin", "old content");
  Put("d/bigdir/keep.txt", "keep");
  for (const char* name : {"big.bin", "bigdir"}) {
    SCOPED_TRACE(name);
    // The limit is set in a forked child so the test process keeps normal limits for the final
    // copy.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
      // child, so Browser_Copy sees the error and has to report it.
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit lim = {64 * 1024, 64 * 1024};
      setrlimit(RLIMIT_FSIZE, &lim);
      // The child exits 0 only when the copy returned -1; _exit skips the exit handlers the forked
      // copy inherited from the test process.
      _exit(Browser_Copy(P(name).c_str(), P(std::string("d/") + name).c_str(), 1) == -1 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut copy reported success";
  }
  // Both the file and the folder destination still hold what they had, and d lists no leftover
  // partial copies.
  EXPECT_EQ(Read("d/big.bin"), "old content");
  EXPECT_EQ(All("d/bigdir"), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(All("d"), (std::vector<std::string>{"big.bin", "bigdir"}));
  // Without the limit the same copy goes through.
  ASSERT_EQ(Browser_Copy(P("big.bin").c_str(), P("d/big.bin").c_str(), 1), 0);
  EXPECT_EQ(Read("d/big.bin"), big);
}

TEST_F(BrowserCopy, FreeNamesSameContentAndNameChecks) {
  MkDir("img");
  Put("img/photo.jpg", "1");
  Put("img/photo_1.jpg", "2");
  Put("img/noext", "3");
  Put("other.jpg", "1");
  char out[256];
  // photo.jpg and photo_1.jpg are taken, so the search goes on to photo_2.jpg; the number goes
  // before the extension.
  ASSERT_EQ(Browser_FreeName(P("img").c_str(), "photo.jpg", nullptr, out, sizeof out), 0);
  EXPECT_STREQ(out, "photo_2.jpg");
  // A name without an extension takes the number at its end; a name that is free comes back
  // unchanged.
  ASSERT_EQ(Browser_FreeName(P("img").c_str(), "noext", nullptr, out, sizeof out), 0);
  EXPECT_STREQ(out, "noext_1");
  ASSERT_EQ(Browser_FreeName(P("img").c_str(), "fresh.png", nullptr, out, sizeof out), 0);
  EXPECT_STREQ(out, "fresh.png");
  // A copy of other.jpg finds photo.jpg, which holds its bytes already.
  ASSERT_EQ(Browser_FreeName(P("img").c_str(), "photo.jpg", P("other.jpg").c_str(), out, sizeof out), 0);
  EXPECT_STREQ(out, "photo.jpg");
  EXPECT_EQ(Browser_SameContent(P("img/photo.jpg").c_str(), P("other.jpg").c_str()), 1);
  EXPECT_EQ(Browser_SameContent(P("img/photo.jpg").c_str(), P("img/photo_1.jpg").c_str()), 0);
  // A missing file never compares as the same content.
  EXPECT_EQ(Browser_SameContent(P("img/photo.jpg").c_str(), P("none").c_str()), 0);

  struct {
    const char* text;
    int want;
  } names[] = {{"", 1}, {"   ", 2}, {"a/b", 3}, {"x(1)", 3}, {".", 4}, {"..", 4}, {"tool1.csv", 0}, {"a b", 0}};
  for (auto& n : names) EXPECT_EQ(Browser_CheckName(n.text), n.want) << n.text;
  EXPECT_EQ(Browser_CheckName(std::string(256, 'a').c_str()), 4);
}

// Drive paths are taken under the test root like the lists take them.
TEST_F(BrowserCopy, DrivePathsGoThroughTheTestRoot) {
  MkDir("root/media/sdb1");
  Put("root/media/sdb1/pic.png", "png");
  MkDir("files/image");
  // With QTD_ROOT set, the absolute source is looked up under root/media/sdb1. The relative
  // destination is taken as given, as Common_Path leaves relative paths alone.
  setenv("QTD_ROOT", P("root").c_str(), 1);
  ASSERT_EQ(Browser_Copy("/media/sdb1/pic.png", "files/image/pic.png", 0), 0);
  EXPECT_EQ(Read("files/image/pic.png"), "png");
}

}  // namespace
