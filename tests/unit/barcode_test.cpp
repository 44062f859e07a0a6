#include "native/barcode.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "native/threads.h"
#include "native/tools.h"
#include "tests/support/support.hpp"

namespace {

// The scanner as a FIFO at the device path under a test root.
class Scanner {
 public:
  explicit Scanner(const std::string& root) : path_(root + "/dev/input/event1") {
    g_mkdir_with_parents((root + "/dev/input").c_str(), 0755);
    setenv("QTD_ROOT", root.c_str(), 1);
    mkfifo(path_.c_str(), 0600);
  }
  ~Scanner() { Hangup(); }
  // Opens the writing end (the reader must be open already).
  bool Plug() {
    fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    return fd_ >= 0;
  }
  void Hangup() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  void Event(int type, int code, int value) {
    struct input_event ev;
    memset(&ev, 0, sizeof ev);
    ev.type = (uint16_t)type;
    ev.code = (uint16_t)code;
    ev.value = value;
    ASSERT_EQ(write(fd_, &ev, sizeof ev), (ssize_t)sizeof ev);
  }
  // One key stroke as a scanner sends it: scan code, press, sync, release, sync.
  void Key(int code) {
    Event(EV_MSC, MSC_SCAN, 0x70000 + code);
    Event(EV_KEY, code, 1);
    Event(EV_SYN, SYN_REPORT, 0);
    Event(EV_KEY, code, 0);
    Event(EV_SYN, SYN_REPORT, 0);
  }

 private:
  std::string path_;
  int fd_ = -1;
};

std::vector<std::string> Barcodes(const test::RecordingDevice& dev) {
  std::vector<std::string> out;
  for (auto& c : dev.calls)
    if (c.rfind("barcode ", 0) == 0) out.push_back(c.substr(8));
  return out;
}

bool Pump(test::RecordingDevice& dev, std::function<bool()> done, int ms = 10000) {
  for (int i = 0; i < ms; i++) {
    EwDriver_ProcessData();
    if (done()) return true;
    g_usleep(1000);
  }
  EwDriver_ProcessData();
  return done();
}

bool AnyLogContains(const test::RecordingDevice& dev, const std::string& text) {
  for (auto& c : dev.calls)
    if (c.rfind("debug ", 0) == 0 && c.find(text) != std::string::npos) return true;
  return false;
}

class BarcodeReader : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseDevice(&dev);
    Threads_Init();
  }
  test::TempDir dir;
  test::RecordingDevice dev;
};

TEST_F(BarcodeReader, KeyEventsBecomeOneBarcodePushWithShiftHandled) {
  Scanner scanner(dir.path());
  Barcode_Init();
  ASSERT_TRUE(scanner.Plug());
  // "Ab1": Shift held for the first key only.
  scanner.Event(EV_KEY, KEY_LEFTSHIFT, 1);
  scanner.Key(KEY_A);
  scanner.Event(EV_KEY, KEY_LEFTSHIFT, 0);
  scanner.Key(KEY_B);
  scanner.Key(KEY_1);
  scanner.Key(KEY_ENTER);
  // Shift released during its auto-repeat: "c" stays lower case; right Shift gives "?".
  scanner.Event(EV_KEY, KEY_RIGHTSHIFT, 1);
  scanner.Event(EV_KEY, KEY_RIGHTSHIFT, 2);
  scanner.Key(KEY_C);
  scanner.Event(EV_KEY, KEY_RIGHTSHIFT, 1);
  scanner.Key(KEY_SLASH);
  scanner.Event(EV_KEY, KEY_RIGHTSHIFT, 0);
  scanner.Key(KEY_SPACE);
  scanner.Key(KEY_GRAVE);
  scanner.Key(KEY_TAB);
  // An end key with nothing before it delivers nothing.
  scanner.Key(KEY_ENTER);
  // Auto-repeat of a key counts as a character.
  scanner.Event(EV_KEY, KEY_Z, 1);
  scanner.Event(EV_KEY, KEY_Z, 2);
  scanner.Event(EV_KEY, KEY_Z, 0);
  scanner.Key(KEY_ENTER);
  ASSERT_TRUE(Pump(dev, [&] { return Barcodes(dev).size() >= 3; }));
  g_usleep(50000);
  EwDriver_ProcessData();
  EXPECT_EQ(Barcodes(dev), (std::vector<std::string>{"Ab1", "c? `", "zz"}));
  EXPECT_STREQ(Barcode_GetCurrCode(), "zz");
}

TEST_F(BarcodeReader, LongScanDeliversItsFirst32Characters) {
  Scanner scanner(dir.path());
  Barcode_Init();
  EXPECT_STREQ(Barcode_GetCurrCode(), "-");
  ASSERT_TRUE(scanner.Plug());
  const int digits[10] = {KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9};
  std::string expect;
  for (int i = 0; i < 40; i++) {
    scanner.Key(digits[i % 10]);
    if (i < 32) expect += (char)('0' + i % 10);
  }
  scanner.Key(KEY_ENTER);
  scanner.Key(KEY_Q);
  scanner.Key(KEY_ENTER);
  ASSERT_TRUE(Pump(dev, [&] { return Barcodes(dev).size() >= 2; }));
  EXPECT_EQ(Barcodes(dev), (std::vector<std::string>{expect, "q"}));
}

TEST_F(BarcodeReader, ReaderThatGoesAwayIsReopenedByRefresh) {
  Scanner scanner(dir.path());
  Barcode_Init();
  ASSERT_TRUE(scanner.Plug());
  scanner.Key(KEY_X);
  scanner.Key(KEY_ENTER);
  ASSERT_TRUE(Pump(dev, [&] { return Barcodes(dev).size() == 1; }));
  scanner.Hangup();  // unplugged: the reader closes itself
  ASSERT_TRUE(Pump(dev, [&] { return AnyLogContains(dev, "barcode reader is gone"); }));
  EXPECT_EQ(Barcode_RefreshDev(), 0);
  ASSERT_TRUE(scanner.Plug());
  scanner.Key(KEY_Y);
  scanner.Key(KEY_ENTER);
  ASSERT_TRUE(Pump(dev, [&] { return Barcodes(dev).size() == 2; }));
  EXPECT_EQ(Barcodes(dev).back(), "y");
  // Without the device node a refresh closes the reader.
  g_unlink((dir.path() + "/dev/input/event1").c_str());
  EXPECT_EQ(Barcode_RefreshDev(), 0);
  EXPECT_NE(Barcode_OpenDev(), 0);
}

TEST(BarcodeCurrCode, SetKeepsUpTo32Characters) {
  Barcode_SetCurrCode("ABC");
  EXPECT_STREQ(Barcode_GetCurrCode(), "ABC");
  std::string c32(32, 'k'), c33(33, 'm');
  Barcode_SetCurrCode(c32.c_str());
  EXPECT_EQ(std::string(Barcode_GetCurrCode()), c32);
  Barcode_SetCurrCode(c33.c_str());
  Barcode_SetCurrCode(nullptr);
  EXPECT_EQ(std::string(Barcode_GetCurrCode()), c32);
}

// Tables.

class BarcodeTables : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseDevice(&dev);
    g_mkdir_with_parents("files/tools/KJtool1", 0755);
    g_mkdir_with_parents("files/tools/LNRtwo", 0755);
    std::string regtools(160, '\0');
    memcpy(&regtools[0], "KJtool1", 7);
    memcpy(&regtools[80], "LNRtwo", 6);
    test::WriteFile("regtools", regtools);
    ToolManager_LoadRegTools();
  }
  std::vector<std::string> Codes(int list) {
    std::vector<std::string> out;
    for (int i = 0; i < Barcode_GetLen(list); i++) {
      BarcodeEntry_t e;
      EXPECT_EQ(Barcode_GetEntry(list, i, &e), 0);
      out.push_back(e.code);
    }
    return out;
  }
  test::TempDir dir;
  test::RecordingDevice dev;
};

TEST_F(BarcodeTables, JobTableRoundTrip) {
  Barcode_Load();
  ASSERT_EQ(Barcode_Append(8, "A100", 0, 0, 0, "door left", nullptr), 0);
  ASSERT_EQ(Barcode_Append(8, "XYZ-77", 1, 2, 4, nullptr, nullptr), 0);
  ASSERT_EQ(Barcode_Save(8), 0);
  EXPECT_EQ(test::ReadFile("files/barcode.lumo"), "A100~0~0~0~door left~\nXYZ-77~1~2~4~~\n");
  EXPECT_FALSE(g_file_test("files/barcode.lumo.new", G_FILE_TEST_EXISTS));

  Barcode_Load();
  ASSERT_EQ(Barcode_GetLen(8), 2);
  BarcodeEntry_t e;
  ASSERT_EQ(Barcode_GetEntry(8, 0, &e), 0);
  EXPECT_STREQ(e.code, "A100");
  EXPECT_STREQ(e.job, "door left");
  ASSERT_EQ(Barcode_GetEntry(8, 1, &e), 0);
  EXPECT_STREQ(e.code, "XYZ-77");
  EXPECT_EQ(e.area, 1);
  EXPECT_EQ(e.from, 2);
  EXPECT_EQ(e.to, 4);
  EXPECT_STREQ(e.job, "");
  EXPECT_EQ(e.select, 0u);
}

TEST_F(BarcodeTables, PresetTableRoundTripPerTool) {
  Barcode_Load();
  int32_t p5 = 5, p17 = 17;
  ASSERT_EQ(Barcode_Append(1, "S-5", 0, 0, 0, nullptr, &p5), 0);
  ASSERT_EQ(Barcode_Append(1, "S-17", 1, 1, 3, nullptr, &p17), 0);
  ASSERT_EQ(Barcode_Append(1, "S-none", 0, 0, 0, nullptr, nullptr), 0);  // appended without a preset: 0
  ASSERT_EQ(Barcode_Edit(1, 1, "S-17b", 1, 1, 3, nullptr, nullptr), 0);  // edited without a preset: -1
  ASSERT_EQ(Barcode_Save(1), 0);
  EXPECT_EQ(test::ReadFile("files/tools/LNRtwo/barcode.kj"), "S-5~0~0~0~5~\nS-17b~1~1~3~-1~\nS-none~0~0~0~0~\n");
  EXPECT_EQ(Barcode_GetLen(0), 0);

  Barcode_Load();
  ASSERT_EQ(Barcode_GetLen(1), 3);
  BarcodeEntry_t e;
  ASSERT_EQ(Barcode_GetEntry(1, 0, &e), 0);
  EXPECT_EQ(e.preset, 5);
  ASSERT_EQ(Barcode_GetEntry(1, 1, &e), 0);
  EXPECT_STREQ(e.code, "S-17b");
  EXPECT_EQ(e.preset, -1);
  EXPECT_EQ(e.to, 3);

  // Lists of tools that are not registered do not exist.
  EXPECT_EQ(Barcode_Append(2, "Q", 0, 0, 0, nullptr, &p5), -1);
  EXPECT_EQ(Barcode_Save(2), -1);
  EXPECT_EQ(Barcode_Save(9), -1);
  EXPECT_EQ(Barcode_GetLen(2), 0);
}

TEST_F(BarcodeTables, FindGivesTheFirstRuleACodeMatches) {
  Barcode_Load();
  int32_t p = 3;
  ASSERT_EQ(Barcode_Append(8, "SER-4712-YY", 1, 5, 11, "range", nullptr), 0);
  ASSERT_EQ(Barcode_Append(8, "SER-4711-XX", 0, 0, 0, "whole", nullptr), 0);
  ASSERT_EQ(Barcode_Append(8, "ABC", 1, 2, 3, "short", nullptr), 0);
  ASSERT_EQ(Barcode_Append(1, "P-1", 1, 1, 2, nullptr, &p), 0);
  const struct {
    int list;
    const char* code;
    int want;
  } cases[] = {
      {8, "SER-4711-XX", 1}, {8, "xyz-4712-YY", 0}, {8, "SER-4712-Y", -1},  // shorter than the range
      {8, "SER-4711-X", -1}, {8, "", -1},          {8, "xBCxxxx-YY", 2},    // "ABC" 2..3 before rule 1
      {1, "P-9", 0},         {0, "P-9", -1},        {9, "P-9", -1},
  };
  for (auto& c : cases) EXPECT_EQ(c.want, Barcode_Find(c.list, c.code)) << c.list << " " << c.code;
  EXPECT_EQ(-1, Barcode_Find(8, nullptr));
}

TEST_F(BarcodeTables, CodeOrJobNameWithFieldEndIsRefusedWithAMessage) {
  Barcode_Load();
  ASSERT_EQ(Barcode_Append(8, "KEEP", 0, 0, 0, "job", nullptr), 0);
  int32_t p = 3;
  EXPECT_EQ(Barcode_Append(8, "A~B", 0, 0, 0, "job", nullptr), -1);
  EXPECT_EQ(Barcode_Append(8, "AB", 0, 0, 0, "my~job", nullptr), -1);
  EXPECT_EQ(Barcode_Append(0, "P~1", 0, 0, 0, nullptr, &p), -1);
  EXPECT_EQ(Barcode_Edit(8, 0, "NEW~", 0, 0, 0, "job", nullptr), -1);
  EXPECT_EQ(Barcode_Append(8, "two\nlines", 0, 0, 0, nullptr, nullptr), -1);
  EXPECT_EQ(Codes(8), (std::vector<std::string>{"KEEP"}));
  EXPECT_EQ(Barcode_GetLen(0), 0);
  EwDriver_ProcessData();
  EXPECT_TRUE(AnyLogContains(dev, "\"A~B\" holds '~'"));
  EXPECT_TRUE(AnyLogContains(dev, "job name \"my~job\""));
  ASSERT_EQ(Barcode_Save(8), 0);
  EXPECT_EQ(test::ReadFile("files/barcode.lumo"), "KEEP~0~0~0~job~\n");
}

TEST_F(BarcodeTables, AppendAndEditRefuseBadArguments) {
  Barcode_Load();
  EXPECT_EQ(Barcode_Append(8, nullptr, 0, 0, 0, "j", nullptr), -1);
  EXPECT_EQ(Barcode_Append(8, "C", 2, 0, 0, "j", nullptr), -1);
  EXPECT_EQ(Barcode_Append(8, "C", 0, -1, 0, "j", nullptr), -1);
  EXPECT_EQ(Barcode_Append(8, "C", 0, 0, -1, "j", nullptr), -1);
  EXPECT_EQ(Barcode_GetLen(8), 0);
  ASSERT_EQ(Barcode_Append(8, "C", 0, 0, 0, "j", nullptr), 0);
  ASSERT_EQ(Barcode_SetSelect(8, 0, 1), 0);
  EXPECT_EQ(Barcode_Edit(8, 1, "D", 0, 0, 0, "j", nullptr), -1);
  ASSERT_EQ(Barcode_Edit(8, 0, "D", 0, 0, 0, nullptr, nullptr), 0);
  BarcodeEntry_t e;
  ASSERT_EQ(Barcode_GetEntry(8, 0, &e), 0);
  EXPECT_STREQ(e.code, "D");
  EXPECT_STREQ(e.job, "");     // cleared when none is given
  EXPECT_EQ(e.select, 1u);     // select stays
  std::string longCode(40, 'x'), longJob(200, 'j');
  ASSERT_EQ(Barcode_Append(8, longCode.c_str(), 0, 0, 0, longJob.c_str(), nullptr), 0);
  ASSERT_EQ(Barcode_GetEntry(8, 1, &e), 0);
  EXPECT_EQ(strlen(e.code), 32u);
  EXPECT_EQ(strlen(e.job), 127u);
}

TEST_F(BarcodeTables, MovesAndDeletes) {
  struct Case {
    const char* what;
    std::function<int()> op;
    std::vector<std::string> expect;
  };
  std::vector<Case> cases = {
      {"up", [] { return Barcode_MoveUp(8, 2); }, {"a", "c", "b", "d"}},
      {"up first", [] { return Barcode_MoveUp(8, 0); }, {"a", "b", "c", "d"}},
      {"down", [] { return Barcode_MoveDown(8, 1); }, {"a", "c", "b", "d"}},
      {"down last", [] { return Barcode_MoveDown(8, 3); }, {"a", "b", "c", "d"}},
      {"top", [] { return Barcode_MoveTop(8, 2); }, {"c", "a", "b", "d"}},
      {"top first", [] { return Barcode_MoveTop(8, 0); }, {"a", "b", "c", "d"}},
      {"bottom", [] { return Barcode_MoveBottom(8, 1); }, {"a", "c", "d", "b"}},
      {"bottom last", [] { return Barcode_MoveBottom(8, 3); }, {"a", "b", "c", "d"}},
      {"delete", [] { return Barcode_Delete(8, 1); }, {"a", "c", "d"}},
      {"delete out of range", [] { return Barcode_Delete(8, 4); }, {"a", "b", "c", "d"}},
      {"delete negative", [] { return Barcode_Delete(8, -1); }, {"a", "b", "c", "d"}},
      {"delete selected",
       [] {
         Barcode_SetSelect(8, 0, 1);
         Barcode_SetSelect(8, 2, 1);
         return Barcode_Delete_Selected(8);
       },
       {"b", "d"}},
  };
  for (auto& c : cases) {
    Barcode_Load();
    for (const char* code : {"a", "b", "c", "d"}) ASSERT_EQ(Barcode_Append(8, code, 0, 0, 0, code, nullptr), 0);
    c.op();
    EXPECT_EQ(Codes(8), c.expect) << c.what;
  }
  // The same on a tool's list, which runs under the tool-table lock.
  Barcode_Load();
  int32_t p = 1;
  for (const char* code : {"a", "b", "c"}) ASSERT_EQ(Barcode_Append(0, code, 0, 0, 0, nullptr, &p), 0);
  Barcode_MoveBottom(0, 0);
  EXPECT_EQ(Codes(0), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(BarcodeTables, LoadParsesFieldsUntilTheFirstEmptyOne) {
  std::string longCode(40, 'L');
  test::WriteFile("barcode",  // the legacy name is moved first
                  "J1~0~0~0~job one~\n"
                  "J2~1~~5~skipped~\n"
                  "~1~2~3~x~\n"
                  "J4~0~0~0~~\n" +
                      longCode + "~0~0~0~j~\r\n"
                                 "no field end\n");
  g_mkdir_with_parents("files", 0755);
  test::WriteFile("files/tools/KJtool1/barcode.kj", "P1~1~3~6~16~\nP2~0~0~0~\n");
  Barcode_Load();
  EXPECT_FALSE(g_file_test("barcode", G_FILE_TEST_EXISTS));
  ASSERT_EQ(Barcode_GetLen(8), 6);
  BarcodeEntry_t e;
  Barcode_GetEntry(8, 0, &e);
  EXPECT_STREQ(e.job, "job one");
  Barcode_GetEntry(8, 1, &e);
  EXPECT_EQ(e.area, 1);
  EXPECT_EQ(e.from, 0);
  EXPECT_EQ(e.to, 0);
  EXPECT_STREQ(e.job, "");
  Barcode_GetEntry(8, 2, &e);
  EXPECT_STREQ(e.code, "");
  EXPECT_EQ(e.area, 0);
  Barcode_GetEntry(8, 4, &e);
  EXPECT_EQ(std::string(e.code), longCode.substr(0, 32));
  EXPECT_STREQ(e.job, "j");
  Barcode_GetEntry(8, 5, &e);
  EXPECT_STREQ(e.code, "no field end");

  ASSERT_EQ(Barcode_GetLen(0), 2);
  Barcode_GetEntry(0, 0, &e);
  EXPECT_EQ(e.preset, 16);
  EXPECT_EQ(e.from, 3);
  Barcode_GetEntry(0, 1, &e);
  EXPECT_EQ(e.preset, 0);
}

TEST_F(BarcodeTables, FailedSaveKeepsTheOldFile) {
  g_mkdir_with_parents("files", 0755);
  test::WriteFile("files/barcode.lumo", "OLD~0~0~0~job~\n");
  Barcode_Load();
  Barcode_Append(8, "NEW", 0, 0, 0, "job", nullptr);
  g_mkdir("files/barcode.lumo.new", 0755);  // the new file cannot be made
  EXPECT_EQ(Barcode_Save(8), -1);
  EXPECT_EQ(test::ReadFile("files/barcode.lumo"), "OLD~0~0~0~job~\n");
}

}  // namespace
