// Device class: system, file and drive accessors.
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "gui/application/device.hpp"
#include "kit/core/string.hpp"
#include "native/debug.h"
#include "native/setting.h"
#include "native/tools.h"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

using Application::DeviceClass;

namespace {

class DeviceSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    // QTD_ROOT is cleared so paths are not redirected unless a test sets it; TearDown clears it
    // again so it never reaches the next test.
    unsetenv("QTD_ROOT");
    Debug_Init();
    dev = Core::New<DeviceClass>();
  }
  void TearDown() override {
    unsetenv("QTD_ROOT");
    Core::ResetRuntime();
  }
  // Paths are relative to the temp folder, and a failure names the folder.
  void MkDir(const std::string& rel) { ASSERT_EQ(g_mkdir_with_parents((dir / rel).c_str(), 0755), 0) << rel; }
  void Touch(const std::string& rel, const std::string& text = "") { test::WriteFile(dir / rel, text); }
  // lstat does not follow a final symbolic link, so a link counts as itself.
  bool Exists(const std::string& rel) {
    struct stat st;
    return lstat((dir / rel).c_str(), &st) == 0;
  }
  // Makes the device's string type from native text.
  Core::String G(const std::string& s) { return Core::FromNative(s.c_str()); }

  test::TempDir dir;
  Core::Ref<DeviceClass> dev;
};

TEST_F(DeviceSystem, FolderListsOfATreeThroughTheAccessors) {
  MkDir("work/log");
  MkDir("work/sub/deeper");
  Touch("work/b.csv", "12345");
  Touch("work/A.csv");
  Touch("work/.hidden");

  // The counts show two folders, log and sub, and two files, b.csv and A.csv; the dot file is not
  // listed.
  ASSERT_EQ(dev->RefreshFiles(G(dir / "work")), 0);
  EXPECT_EQ(dev->GetDirsLen(), 2);
  EXPECT_EQ(dev->GetFilesLen(), 2);

  // A folder that cannot be opened empties both lists.
  EXPECT_EQ(dev->RefreshFiles(G(dir / "missing")), -1);
  EXPECT_EQ(dev->GetDirsLen(), 0);
  EXPECT_EQ(dev->GetFilesLen(), 0);

  // Returns 0 for an existing file or folder and -1 otherwise.
  EXPECT_EQ(dev->CheckFileDirExist(G(dir / "work/b.csv")), 0);
  EXPECT_EQ(dev->CheckFileDirExist(G(dir / "work/sub")), 0);
  EXPECT_EQ(dev->CheckFileDirExist(G(dir / "work/nothing")), -1);
}

TEST_F(DeviceSystem, PathsCrossAsEightBitTextWithWideCharactersAsBlanks) {
  // A Latin-1 character is one byte of the native name; one above 255 a blank.
  MkDir("caf\xe9");
  Touch("caf\xe9/x.csv");
  MkDir("a b");
  Touch("a b/y.csv");
  Touch("a b/z.csv");

  // A path built with the wide é reaches the folder that was created with the byte 0xE9.
  ASSERT_EQ(dev->RefreshFiles(Core::FromNative(dir.path().c_str()) + u"/caf\u00e9"), 0);
  EXPECT_EQ(dev->GetFilesLen(), 1);
  // The character above 255 becomes a blank, so this path reaches the folder a b.
  ASSERT_EQ(dev->RefreshFiles(Core::FromNative(dir.path().c_str()) + u"/a\u4e2db"), 0);
  EXPECT_EQ(dev->GetFilesLen(), 2);
}

// There are four folders under media but device nodes for only three, and sdb1 has none. Only sda1
// and mmcblk1p1 are counted, so RefreshDrvs returns 2.
TEST_F(DeviceSystem, DriveListNamesMountedDrivesWithADeviceNode) {
  for (const char* d : {"sda1", "sdb1", "mmcblk1p1", "mmcblk3p2"}) MkDir(std::string("root/media/") + d);
  MkDir("root/dev");
  for (const char* d : {"sda1", "mmcblk1p1", "mmcblk3p2"}) Touch(std::string("root/dev/") + d);
  setenv("QTD_ROOT", (dir / "root").c_str(), 1);

  // Before a refresh the list is empty and any index returns an empty string.
  EXPECT_EQ(dev->GetDrvsLen(), 0);
  EXPECT_EQ(dev->GetDrvDev(0), u"");
  ASSERT_EQ(dev->RefreshDrvs(), 2);
  EXPECT_EQ(dev->GetDrvsLen(), 2);
  std::vector<Core::String> names{dev->GetDrvDev(0), dev->GetDrvDev(1)};
  // Sorted because the order of the listing is not checked.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<Core::String>{u"mmcblk1p1", u"sda1"}));
  EXPECT_EQ(dev->GetDrvDev(2), u"");
  EXPECT_EQ(dev->GetDrvDev(-1), u"");

  // The drive's folders are listed through the same root.
  Touch("root/media/sda1/job.csv");
  // The absolute path resolves under QTD_ROOT, so the file made there is found.
  ASSERT_EQ(dev->RefreshFiles(u"/media/sda1"), 0);
  EXPECT_EQ(dev->GetFilesLen(), 1);
}

TEST_F(DeviceSystem, StorageUsageTexts) {
  // A path that cannot be measured gives 0 in every field.
  auto none = dev->GetStorageUsage(G(dir / "missing"));
  for (auto* s : {&none->TotalGB, &none->FreeGB, &none->UsedGB, &none->TotalMB, &none->FreeMB, &none->UsedMB,
                  &none->UsedPercent})
    EXPECT_EQ(*s, u"0");

  auto u = dev->GetStorageUsage(G(dir.path()));
  EXPECT_NE(Core::FindChar(u->TotalGB, u'.'), -1) << Core::ToUtf8(u->TotalGB);  // "%.1f"
  int64_t total = Core::ParseInt(u->TotalMB, -1), freeMb = Core::ParseInt(u->FreeMB, -1),
          used = Core::ParseInt(u->UsedMB, -1), pct = Core::ParseInt(u->UsedPercent, -1);
  ASSERT_GT(total, 0);
  EXPECT_GE(freeMb, 0);
  // Total must equal free plus used to within 1 MB of rounding.
  EXPECT_NEAR(double(total), double(freeMb + used), 1.0);
  EXPECT_GE(pct, 0);
  EXPECT_LE(pct, 100);
  // A new carrier each call.
  EXPECT_NE(dev->GetStorageUsage(G(dir.path())), u);
}

// CheckOnlySpace is 1 only for non-empty text that is all blanks once characters above 255 become
// blanks. CheckSpectialChar flags a slash, angle brackets and the keypad pairs %% and %^; a lone %
// passes.
TEST_F(DeviceSystem, NameChecks) {
  struct Case {
    Core::String text;
    int onlySpace, special;
  } cases[] = {
      {u"", 0, 0},
      {u"   ", 1, 0},
      {u" a ", 0, 0},
      {u"Job-1_b 2", 0, 0},
      {u"50%%", 0, 1},   // a percent sign typed on the keypad
      {u"x%^y", 0, 1},   // a caret typed on the keypad
      {u"a/b", 0, 1},
      {u"<job>", 0, 1},
      {u"50%", 0, 0},    // a lone percent sign is not the keypad's
      {u"\u4e2d\u6587", 1, 0},  // characters above 255 become blanks
  };
  for (auto& c : cases) {
    EXPECT_EQ(dev->CheckOnlySpace(c.text), c.onlySpace) << Core::ToUtf8(c.text);
    EXPECT_EQ(dev->CheckSpectialChar(c.text), c.special) << Core::ToUtf8(c.text);
  }
}

TEST_F(DeviceSystem, CurrPageIsKeptNativelyToo) {
  // The page is kept both in the field and natively.
  dev->OnSetCurrPage(3);
  EXPECT_EQ(dev->CurrPage, 3);
  EXPECT_EQ(ToolManager_GetEwCurrPage(), 3);
  dev->OnSetCurrPage(0);
  EXPECT_EQ(ToolManager_GetEwCurrPage(), 0);
}

TEST_F(DeviceSystem, SoundsQueueTheirNumbers) {
  // Static so the lambda needs no capture.
  static std::vector<int> played;
  played.clear();
  dev->nativeServices.sound = [](int n) { played.push_back(n); };
  dev->SoundTap();
  dev->SoundOk();
  dev->SoundNg();
  dev->SoundEtc();
  // Tap queues 3, ok 0, ng 1 and etc 2.
  EXPECT_EQ(played, (std::vector<int>{3, 0, 1, 2}));
}

// mktime with tm_isdst set to -1 turns the fields back into a time. That time must fall within a
// second of the times taken around the call, which shows the fields are local time.
TEST_F(DeviceSystem, TimeIsTheLocalTime) {
  time_t before = time(nullptr);
  auto t = dev->GetTime();
  struct tm tm {};
  tm.tm_year = t->Year - 1900;
  tm.tm_mon = t->Month - 1;
  tm.tm_mday = t->Day;
  tm.tm_hour = t->Hour;
  tm.tm_min = t->Minute;
  tm.tm_sec = t->Second;
  tm.tm_isdst = -1;
  time_t back = mktime(&tm);
  EXPECT_GE(back, before - 1);
  EXPECT_LE(back, time(nullptr) + 1);
  EXPECT_GE(t->Month, 1);
  EXPECT_LE(t->Month, 12);
}

TEST_F(DeviceSystem, SettingTheClockRunsDateThenHwclock) {
  test::StandIn date(dir.path(), "date");
  test::StandIn hwclock(dir.path(), "hwclock");
  dev->SetTime(2024, 3, 5, 7, 9);
  EXPECT_EQ(date.Calls(), std::vector<std::string>{"-s 2024-3-5 7:9:00"});
  EXPECT_EQ(hwclock.Calls(), std::vector<std::string>{"-w"});
}

TEST_F(DeviceSystem, VendorRecordThroughTheCachedCarrier) {
  // Fills the native buffer that GetVendorInfo reads.
  Core::ToNative(u"first vendor", get_vendor_info(), VENDOR_INFO_SIZE);
  auto v = dev->GetVendorInfo();
  EXPECT_EQ(v->Info, u"first vendor");
  EXPECT_EQ(dev->GetVendorInfo(), v);  // one carrier, refilled

  v->Info = Core::String(200, u'v');
  // The 200-character text is clipped to 127 plus a terminator, and the whole VENDOR_INFO_SIZE
  // buffer is written to the vendor file.
  ASSERT_EQ(dev->SetVendorInfo(), 0);
  EXPECT_EQ(std::string(get_vendor_info()), std::string(127, 'v'));
  std::string file = test::ReadFile(dir / "vendor");
  ASSERT_EQ(file.size(), size_t(VENDOR_INFO_SIZE));
  EXPECT_EQ(file.substr(0, 127), std::string(127, 'v'));
  EXPECT_EQ(file[127], '\0');
}

TEST_F(DeviceSystem, FactoryResetEmptiesFilesAndNeverFollowsLinks) {
  MkDir("files/job");
  MkDir("outside");
  Touch("regtools", "x");
  Touch("files/job/a.job", "1");
  Touch("files/setting.lumo", "2");
  Touch("outside/keep.txt", "keep");
  ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "files/link").c_str()), 0);

  // Removes regtools and everything inside files but keeps the folder itself. The link is removed
  // as a link, so the folder it points to still holds keep.txt.
  EXPECT_EQ(dev->FactoryReset(), 0);
  EXPECT_FALSE(Exists("regtools"));
  EXPECT_TRUE(Exists("files"));
  EXPECT_FALSE(Exists("files/job"));
  EXPECT_FALSE(Exists("files/setting.lumo"));
  EXPECT_FALSE(Exists("files/link"));
  EXPECT_EQ(test::ReadFile(dir / "outside/keep.txt"), "keep");
}

TEST_F(DeviceSystem, RestartRunsReboot) {
  test::StandIn reboot(dir.path(), "reboot");
  dev->SystemRestart();
  for (int i = 0; i < 500 && reboot.Calls().empty(); i++) g_usleep(10000);
  EXPECT_EQ(reboot.Calls(), std::vector<std::string>{""});
}

TEST_F(DeviceSystem, DebugCaptureFile) {
  MkDir("files");
  ASSERT_EQ(dev->DebugOpenFd(), 0);
  // Each write ends with a newline, and é is written as the byte 0xE9.
  dev->DebugWriteFd(u"line \u00e91");
  dev->DebugWriteFd(u"line 2");
  dev->DebugCloseFd();
  GDir* d = g_dir_open((dir / "files").c_str(), 0, nullptr);
  ASSERT_NE(d, nullptr);
  std::string name = g_dir_read_name(d);
  g_dir_close(d);
  // The file name starts with dlog_.
  EXPECT_EQ(name.rfind("dlog_", 0), 0u) << name;
  EXPECT_EQ(test::ReadFile(dir / ("files/" + name)), "line \xe9" "1\nline 2\n");

  // Without the folder the file cannot be made.
  ASSERT_EQ(g_unlink((dir / ("files/" + name)).c_str()), 0);
  ASSERT_EQ(g_rmdir((dir / "files").c_str()), 0);
  EXPECT_EQ(dev->DebugOpenFd(), -1);
}

}  // namespace
