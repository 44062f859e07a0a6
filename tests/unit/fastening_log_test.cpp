#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "kit/core/string.hpp"
#include "native/job.h"
#include "native/operation.h"
#include "native/setting.h"
#include "tests/support/ext4_disk.hpp"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

using Application::DeviceClass;

namespace {

// The tool records the log writer reads: model type, firmware, name, frame.
struct Tools {
  static uint8_t type[8];
  static uint16_t fw[8];
  static std::vector<uint8_t> frame;
  static char name[33];
  static int RecvFrame(int32_t tdx, uint8_t* buf, size_t size, uint8_t* t, uint16_t* f) {
    if (tdx < 0 || tdx > 7) return -1;
    *t = type[tdx];
    *f = fw[tdx];
    if (!buf) return 0;
    size_t n = std::min(size, frame.size());
    memcpy(buf, frame.data(), n);
    return (int)n;
  }
  static char* ToolName(int32_t tdx) {
    snprintf(name, sizeof name, "tool-%d", tdx);
    return name;
  }
  static char* CurrCode() {
    static char code[] = "SCAN-9";
    return code;
  }
};
uint8_t Tools::type[8];
uint16_t Tools::fw[8];
std::vector<uint8_t> Tools::frame;
char Tools::name[33];

std::string Today() {
  time_t now = time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  char buf[128];
  snprintf(buf, sizeof buf, "files/log/%04d/%02d/%02d/%04d%02d%02d.csv", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
           tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return buf;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0, nl;
  while ((nl = text.find('\n', start)) != std::string::npos) {
    out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return out;
}

std::string AfterTime(const std::string& row) { return row.substr(19); }

class FasteningLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setting = dft_setting;
    setting.operation.load_log_day_onboot = 0;
    Operation_Init();
    g_mkdir_with_parents(JOB_DIR, 0777);
    load_job();
    dev = Core::New<DeviceClass>();
    dev->nativeTools.recvFrame = Tools::RecvFrame;
    dev->nativeTools.toolName = Tools::ToolName;
    dev->nativeTools.currCode = Tools::CurrCode;
    Tools::type[0] = 2;                  // basic frames
    Tools::type[1] = 4;                  // extended
    Tools::type[2] = 3, Tools::fw[2] = 1400;  // extended from this firmware on
    Tools::type[3] = 3, Tools::fw[3] = 1399;
  }
  void TearDown() override {
    job_free();
    close_log_for_viewer();
    Core::ResetRuntime();
  }
  Core::Ref<Unit::FastenEventData> Result(const std::u16string& barcode = u"") {
    auto r = Core::New<Unit::FastenEventData>();
    r->Barcode = barcode;
    r->Ftime = 850;
    r->Preset = 3;
    r->Ttorque = 1234;
    r->Ctorque = 5;
    r->Speed = 600;
    r->A1 = 1;
    r->A2 = 2;
    r->A3 = 90;
    r->ScrewNo = 4;
    r->Error = 0;
    r->Direction = 1;
    r->ResultStatus = 1;
    r->Snug = 7;
    r->Seating = 100;
    r->Clamp = 250;
    r->Prevailing = 1;
    r->Compensation = 65535;
    return r;
  }
  test::TempDir tmp;
  Core::Ref<DeviceClass> dev;
};

TEST_F(FasteningLogTest, RowsOf18And22FieldsUnderOneHeader) {
  ASSERT_FALSE(g_file_test(Today().c_str(), G_FILE_TEST_EXISTS));
  ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 0, Result(u"TOOL-BC"), 1));
  ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 1, Result(u"TOOL-BC"), 0));
  ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 2, Result(), 1));
  ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 3, Result(), 1));
  auto lines = Lines(test::ReadFile(Today()));
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ(std::string(LOG_CSV_HEADER), lines[0] + "\n");
  EXPECT_EQ(",,,TOOL-BC,tool-0,850,3,12.34,0.05,600,1,2,90,4,0,1,1,7", AfterTime(lines[1]));
  EXPECT_EQ(",,,SCAN-9,tool-1,850,3,12.34,0.05,600,1,2,90,4,0,1,1,7,1.00,2.50,0.01,655.35", AfterTime(lines[2]));
  EXPECT_EQ(22u, csv_split_line(lines[3].c_str()).size());
  EXPECT_EQ(18u, csv_split_line(lines[4].c_str()).size());
  // The time column.
  EXPECT_TRUE(g_regex_match_simple("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$", lines[1].substr(0, 19).c_str(),
                                   (GRegexCompileFlags)0, (GRegexMatchFlags)0));

  ASSERT_EQ(4, dev->GetFetLen());
  FetItem_t item;
  ASSERT_TRUE(fet_get_item(1, &item));
  EXPECT_EQ(6, (int)item.kind);
  EXPECT_EQ(2u, (uint32_t)item.number);
  EXPECT_STREQ("SCAN-9", item.barcode);
  EXPECT_STREQ("tool-1", item.tool_name);
  EXPECT_EQ(1234, (int)item.values[FET_TTORQUE]);
  EXPECT_EQ(65535, (int)item.values[FET_COMPENSATION]);
  ASSERT_TRUE(fet_get_item(0, &item));
  EXPECT_EQ(2, (int)item.kind);
  dev->ClearFet();
  EXPECT_EQ(0, dev->GetFetLen());
}

TEST_F(FasteningLogTest, JobAndStepNames) {
  ASSERT_EQ(0, job_new("Door"));
  ASSERT_EQ(0, job_load(0));
  step_new(STEP_FASTENING);
  step_new(STEP_FASTENING);
  ASSERT_EQ(0, dev->WriteEventLog(0, 1, 0, Result(), 1));
  ASSERT_EQ(0, dev->WriteEventLog(7, 9, 0, Result(), 1));  // names no job or step: empty names
  auto lines = Lines(test::ReadFile(Today()));
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ(",Door,fastening-2,,tool-0,", AfterTime(lines[1]).substr(0, 26));
  EXPECT_EQ(",,,,tool-0,", AfterTime(lines[2]).substr(0, 11));
  FetItem_t item;
  ASSERT_TRUE(fet_get_item(0, &item));
  EXPECT_STREQ("Door", item.job_name);
  EXPECT_STREQ("fastening-2", item.step_name);
}

TEST_F(FasteningLogTest, FieldsWithCommasAndQuotesRoundTrip) {
  ASSERT_EQ(0, job_new("Left, \"A\""));
  ASSERT_EQ(0, job_load(0));
  step_new(STEP_FASTENING);
  ASSERT_EQ(0, dev->WriteEventLog(0, 0, 1, Result(u"12,34\"5"), 1));
  ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 0, Result(u"plain"), 1));
  auto lines = Lines(test::ReadFile(Today()));
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ(",\"Left, \"\"A\"\"\",fastening-1,\"12,34\"\"5\",tool-1,850,3,12.34,0.05,600,1,2,90,4,0,1,1,7,1.00,2.50,0.01,655.35",
            AfterTime(lines[1]));
  EXPECT_EQ(",,,plain,tool-0,850,3,12.34,0.05,600,1,2,90,4,0,1,1,7", AfterTime(lines[2]));

  auto current = Core::New<Application::CurrentDeviceClass>();
  current->OpenLogForViewer(Core::FromNative(Today().c_str()), u"files");
  ASSERT_EQ(2, current->GetLenForViewer());
  FetItem_t a, b;
  ASSERT_TRUE(g_viewer_log.Get(0, &a));
  ASSERT_TRUE(g_viewer_log.Get(1, &b));
  EXPECT_STREQ("Left, \"A\"", a.job_name);
  EXPECT_STREQ("12,34\"5", a.barcode);
  EXPECT_STREQ("tool-1", a.tool_name);
  EXPECT_EQ(4, (int)a.kind);
  EXPECT_EQ(850, (int)a.values[FET_FTIME]);
  EXPECT_EQ(1234, (int)a.values[FET_TTORQUE]);
  EXPECT_EQ(7, (int)a.values[FET_SNUG]);
  EXPECT_EQ(65535, (int)a.values[FET_COMPENSATION]);
  EXPECT_EQ(2u, (uint32_t)b.number);
  current->CloseLogForViewer();
  EXPECT_EQ(0, current->GetLenForViewer());
}

TEST_F(FasteningLogTest, ReadingRows) {
  struct Case {
    const char* row;
    uint8_t kind;
    std::vector<std::pair<int, uint16_t>> values;
  };
  std::vector<Case> cases = {
      {"2024-01-02 03:04:05,,,,t,1,2,12.50,12.49,5,6,7,8,9,10,11,1,13", 0,
       {{FET_TTORQUE, 1250}, {FET_CTORQUE, 1249}, {FET_STATUS, 1}, {FET_SNUG, 13}, {FET_SEATING, 0}}},
      {"2024-01-02 03:04:05,,,,t,1,2,12.50,12.49,5,6,7,8,9,10,11,1,13,1.00,2.00,3.00,4.00", 4,
       {{FET_SEATING, 100}, {FET_CLAMP, 200}, {FET_PREVAILING, 300}, {FET_COMPENSATION, 400}}},
      {"2024-01-02 03:04:05,,,,t,1,2,12.50,12.49,5,6,7,8,9,10,11,1,13,", 0, {{FET_SNUG, 13}, {FET_SEATING, 0}}},
      {"2024-01-02 03:04:05,,,,t,1,2,12.50,12.49,5,6,7,8,9,10,11,1,13,1.00", 4, {{FET_SEATING, 100}}},
      {"t,,,,x,-1,70000,0.29,-3.5", 0, {{FET_FTIME, 65535}, {FET_PRESET, 4464}, {FET_TTORQUE, 29}, {FET_CTORQUE, 0}}},
      {"only a time", 0, {{FET_FTIME, 0}}},
  };
  for (auto& c : cases) {
    test::WriteFile("day.csv", std::string(LOG_CSV_HEADER) + c.row + "\n");
    const DayLog_t& a = open_log_for_viewer("day.csv");
    ASSERT_EQ(1u, a.count) << c.row;
    FetItem_t it;
    ASSERT_TRUE(a.Get(0, &it));
    EXPECT_EQ((int)c.kind, (int)it.kind) << c.row;
    for (auto& [k, v] : c.values) EXPECT_EQ((int)v, (int)it.values[k]) << c.row << " value " << k;
  }
  test::WriteFile("day.csv", LOG_CSV_HEADER);
  EXPECT_EQ(0u, open_log_for_viewer("day.csv").count);
  EXPECT_EQ(0u, open_log_for_viewer("missing.csv").count);
  auto current = Core::New<Application::CurrentDeviceClass>();
  current->OpenLogForViewer(u"missing.csv", u".");
  EXPECT_EQ(0, current->GetLenForViewer());
}

// An empty line (or one of a carriage return) is no result: it neither gets
// an item nor a number, in the history or in the viewer.
TEST_F(FasteningLogTest, EmptyLinesAreSkipped) {
  const std::string row = "2024-01-02 03:04:05,,,,t,1,2,12.50,12.49,5,6,7,8,9,10,11,1,13\n";
  std::string text = std::string(LOG_CSV_HEADER) + "\n" + row + "\n\r\n\n" + row + std::string(1000, '\n');
  test::WriteFile("day.csv", text);
  const DayLog_t& a = open_log_for_viewer("day.csv");
  ASSERT_EQ(2u, a.count);
  FetItem_t second;
  ASSERT_TRUE(a.Get(1, &second));
  EXPECT_EQ(2u, (uint32_t)second.number);
  EXPECT_EQ(1250, (int)second.values[FET_TTORQUE]);

  g_mkdir_with_parents(Today().substr(0, Today().rfind('/')).c_str(), 0777);
  test::WriteFile(Today(), text);
  setting.operation.load_log_day_onboot = 1;
  Operation_Init();
  setting.operation.load_log_day_onboot = 0;
  EXPECT_EQ(2, get_fet_len());
  ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 0, Result(), 1));
  FetItem_t item;
  ASSERT_TRUE(fet_get_item(2, &item));
  EXPECT_EQ(3u, (uint32_t)item.number);
}

// Fields are cut where they lie: quoted ones keep their commas and doubled
// quotes, text after a closing quote is dropped, the last field may be quoted.
TEST_F(FasteningLogTest, QuotedFieldsReadBack) {
  struct Case {
    const char* line;
    std::vector<std::string> fields;
  } cases[] = {
      {"a,\"b,c\",d", {"a", "b,c", "d"}},
      {"\"x\"\"y\"\"\",", {"x\"y\"", ""}},
      {"\"ab\"junk,c", {"ab", "c"}},
      {"\"open,c", {"open,c"}},
      {",,", {"", "", ""}},
      {"", {""}},
      {"a,\"\"", {"a", ""}},
  };
  for (auto& c : cases) EXPECT_EQ(c.fields, csv_split_line(c.line)) << c.line;

  test::WriteFile("day.csv", std::string(LOG_CSV_HEADER) +
                                 "t,\"J,1\",\"S \"\"2\"\"\",\"B,3\",\"T,4\",5,6,7.00,8.00,9,10,11,12,13,14,15,1,17\n");
  const DayLog_t& a = open_log_for_viewer("day.csv");
  ASSERT_EQ(1u, a.count);
  FetItem_t it;
  ASSERT_TRUE(a.Get(0, &it));
  EXPECT_STREQ("J,1", it.job_name);
  EXPECT_STREQ("S \"2\"", it.step_name);
  EXPECT_STREQ("B,3", it.barcode);
  EXPECT_STREQ("T,4", it.tool_name);
  EXPECT_EQ(5, (int)it.values[FET_FTIME]);
  EXPECT_EQ(700, (int)it.values[FET_TTORQUE]);
  EXPECT_EQ(17, (int)it.values[FET_SNUG]);
  EXPECT_EQ(0, (int)it.kind);
}

TEST_F(FasteningLogTest, RestartContinuesTheDaysNumbering) {
  for (int i = 0; i < 5; i++) ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 0, Result(), 1));
  setting.operation.load_log_day_onboot = 1;
  Operation_Init();  // as at the next start
  EXPECT_EQ(5, get_fet_len());
  ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 0, Result(), 1));
  FetItem_t item;
  ASSERT_TRUE(fet_get_item(5, &item));
  EXPECT_EQ(6u, (uint32_t)item.number);
  // Only one header in the day's file.
  std::string text = test::ReadFile(Today());
  EXPECT_EQ(text.find("Time, Job"), text.rfind("Time, Job"));
  setting.operation.load_log_day_onboot = 0;
  Operation_Init();
  EXPECT_EQ(0, get_fet_len());
}

// A day's file left without a whole first line (a kill between its creation
// and its first row, a power cut inside the header): the next result puts the
// whole header in place first, and its row reads back, in the history after a
// restart and in the log viewer. Rows of either edition's form.
TEST_F(FasteningLogTest, DayFileWithoutAWholeHeaderGetsItBeforeTheNextRow) {
  const std::string head = LOG_CSV_HEADER;
  const std::string earlierHead = LOG_CSV_COLUMNS_BASIC "\n";
  const std::string earlierRow = "2024-01-02 03:04:05,,,,earlier,1,2,12.50,12.49,5,6,7,8,9,10,11,1,13,\n";
  const std::string row = ",,,,tool-0,850,3,12.34,0.05,600,1,2,90,4,0,1,1,7";
  struct Case {
    const char* name;
    const char* before;  // null: no file
    std::string file;    // what the day's file holds before the result
    std::string begins;  // what it begins with after
    size_t rows;         // rows read back
  };
  const Case cases[] = {
      {"no file", nullptr, "", head, 1},
      {"empty", "", "", head, 1},
      {"cut after a few names", "", head.substr(0, 12), head, 1},
      {"cut before the line feed", "", head.substr(0, head.size() - 1), head, 1},
      {"the earlier edition's header cut", "", earlierHead.substr(0, 40), head, 1},
      {"whole header", "", head, head, 1},
      {"the earlier edition's header and row", "", earlierHead + earlierRow, earlierHead + earlierRow, 2},
      {"a row cut short", "", head + "2024-01-02 03:04:05,,,,cut", head, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setting.operation.load_log_day_onboot = 0;
    Operation_Init();
    g_unlink(Today().c_str());
    if (c.before) {
      g_mkdir_with_parents(Today().substr(0, Today().rfind('/')).c_str(), 0777);
      test::WriteFile(Today(), c.file);
    }
    ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 0, Result(), 1));
    std::string text = test::ReadFile(Today());
    EXPECT_EQ(c.begins, text.substr(0, c.begins.size()));
    auto lines = Lines(text);
    ASSERT_EQ(c.rows + 1, lines.size());
    EXPECT_EQ(row, AfterTime(lines.back()));
    EXPECT_FALSE(g_file_test((Today() + ".new").c_str(), G_FILE_TEST_EXISTS));
    // After a restart the history holds the row; so does the viewer.
    setting.operation.load_log_day_onboot = 1;
    Operation_Init();
    ASSERT_EQ((int)c.rows, get_fet_len());
    FetItem_t item;
    ASSERT_TRUE(fet_get_newest_item(0, &item));
    EXPECT_STREQ("tool-0", item.tool_name);
    EXPECT_EQ(1234, (int)item.values[FET_TTORQUE]);
    const DayLog_t& shown = open_log_for_viewer(Today().c_str());
    ASSERT_EQ(c.rows, shown.count);
    ASSERT_TRUE(shown.Get(c.rows - 1, &item));
    EXPECT_STREQ("tool-0", item.tool_name);
    close_log_for_viewer();
  }
  setting.operation.load_log_day_onboot = 0;
}

// A kill or power cut inside the write of a row leaves the day's file ending
// in the first part of that row, without its line feed. That part is no
// result: the history, the viewer and the numbering leave it out, saying so,
// and the row written next (the same result, sent again) takes it back first,
// so the file holds whole rows only.
TEST_F(FasteningLogTest, ARowCutByAKillIsNoResult) {
  const std::string head = LOG_CSV_HEADER;
  const std::string first = "2026-12-16 03:10:17,,,,TOOLA,850,3,12.34,0.05,600,1,2,90,4,0,1,1,7\n";
  const std::string second = "2026-12-16 03:10:18,,,,TOOLB,850,3,12.34,0.05,600,1,2,90,4,0,1,1,7,1.00,2.50,0.01,655.35\n";
  const std::string basic = "2026-12-16 03:10:19,,,,TOOLX,850,0,12.34,0.05,600,1,2,90,4,336,1,0,7\n";
  const std::string extended = "2026-12-16 03:10:19,,,,TOOLX,850,0,12.34,0.05,600,1,2,90,4,336,1,0,7,1.00,2.50,0.01,6.35\n";
  auto upToComma = [](const std::string& row, int n) {  // the first n fields, without the comma after them
    size_t at = 0;
    for (int i = 0; i < n; i++) at = row.find(',', at) + 1;
    return row.substr(0, at - 1);
  };
  const struct {
    const char* name;
    std::string cut;
  } cases[] = {
      {"after 4 fields", upToComma(basic, 4) + ","},
      {"inside a torque", basic.substr(0, basic.find("12.3") + 4)},
      {"after 16 fields", upToComma(basic, 16)},
      {"after 18 fields of an extended row", upToComma(extended, 18)},
      {"whole but its line feed", basic.substr(0, basic.size() - 1)},
  };
  test::RecordingDevice rec;
  test::UseDevice(&rec);
  g_mkdir_with_parents(Today().substr(0, Today().rfind('/')).c_str(), 0777);
  auto start = [] {  // as at the program's start
    setting.operation.load_log_day_onboot = 1;
    Operation_Init();
    setting.operation.load_log_day_onboot = 0;
  };
  auto tools = [](const DayLog_t& day) {
    std::string out;
    FetItem_t item;
    for (size_t i = 0; day.Get(i, &item); i++) out += std::string(item.tool_name) + "#" + std::to_string(item.number) + " ";
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFile(Today(), head + first + second + c.cut);
    rec.DebugLines();
    start();
    EXPECT_EQ("TOOLA#1 TOOLB#2 ", tools(DayLog_t{fet_list(), 0, (size_t)get_fet_len(), 0}));
    auto saidOnce = [&] {
      auto said = rec.DebugLines();
      ASSERT_EQ(1u, said.size());
      EXPECT_NE(std::string::npos, said[0].find(Today() + " : the last line has no line feed")) << said[0];
    };
    saidOnce();
    EXPECT_EQ("TOOLA#1 TOOLB#2 ", tools(open_log_for_viewer(Today().c_str())));
    close_log_for_viewer();
    saidOnce();

    ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 0, Result(), 1));
    const std::string text = test::ReadFile(Today());
    ASSERT_EQ(head + first + second, text.substr(0, head.size() + first.size() + second.size()));
    const std::string added = text.substr(head.size() + first.size() + second.size());
    EXPECT_EQ(",,,,tool-0,850,3,12.34,0.05,600,1,2,90,4,0,1,1,7\n", added.substr(19));
    EXPECT_EQ("TOOLA#1 TOOLB#2 tool-0#3 ", tools(DayLog_t{fet_list(), 0, (size_t)get_fet_len(), 0}));
    EXPECT_EQ("TOOLA#1 TOOLB#2 tool-0#3 ", tools(open_log_for_viewer(Today().c_str())));
    close_log_for_viewer();
    start();
    EXPECT_EQ("TOOLA#1 TOOLB#2 tool-0#3 ", tools(DayLog_t{fet_list(), 0, (size_t)get_fet_len(), 0}));
    EXPECT_TRUE(rec.DebugLines().empty());
  }
  // A file from elsewhere keeps a whole last row that lacks only its line feed.
  test::WriteFile("day.csv", head + first + basic.substr(0, basic.size() - 1));
  EXPECT_EQ("TOOLA#1 TOOLX#2 ", tools(open_log_for_viewer("day.csv")));
  close_log_for_viewer();
}

// Hostile day logs, read at start-up into the history and by the log viewer
// alike: which rows are kept (how many, the first and last by tool name and
// number), what is said about it, and that the next result continues the
// day's numbering.
TEST_F(FasteningLogTest, HostileDayLogs) {
  auto row = [](const std::string& tool) {
    return "2024-01-02 03:04:05,,,," + tool + ",1,2,12.50,12.49,5,6,7,8,9,10,11,1,13\n";
  };
  auto nuls = [](size_t n) { return std::string(n, '\0'); };
  const std::string head = LOG_CSV_HEADER;
  std::string past = head;  // short rows, five more than are kept
  for (uint32_t n = 1; n <= LOG_DAY_ROWS + 5; n++) past += "t,,,," + std::to_string(n) + "\n";

  struct Kept {
    std::string tool;
    uint32_t number;
  };
  struct Case {
    const char* name;
    std::string text;
    guint kept;
    Kept first, last;
    const char* said;  // the one line said, in part; none when null
  };
  const Case cases[] = {
      {"clean", head + row("t1") + row("t2"), 2, {"t1", 1}, {"t2", 2}, nullptr},
      {"NUL inside a row", head + row("t1") + "2024-01-02 03:04:05,,,,t2" + nuls(1) + ",1,2\n" + row("t3"), 2,
       {"t1", 1}, {"t3", 2}, "NUL bytes in 1 line(s); the rows they damaged are skipped"},
      {"NUL for a row's first character", head + row("t1") + nuls(1) + row("t2").substr(1) + row("t3"), 2,
       {"t1", 1}, {"t3", 2}, "NUL bytes in 1 line(s)"},
      {"power cut in a row, rows appended after the NULs",
       head + row("t1") + "2024-01-02 03:04:05,,,,t" + nuls(3000) + row("t3") + row("t4"), 3, {"t1", 1}, {"t4", 3},
       "NUL bytes in 1 line(s)"},
      {"NUL block on a line of its own", head + row("t1") + nuls(600) + "\n" + row("t3") + row("t4"), 3, {"t1", 1},
       {"t4", 3}, "NUL bytes in 1 line(s)"},
      {"NUL block longer than a line", head + row("t1") + nuls(5000) + "\n" + row("t3"), 2, {"t1", 1}, {"t3", 2},
       "NUL bytes in 1 line(s)"},
      {"NULs to the end", head + row("t1") + row("t2") + "2024-01" + nuls(4000), 2, {"t1", 1}, {"t2", 2},
       "NUL bytes in 1 line(s)"},
      {"header lost to NULs", nuls(200) + row("t1") + row("t2"), 2, {"t1", 1}, {"t2", 2}, "NUL bytes in 1 line(s)"},
      {"two damaged lines", head + nuls(3) + "\n" + row("t2") + "x" + nuls(2) + "y\n" + row("t4"), 2, {"t2", 1},
       {"t4", 2}, "NUL bytes in 2 line(s)"},
      {"more rows than are kept", past, LOG_DAY_ROWS, {"6", 6}, {std::to_string(LOG_DAY_ROWS + 5), LOG_DAY_ROWS + 5},
       "200005 rows, more than the 200000 kept; the oldest 5 are left out"},
  };

  test::RecordingDevice rec;
  test::UseDevice(&rec);
  g_mkdir_with_parents(Today().substr(0, Today().rfind('/')).c_str(), 0777);
  auto check = [](const Case& c, const DayLog_t& a, const std::vector<std::string>& said, const char* reader) {
    SCOPED_TRACE(reader);
    ASSERT_EQ(c.kept, a.count);
    FetItem_t first, last;
    ASSERT_TRUE(a.Get(0, &first));
    ASSERT_TRUE(a.Get(a.count - 1, &last));
    EXPECT_EQ(c.first.tool, first.tool_name);
    EXPECT_EQ(c.first.number, (uint32_t)first.number);
    EXPECT_EQ(c.last.tool, last.tool_name);
    EXPECT_EQ(c.last.number, (uint32_t)last.number);
    if (!c.said) {
      EXPECT_TRUE(said.empty()) << said[0];
    } else {
      ASSERT_EQ(1u, said.size());
      EXPECT_NE(std::string::npos, said[0].find(Today())) << said[0];
      EXPECT_NE(std::string::npos, said[0].find(c.said)) << said[0];
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFile(Today(), c.text);
    rec.DebugLines();
    setting.operation.load_log_day_onboot = 1;
    Operation_Init();  // as at start
    setting.operation.load_log_day_onboot = 0;
    check(c, DayLog_t{fet_list(), 0, (size_t)get_fet_len(), 0}, rec.DebugLines(), "start-up");
    open_log_for_viewer(Today().c_str());
    check(c, g_viewer_log, rec.DebugLines(), "viewer");
    EXPECT_EQ(c.first.number - 1, g_viewer_log.leftOut);
    close_log_for_viewer();

    EXPECT_EQ(0, dev->WriteEventLog(-1, -1, 0, Result(), 1));
    FetItem_t item{};
    EXPECT_TRUE(fet_get_item((int)c.kept, &item));
    EXPECT_EQ(c.last.number + 1, (uint32_t)item.number);
  }
}

// The log viewer on today's file shows exactly the rows reading the file
// gives, those of earlier sessions and tools among them, and keeps showing
// them as they were when it opened while results are added. It shows them
// from the history, without a copy, when the history holds them as the file
// does; other days come from their files.
TEST_F(FasteningLogTest, ViewerShowsTheRowsOfItsFile) {
  auto write = [&](int n, const std::u16string& barcode = u"") {
    for (int i = 0; i < n; i++) EXPECT_EQ(0, dev->WriteEventLog(-1, -1, i % 4, Result(barcode), 1));
  };
  auto start = [](bool readToday) {  // as at the program's start
    setting.operation.load_log_day_onboot = readToday;
    Operation_Init();
    setting.operation.load_log_day_onboot = 0;
  };
  auto refused = [&] {  // a row the full disk refused: a history item that is not in the file
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit old, small;
    getrlimit(RLIMIT_FSIZE, &old);
    small = old;
    small.rlim_cur = test::ReadFile(Today()).size() + 20;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    EXPECT_EQ(-1, dev->WriteEventLog(-1, -1, 0, Result(u"lost"), 1));
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &old));
  };
  const std::string otherDay = "files/log/2020/02/29/20200229.csv";
  std::string past = LOG_CSV_HEADER;
  for (uint32_t n = 1; n <= LOG_DAY_ROWS + 5; n++) past += "2024-01-02 03:04:05,,,,t" + std::to_string(n) + ",1,2\n";

  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string path;
    size_t rows;
    uint32_t leftOut;
    bool shared;
  };
  const Case cases[] = {
      {"history read at start, results added since", [&] { write(3), start(true), write(2); }, Today(), 5, 0, true},
      {"results of this session only", [&] { write(4); }, Today(), 4, 0, true},
      {"history not read at start", [&] { write(3), start(false), write(2); }, Today(), 5, 0, false},
      {"history cleared since", [&] { write(3), start(true), clear_fet(), write(1); }, Today(), 4, 0, false},
      {"a barcode with a line break", [&] { write(2), write(1, u"A\nB"), write(1); }, Today(), 4, 0, false},
      {"a row the disk refused", [&] { write(2), refused(), write(1); }, Today(), 3, 0, false},
      {"more rows than are kept, read at start",
       [&] { test::WriteFile(Today(), past), start(true), write(1); }, Today(), LOG_DAY_ROWS, 6, true},
      {"another day", [&] { write(1), test::WriteFile(otherDay, past.substr(0, past.find("2024-01-02 03:04:05,,,,t3,"))); }, otherDay, 2, 0,
       false},
      {"no file", [] {}, Today(), 0, 0, false},
  };
  g_mkdir_with_parents("files/log/2020/02/29", 0777);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_unlink(Today().c_str());
    start(false);
    c.prepare();
    if (HasFatalFailure()) return;
    const DayLog_t file = read_day_log(c.path.c_str());  // the file's rows, read into a list of their own
    open_log_for_viewer(c.path.c_str());
    EXPECT_EQ(c.shared, g_viewer_log.list == fet_list());
    ASSERT_EQ(c.rows, file.count);
    EXPECT_EQ(c.leftOut, file.leftOut);
    for (int step = 0; step < 2; step++) {
      ASSERT_EQ(file.count, g_viewer_log.count);
      EXPECT_EQ(file.leftOut, g_viewer_log.leftOut);
      FetItem_t shown, read;
      for (size_t i = 0; i < file.count; i++) {
        ASSERT_TRUE(g_viewer_log.Get(i, &shown)) << i;
        ASSERT_TRUE(file.Get(i, &read)) << i;
        ASSERT_EQ(0, memcmp(&read, &shown, sizeof read)) << "row " << i << " of " << file.count;
      }
      write(1);  // a result while the viewer is open
    }
    close_log_for_viewer();
  }
}

// Something other than a regular file where the day's file should be: the
// row is refused ("Logging failed" on the screens), the history item is not
// marked logged, and what is there is left as it was; a link is not followed.
TEST_F(FasteningLogTest, DayFileThatIsNoRegularFileIsRefused) {
  const std::string outside = tmp.path() + "/outside.csv";
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* outsideHolds;  // null: no file outside
  };
  const Case cases[] = {
      {"folder", [] { ASSERT_EQ(0, g_mkdir(Today().c_str(), 0755)); }, nullptr},
      {"FIFO", [] { ASSERT_EQ(0, mkfifo(Today().c_str(), 0600)); }, nullptr},
      {"link to a log outside",
       [&] {
         test::WriteFile(outside, LOG_CSV_HEADER);
         ASSERT_EQ(0, symlink(outside.c_str(), Today().c_str()));
       },
       LOG_CSV_HEADER},
      {"link to an empty file outside",
       [&] {
         test::WriteFile(outside, "");
         ASSERT_EQ(0, symlink(outside.c_str(), Today().c_str()));
       },
       ""},
      {"link to nothing", [&] { ASSERT_EQ(0, symlink(outside.c_str(), Today().c_str())); }, nullptr},
  };
  g_mkdir_with_parents(Today().substr(0, Today().rfind('/')).c_str(), 0777);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_fet();
    g_unlink(outside.c_str());
    c.make();
    struct stat before, after;
    ASSERT_EQ(0, lstat(Today().c_str(), &before));
    EXPECT_EQ(-1, dev->WriteEventLog(-1, -1, 0, Result(u"x"), 1));
    ASSERT_EQ(0, lstat(Today().c_str(), &after));
    EXPECT_EQ(before.st_mode, after.st_mode);
    EXPECT_EQ(before.st_ino, after.st_ino);
    if (c.outsideHolds)
      EXPECT_EQ(c.outsideHolds, test::ReadFile(outside));
    else
      EXPECT_FALSE(g_file_test(outside.c_str(), G_FILE_TEST_EXISTS));
    EXPECT_FALSE(g_file_test((Today() + ".new").c_str(), G_FILE_TEST_EXISTS));
    FetItem_t item;
    ASSERT_TRUE(fet_get_item(0, &item));
    EXPECT_STREQ("", item.time);
    g_remove(Today().c_str());
  }
}

TEST_F(FasteningLogTest, FolderThatCannotBeMade) {
  std::string root = test::UseTestRoot(tmp.path());
  test::WriteFile(root + "/media", "a file, not a folder");
  setting.log.path = 1;
  EXPECT_EQ(-1, dev->WriteEventLog(-1, -1, 0, Result(u"x"), 1));
  ASSERT_EQ(1, dev->GetFetLen());
  FetItem_t item;
  ASSERT_TRUE(fet_get_item(0, &item));
  EXPECT_STREQ("", item.time);
  EXPECT_STREQ("", item.tool_name);
  EXPECT_EQ(1234, (int)item.values[FET_TTORQUE]);
}

TEST_F(FasteningLogTest, MicroSdFolder) {
  std::string root = test::UseTestRoot(tmp.path());
  setting.log.path = 1;
  ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 0, Result(), 1));
  std::string name = Today().substr(strlen("files/log"));
  EXPECT_TRUE(g_file_test((root + "/media/mmcblk1p1" + name).c_str(), G_FILE_TEST_EXISTS));
}

TEST_F(FasteningLogTest, DiskFullLeavesEarlierRowsWhole) {
  ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 0, Result(), 1));
  std::string before = test::ReadFile(Today());
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit old, small;
  getrlimit(RLIMIT_FSIZE, &old);
  small = old;
  small.rlim_cur = before.size() + 20;  // room for part of a row only
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  EXPECT_EQ(-1, dev->WriteEventLog(-1, -1, 0, Result(u"lost"), 1));
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &old));
  EXPECT_TRUE(before == test::ReadFile(Today()));
  FetItem_t item;
  ASSERT_TRUE(fet_get_item(1, &item));
  EXPECT_STREQ("", item.barcode);
  EXPECT_STREQ("", item.time);
  ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 0, Result(u"next"), 1));
  auto lines = Lines(test::ReadFile(Today()));
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ(18u, csv_split_line(lines[2].c_str()).size());
}

// The disk under the log starts failing after a row: the next row's write
// goes into the page cache, but it does not reach the disk, so it is not
// written. The row reported written is on the disk.
TEST_F(FasteningLogTest, ARowThatDoesNotReachTheDiskIsNotWritten) {
  test::Ext4Disk disk("files/log", true);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 0, Result(u"kept"), 1));
  ASSERT_TRUE(disk.Fill());
  EXPECT_EQ(-1, dev->WriteEventLog(-1, -1, 0, Result(u"lost"), 1));
  FetItem_t item;
  ASSERT_TRUE(fet_get_item(1, &item));
  EXPECT_STREQ("", item.time);  // kept as a result that was not logged
  auto inFile = Lines(test::ReadFile(Today()));
  auto onDisk = Lines(disk.OnTheDisk(Today().substr(std::string("files/log").size())));
  ASSERT_GE(inFile.size(), 2u);
  ASSERT_EQ(2u, onDisk.size());
  EXPECT_EQ(inFile[0], onDisk[0]);
  EXPECT_EQ(inFile[1], onDisk[1]);
}

// A frame as the event connection leaves it in the receive buffer.
std::vector<uint8_t> Frame(bool extended, const std::string& barcode) {
  int regs = extended ? 18 : 14;
  std::vector<uint8_t> f(9 + 2 * regs, 0);
  for (int i = 0; i < regs; i++) {
    uint16_t v = (uint16_t)(1000 + i);
    f[9 + 2 * i] = (uint8_t)(v >> 8);
    f[10 + 2 * i] = (uint8_t)v;
  }
  for (char c : barcode) f.push_back((uint8_t)c);
  f.push_back(0);
  return f;
}

TEST_F(FasteningLogTest, ResultFromTheReceiveBuffer) {
  Tools::frame = Frame(true, "ABCD");
  auto r = dev->GetFastenEventData(1);
  EXPECT_EQ(1000, r->Word0);
  EXPECT_EQ(1001, r->Ftime);
  EXPECT_EQ(1003, r->Ttorque);
  EXPECT_EQ(1012, r->ResultStatus);
  EXPECT_EQ(1013, r->Snug);
  EXPECT_EQ(1017, r->Compensation);
  EXPECT_TRUE(r->Barcode == u"ABCD");

  Tools::frame = Frame(false, "");
  r = dev->GetFastenEventData(0);
  EXPECT_EQ(1013, r->Snug);
  EXPECT_EQ(0, r->Seating);
  EXPECT_EQ(0, r->Compensation);
  EXPECT_TRUE(r->Barcode.empty());

  Tools::frame = Frame(false, "");  // a basic frame from an extended tool is too short
  r = dev->GetFastenEventData(1);
  EXPECT_EQ(0, r->Ftime);
  r = dev->GetFastenEventData(9);
  EXPECT_EQ(0, r->Ftime);
}

}  // namespace

TEST_F(FasteningLogTest, ResultsOfOneToolWaitingTogetherAreEachReadByTheirOwnEvent) {
  std::vector<int> read;
  auto h = Core::New<Core::SystemEventHandler>();
  h->OnEvent = Core::Slot::Function([&](Core::Object*) {
    read.push_back(dev->GetFastenEventData(1)->Ftime);
    read.push_back(dev->GetFastenEventData(1)->Ftime);  // a second read within the event: the same result
  });
  h->SetEvent(dev->FastenEvent);
  auto a = Frame(true, ""), b = Frame(true, "B7");
  b[11] = 0x07, b[12] = 0xd0;  // fastening time 2000
  dev->TriggerFastenFrame(1, static_cast<uint8_t*>(g_memdup2(a.data(), a.size())), (uint32_t)a.size());
  dev->TriggerFastenFrame(1, static_cast<uint8_t*>(g_memdup2(b.data(), b.size())), (uint32_t)b.size());
  Tools::frame = Frame(true, "");  // the receive buffer holds another frame by now
  Tools::frame[11] = 0x0b, Tools::frame[12] = 0xb8;
  Core::ProcessSignals();
  EXPECT_EQ((std::vector<int>{1001, 1001, 2000, 2000}), read);
  EXPECT_TRUE(dev->GetFastenEventData(1)->Barcode == u"B7");
}
