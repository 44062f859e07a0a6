/*
 * Tests the browser module's listings and file-system helpers on a temporary folder.
 * Browser_Refresh_DirAndFiles fills module-held lists of folders and files that the Get functions
 * read by index. Browser_Refresh_SelectedItems copies the marked entries of those lists into a
 * third list, and Browser_Refresh_Drvs fills the drive list from the folders under media. The
 * lists persist between calls, so each test refreshes before reading. Other tests cover existence
 * checks, tree removal that keeps link targets, factory reset, contents removal, storage figures
 * and the checks for typed names.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "native/browser.h"
#include "tests/support/support.hpp"

namespace {

class Browser : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv("QTD_ROOT"); }
  void TearDown() override { unsetenv("QTD_ROOT"); }
  void MkDir(const std::string& rel) { ASSERT_EQ(g_mkdir_with_parents((dir / rel).c_str(), 0755), 0) << rel; }
  void Touch(const std::string& rel, const std::string& text = "") { test::WriteFile(dir / rel, text); }
  void Link(const std::string& target, const std::string& rel) {
    ASSERT_EQ(symlink(target.c_str(), (dir / rel).c_str()), 0) << rel;
  }
  bool Exists(const std::string& rel) {
    struct stat st;
    return lstat((dir / rel).c_str(), &st) == 0;
  }
  // Takes the getter as a function pointer so one helper reads either the folder or the file list.
  static std::vector<std::string> Names(int n, BrowserItem_t* (*get)(int)) {
    std::vector<std::string> out;
    for (int i = 0; i < n; i++) out.push_back(get(i)->name);
    return out;
  }
  test::TempDir dir;
};

TEST_F(Browser, FolderListsFoldersAndOtherEntriesSortedByteByByteWithoutHiddenOnes) {
  MkDir("work/log");
  // .cache and .hidden start with a dot and are left out of both lists.
  MkDir("work/.cache");
  Touch("work/b.csv", "12345");
  Touch("work/A.csv", "1");
  Touch("work/.hidden");
  Link("log", "work/zlink");  // a link to a folder is not followed: an entry
  Link("nowhere", "work/dangling");

  ASSERT_EQ(Browser_Refresh_DirAndFiles((dir / "work").c_str()), 0);
  EXPECT_EQ(Names(Browser_GetDirsLen(), Browser_GetDir), std::vector<std::string>{"log"});
  // Byte order puts A.csv (0x41) before b.csv (0x62). Both links are listed among the files: zlink
  // points to a folder and dangling to nothing.
  EXPECT_EQ(Names(Browser_GetFilesLen(), Browser_GetFile),
            (std::vector<std::string>{"A.csv", "b.csv", "dangling", "zlink"}));
  EXPECT_EQ(Browser_GetDir(0)->is_dir, 1u);
  EXPECT_EQ(Browser_GetFile(0)->is_dir, 0u);
  // b.csv was written with five bytes.
  EXPECT_EQ(Browser_GetFile(1)->size, 5u);
  EXPECT_EQ(Browser_GetFile(3)->is_dir, 0u);
  // An index past the end or below zero gives nullptr.
  EXPECT_EQ(Browser_GetDir(1), nullptr);
  EXPECT_EQ(Browser_GetFile(-1), nullptr);
}

TEST_F(Browser, MarkedEntriesAreCollectedFoldersFirstAndARefreshClearsAllMarks) {
  MkDir("w/d1");
  MkDir("w/d2");
  Touch("w/f1");
  Touch("w/f2");
  ASSERT_EQ(Browser_Refresh_DirAndFiles((dir / "w").c_str()), 0);
  EXPECT_EQ(Browser_Refresh_SelectedItems(), 0);
  // Marks are set out of order (f2, then d2, then f1). The collected order is folders first, then
  // files in list order, not marking order.
  Browser_GetFile(1)->selected = 1;
  Browser_GetDir(1)->selected = 1;
  Browser_GetFile(0)->selected = 1;
  ASSERT_EQ(Browser_Refresh_SelectedItems(), 3);
  EXPECT_STREQ(Browser_GetSel(0)->name, "d2");
  EXPECT_STREQ(Browser_GetSel(1)->name, "f1");
  EXPECT_STREQ(Browser_GetSel(2)->name, "f2");
  EXPECT_EQ(Browser_GetSel(3), nullptr);

  // Rebuilding the lists clears every mark.
  ASSERT_EQ(Browser_Refresh_DirAndFiles((dir / "w").c_str()), 0);
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(Browser_GetDir(i)->selected, 0u);
    EXPECT_EQ(Browser_GetFile(i)->selected, 0u);
  }
  EXPECT_EQ(Browser_GetSelsLen(), 3) << "the copied marks stay until rebuilt";
  EXPECT_EQ(Browser_Refresh_SelectedItems(), 0);
}

TEST_F(Browser, BadFolderPathsAreRefused) {
  MkDir("w/d");
  Touch("w/f");
  ASSERT_EQ(Browser_Refresh_DirAndFiles((dir / "w").c_str()), 0);
  testing::internal::CaptureStdout();
  // CaptureStdout collects the printed message so its text can be checked.
  EXPECT_EQ(Browser_Refresh_DirAndFiles(nullptr), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("invalid directory path"), std::string::npos);
  EXPECT_EQ(Browser_GetDirsLen(), 1) << "a null path keeps the lists";
  EXPECT_EQ(Browser_GetFilesLen(), 1);

  testing::internal::CaptureStdout();
  EXPECT_EQ(Browser_Refresh_DirAndFiles((dir / "missing").c_str()), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("directory open fail (" + (dir / "missing") + ")"),
            std::string::npos);
  EXPECT_EQ(Browser_GetDirsLen(), 0) << "a folder that cannot be opened empties them";
  EXPECT_EQ(Browser_GetFilesLen(), 0);
}

TEST_F(Browser, DrivesAreMountedFoldersWithADeviceNode) {
  EXPECT_EQ(Browser_GetDrvsLen(), 0);
  EXPECT_EQ(Browser_GetDrv(0), nullptr);
  for (const char* d : {"sda1", "sdb1", "mmcblk1p1", "mmcblk3p1", "mmcblk3p2", ".hidden", "abcdefghijklmnopq"})
    MkDir(std::string("root/media/") + d);
  MkDir("root/dev");
  for (const char* d : {"sda1", "mmcblk1p1", "mmcblk3p1", "mmcblk3p2", ".hidden", "abcdefghijklmnopq", "file"})
    Touch(std::string("root/dev/") + d);
  Touch("root/media/file");  // not a folder
  Link("sda1", "root/media/linked");
  Touch("root/dev/linked");
  setenv("QTD_ROOT", (dir / "root").c_str(), 1);

  // Three drives result: sda1, mmcblk1p1 and the long name. sdb1 has no node, .hidden is hidden,
  // file is not a folder and linked is a link. mmcblk3p1 and mmcblk3p2 are left out although their
  // nodes exist.
  ASSERT_EQ(Browser_Refresh_Drvs(), 3);
  std::set<std::string> drvs;
  for (int i = 0; i < Browser_GetDrvsLen(); i++) drvs.insert(Browser_GetDrv(i));
  // The 17-letter folder name is reported by its first 15 letters; a set is used because the test
  // does not fix the order of the drives.
  EXPECT_EQ(drvs, (std::set<std::string>{"sda1", "mmcblk1p1", "abcdefghijklmno"}));
  EXPECT_EQ(Browser_GetDrv(3), nullptr);

  // The device node of sda1 goes away: the leftover folder is not listed.
  ASSERT_EQ(unlink((dir / "root/dev/sda1").c_str()), 0);
  EXPECT_EQ(Browser_Refresh_Drvs(), 2);

  // A drive's folders are listed through the same root.
  Touch("root/media/mmcblk1p1/x.csv");
  // The absolute path is taken under QTD_ROOT, as the drive list is.
  ASSERT_EQ(Browser_Refresh_DirAndFiles("/media/mmcblk1p1"), 0);
  EXPECT_EQ(Browser_GetFilesLen(), 1);
  EXPECT_EQ(Browser_CheckFileDirExist("/media/mmcblk1p1/x.csv"), 0);
}

TEST_F(Browser, ExistenceCheckSeesFilesFoldersAndLinks) {
  MkDir("d");
  Touch("f");
  Link("nowhere", "dangling");
  EXPECT_EQ(Browser_CheckFileDirExist((dir / "d").c_str()), 0);
  EXPECT_EQ(Browser_CheckFileDirExist((dir / "f").c_str()), 0);
  // A dangling link exists as an entry even though its target does not.
  EXPECT_EQ(Browser_CheckFileDirExist((dir / "dangling").c_str()), 0);
  EXPECT_EQ(Browser_CheckFileDirExist((dir / "none").c_str()), -1);
  // A relative path is taken from the working directory, the temp folder here, where Touch made f.
  EXPECT_EQ(Browser_CheckFileDirExist("./f"), 0);
  EXPECT_EQ(Browser_CheckFileDirExist(nullptr), -1);
}

TEST_F(Browser, DeletingAFolderRemovesLinksButNeverWhatTheyPointTo) {
  MkDir("outside/deep");
  Touch("outside/keep.txt", "precious");
  Touch("outside/deep/keep2.txt");
  MkDir("victim/a/b/c");
  Touch("victim/a/b/c/file");
  Touch("victim/.hidden");
  Link(dir / "outside", "victim/dirlink");
  Link(dir / "outside/keep.txt", "victim/a/filelink");
  Link("nowhere", "victim/a/dangling");

  // dirlink and filelink point outside the tree. Removal deletes the links themselves and leaves
  // their targets and everything under outside.
  EXPECT_EQ(Browser_RemoveTree((dir / "victim").c_str()), 0);
  EXPECT_FALSE(Exists("victim"));
  EXPECT_EQ(test::ReadFile(dir / "outside/keep.txt"), "precious");
  EXPECT_TRUE(Exists("outside/deep/keep2.txt"));

  // A link given as the folder itself is removed as a link.
  Link(dir / "outside", "chosen");
  EXPECT_EQ(Browser_RemoveTree((dir / "chosen").c_str()), 0);
  EXPECT_FALSE(Exists("chosen"));
  EXPECT_TRUE(Exists("outside/deep/keep2.txt"));
  EXPECT_EQ(Browser_RemoveTree((dir / "gone").c_str()), 0) << "nothing to remove";
}

TEST_F(Browser, FactoryResetEmptiesFilesKeepsTheFolderAndStaysInside) {
  MkDir("outside");
  Touch("outside/keep.txt", "precious");
  Touch("regtools", "tool list");
  MkDir("files/setting");
  MkDir("files/job/sub");
  Touch("files/setting/setting.lumo", "x");
  Touch("files/job/sub/a.job");
  Touch("files/.hidden");
  Link(dir / "outside", "files/link");
  Touch("other.txt");

  // Works on paths relative to the working directory: regtools is deleted and files is emptied,
  // hidden entries and links included. outside and other.txt stay.
  EXPECT_EQ(Browser_FactoryReset(), 0);
  EXPECT_FALSE(Exists("regtools"));
  ASSERT_TRUE(Exists("files"));
  GDir* d = g_dir_open((dir / "files").c_str(), 0, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(g_dir_read_name(d), nullptr) << "files is empty";
  g_dir_close(d);
  EXPECT_EQ(test::ReadFile(dir / "outside/keep.txt"), "precious");
  EXPECT_TRUE(Exists("other.txt"));
  EXPECT_EQ(Browser_FactoryReset(), 0) << "again: nothing left to remove";

  // files replaced by a link: nothing behind it is touched.
  ASSERT_EQ(rmdir((dir / "files").c_str()), 0);
  Link(dir / "outside", "files");
  testing::internal::CaptureStdout();
  // When files is a link, the reset gives -1 and what it points to keeps its contents; the printed
  // output is captured only to keep it off the test log.
  EXPECT_EQ(Browser_FactoryReset(), -1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(test::ReadFile(dir / "outside/keep.txt"), "precious");
}

TEST_F(Browser, RemovingContentsKeepsTheFolder) {
  MkDir("f/x/y");
  Touch("f/x/y/z");
  Touch("f/a");
  EXPECT_EQ(Browser_RemoveContents((dir / "f").c_str()), 0);
  EXPECT_TRUE(Exists("f"));
  EXPECT_FALSE(Exists("f/a"));
  EXPECT_FALSE(Exists("f/x"));
}

TEST_F(Browser, StorageUsageOfAMissingPathIsAllZeroAndOfARealOneIsConsistent) {
  BrowserStorage_t s;
  // A path that cannot be measured returns 1 and sets each field to the text 0.
  EXPECT_EQ(Browser_GetStorageUsage((dir / "none").c_str(), &s), 1);
  for (const char* f : {s.totalGB, s.freeGB, s.usedGB, s.totalMB, s.freeMB, s.usedMB, s.usedPercent})
    EXPECT_STREQ(f, "0");

  ASSERT_EQ(Browser_GetStorageUsage(dir.path().c_str(), &s), 0);
  const double totalMB = atof(s.totalMB), freeMB = atof(s.freeMB), usedMB = atof(s.usedMB);
  EXPECT_GT(totalMB, 0);
  // The figures are text, parsed back here: free plus used must match total within 1 MB of
  // rounding.
  EXPECT_NEAR(totalMB, freeMB + usedMB, 1.0);
  // totalGB keeps one decimal, so it may be off by up to 0.05 GiB, about 51.2 MB; 52 allows for
  // that.
  EXPECT_NEAR(atof(s.totalGB) * 1024, totalMB, 52);  // one decimal of GiB
  const double pct = atof(s.usedPercent);
  // A tolerance of 0.51 lets the percentage be rounded to a whole number.
  EXPECT_NEAR(pct, usedMB / totalMB * 100, 0.51);
  // GB figures carry a decimal point, MB figures none.
  EXPECT_EQ(std::string(s.totalGB).find('.') != std::string::npos, true);
  EXPECT_EQ(std::string(s.totalMB).find('.'), std::string::npos);
}

TEST(BrowserNames, OnlySpaceAndSpecialCharacterChecks) {
  struct Case {
    const char* text;
    int onlySpace, special;
  } cases[] = {
      {"", 0, 0},
      {"   ", 1, 0},
      {" a ", 0, 0},
      {"job_1 - copy", 0, 0},
      {"100%% sure", 0, 1},  // a typed percent sign arrives doubled
      {"50% off", 0, 0},     // a single one is not searched for
      {"a%^b", 0, 1},        // a typed caret
      {"a/b", 0, 1},
      {"x[1]", 0, 1},
      {"hi!", 0, 1},
      {"a@b", 0, 1},
      {"#1", 0, 1},
      {"$", 0, 1},
      {"a&b", 0, 1},
      {"a*", 0, 1},
      {"(a)", 0, 1},
      {"{a}", 0, 1},
      {"a?", 0, 1},
      {"<a>", 0, 1},
      {"\t", 0, 0},
  };
  // Each case checks both functions. A tab counts neither as only spaces nor as a special
  // character, and neither does an empty string.
  for (const Case& c : cases) {
    EXPECT_EQ(Browser_CheckOnlySpace(c.text), c.onlySpace) << "[" << c.text << "]";
    EXPECT_EQ(Browser_CheckSpectialChar(c.text), c.special) << "[" << c.text << "]";
  }
  // A null string gives 0 from both.
  EXPECT_EQ(Browser_CheckOnlySpace(nullptr), 0);
  EXPECT_EQ(Browser_CheckSpectialChar(nullptr), 0);
}

}  // namespace
