// One working folder handed from the current program to the earlier one and
// back, both run as programs of their own: the registered tools, jobs,
// barcode tables, the day's log and the settings file (with keys only the
// current edition knows) come back byte for byte, and a row the earlier
// edition adds to the day's log reads back in the current one.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>

#include "gui/application/device.hpp"
#include "native/barcode.h"
#include "native/job.h"
#include "native/operation.h"
#include "native/setting.h"
#include "native/tools.h"
#include "sim/toolsim/toolsim.hpp"
#include "tests/ed1/working_folder.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/support.hpp"

namespace {

using namespace handoff;
using Changes = std::map<std::string, std::string>;

// Settings of both editions, among them the current edition's emergency lock
// input and its proxy keys, which the earlier edition has no use for.
const char* const kSettings =
    "operation mode = with job\n"
    "input.1 = job select 2\n"
    "input.5 = emergency lock\n"
    "input.6 = tool alarm reset\n"
    "proxy enable = true\n"
    "proxy port = 1502\n"
    "tool name = true\n"
    "seating = true\n"
    "load log day onboot = true\n"
    "ssid = line 7 cell\n"
    "login password = 4321\n";

std::string Record(const std::string& name) {
  std::string r(REGTOOL_RECORD_SIZE, '\0');
  r.replace(0, name.size(), name);
  r[78] = 2;
  return r;
}

struct Tools {
  static std::vector<uint8_t> frame;
  static int RecvFrame(int32_t tdx, uint8_t* buf, size_t size, uint8_t* t, uint16_t* f) {
    if (tdx != 1) return -1;
    *t = 2;
    *f = 1000;
    if (!buf) return 0;
    size_t n = std::min(size, frame.size());
    memcpy(buf, frame.data(), n);
    return (int)n;
  }
  static char* ToolName(int32_t) {
    static char name[] = "KWVE2";
    return name;
  }
  static char* CurrCode() {
    static char code[] = "";
    return code;
  }
};
std::vector<uint8_t> Tools::frame;

TEST(Ed1Handoff, WorkingFolderGoesToTheEarlierProgramAndBackUnchanged) {
  test::TempDir dir;
  for (const char* d : {"files/job", "files/setting", "files/log", "files/tools/LNVRW1", "files/tools/KWVE2"})
    g_mkdir_with_parents(d, 0755);
  test::WriteFile(SETTING_FILE, kSettings);
  test::WriteFile(REGTOOL_FILE, Record("LNVRW1") + Record("KWVE2"));
  // A job of two steps, its barcode, and a preset barcode of the first tool.
  load_job();
  ASSERT_EQ(0, job_new("Door"));
  ASSERT_EQ(0, job_load(0));
  ASSERT_EQ(0, step_new(0));
  ASSERT_EQ(0, step_new(1));
  ASSERT_EQ(0, job_save(0));
  job_free();
  Barcode_Load();
  ASSERT_EQ(0, Barcode_Append(8, "DOOR-0001", 0, 0, 0, "Door", nullptr));
  ASSERT_EQ(0, Barcode_Save(8));
  GArray* presets = Barcode_NewList();
  BarcodeEntry_t e{};
  g_strlcpy(e.code, "SCREW-M4", sizeof e.code);
  e.preset = 3;
  g_array_append_val(presets, e);
  ASSERT_EQ(0, Barcode_WriteFile(presets, TOOLS_FOLDER "/LNVRW1/barcode.kj", 1));
  g_array_free(presets, TRUE);
  // The day's log as the current edition begins it: an extended row.
  uint16_t values[FET_VALUE_COUNT] = {850, 1, 1200, 1210, 600, 1, 2, 90, 1, 0, 1, 1, 7, 1300, 1400, 1500, 1600};
  GString* text = g_string_new(LOG_CSV_HEADER);
  fet_format_row(text, "2026-01-02 03:04:05", "Door", "", "", "LNVRW1", values, true);
  std::string log = progrun::TodaysLog();
  g_mkdir_with_parents(log.substr(0, log.rfind('/')).c_str(), 0755);
  test::WriteFile(log, std::string(text->str, text->len));
  g_string_free(text, TRUE);

  ASSERT_NO_FATAL_FAILURE(RunProgram(QTDAPP_BIN));
  Files current = Snapshot();
  ASSERT_NE(current[SETTING_FILE].find("emergency lock"), std::string::npos);
  ASSERT_NE(current[SETTING_FILE].find("proxy port"), std::string::npos);
  for (const char* f : {"./files/job/Door.job", "./files/barcode.lumo", "./files/tools/LNVRW1/barcode.kj"})
    ASSERT_TRUE(current.count(f)) << f;
  ASSERT_EQ(1u, progrun::TodaysLogRows().size());

  ASSERT_NO_FATAL_FAILURE(RunProgram(QTDAPP_ED1_BIN));
  Files earlier = Snapshot();
  EXPECT_EQ(Changes{}, Changed(current, earlier)) << "the earlier program changed nothing";

  // A result the earlier edition logs, as its device class writes it.
  setting = dft_setting;
  auto dev = Core::New<Application::DeviceClass>();
  dev->nativeTools.recvFrame = Tools::RecvFrame;
  dev->nativeTools.toolName = Tools::ToolName;
  dev->nativeTools.currCode = Tools::CurrCode;
  toolsim::ToolSpec tool;
  tool.model = 2;
  tool.profile = toolsim::Profile::Earlier;
  toolsim::Sim sim;
  sim.Add(tool);
  toolsim::Result made;
  made.status = 2;
  made.error = 17;
  made.screw = 2;
  made.target = 1200;
  made.converted = 1530;
  Tools::frame = sim.ResultFrame(1, made);
  ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 1, dev->GetFastenEventData(1), 0));
  dev.reset();
  Core::ResetRuntime();
  Files withRow = Snapshot();
  ASSERT_EQ((Changes{{log, "changed"}}), Changed(earlier, withRow));
  ASSERT_EQ(earlier[log], withRow[log].substr(0, earlier[log].size())) << "the row is appended";

  ASSERT_NO_FATAL_FAILURE(RunProgram(QTDAPP_BIN));
  EXPECT_EQ(Changes{}, Changed(withRow, Snapshot())) << "back in the current program, nothing changed";

  // The current edition reads both rows: its own extended one and the
  // earlier edition's plain one.
  DayLog_t day = read_day_log(log.c_str());
  ASSERT_EQ(2u, day.count);
  FetItem_t first{}, second{};
  ASSERT_TRUE(day.Get(0, &first));
  ASSERT_TRUE(day.Get(1, &second));
  EXPECT_EQ(4, first.kind);
  EXPECT_STREQ("LNVRW1", first.tool_name);
  EXPECT_STREQ("Door", first.job_name);
  EXPECT_EQ(1600, first.values[16]);
  EXPECT_EQ(0, second.kind);
  EXPECT_STREQ("KWVE2", second.tool_name);
  EXPECT_STREQ("", second.job_name);
  EXPECT_EQ(1530, second.values[3]);  // converted torque
  EXPECT_EQ(2, second.values[8]);     // screw
  EXPECT_EQ(17, second.values[9]);    // error
  EXPECT_EQ(2, second.values[11]);    // status
}

}  // namespace
