/*
 * Tests the native debug log: its switches, its lines to stdout and to the gui, board errors, the
 * save file and the hex dump. Debug_Init clears every switch. Debug_WriteLog and LOG_TRACE print
 * at once and also queue a line that reaches the recording device only when EwDriver_ProcessData
 * runs. LOG_BOARD_ERR depends on the board-absent flag and QTD_VERBOSE. Debug_WriteFile_ForSave
 * writes to a file only between Debug_OpenFile_ForSave and Debug_CloseFile_ForSave. Stdout is
 * captured around each call whose printing is compared.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "native/debug.h"
#include "native/ew_driver.h"
#include "tests/support/support.hpp"

namespace {

class DebugLog : public ::testing::Test {
 protected:
  // Re-initialising first keeps switches set by an earlier test from leaking in; the recording
  // device then receives the gui's share of each line.
  void SetUp() override {
    Debug_Init();
    test::UseDevice(&dev);
  }
  test::RecordingDevice dev;
};

TEST_F(DebugLog, AllSwitchesStartOff) {
  // Turns on a switch before re-initialising, so the loop shows Debug_Init clears it and does not
  // merely start at zero.
  Debug_GetFlag()[3] = 1;
  Debug_Init();
  for (int i = 0; i < DBG_FLAG_COUNT; i++) EXPECT_EQ(Debug_GetFlag()[i], 0u) << i;
}

TEST_F(DebugLog, ShownLineGoesToStdoutWithGreenTagAndToTheGui) {
  testing::internal::CaptureStdout();
  Debug_WriteLog(1, "%s.%d : fd is null", "Func", 12);
  std::string out = testing::internal::GetCapturedStdout();
  // ESC[32m turns the tag green and ESC[39m restores the default colour; the formatted text and a
  // newline follow.
  EXPECT_EQ(out, "\033[32m[VKR]\033[39m Func.12 : fd is null\n");
  // The gui line is only delivered when the driver's queue is processed, so dev.calls is checked
  // after this.
  EwDriver_ProcessData();
  EXPECT_EQ(dev.calls, std::vector<std::string>{"debug Func.12 : fd is null"});
}

TEST_F(DebugLog, LineWithSwitchOffIsDropped) {
  testing::internal::CaptureStdout();
  LOG_TRACE(DBG_MODBUS, "trace %d", 1);
  Debug_WriteLog(0, "dropped");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "");
  EwDriver_ProcessData();
  EXPECT_TRUE(dev.calls.empty());

  // With the DBG_MODBUS switch on, the same trace now prints.
  Debug_GetFlag()[DBG_MODBUS] = 1;
  testing::internal::CaptureStdout();
  LOG_TRACE(DBG_MODBUS, "trace %d", 2);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("trace 2"), std::string::npos);
}

// Missing board devices are quiet off the board unless QTD_VERBOSE asks.
TEST_F(DebugLog, BoardErrorsAreQuietOffTheBoardUnlessVerbose) {
  struct Case {
    bool absent;
    const char* verbose;
    bool shown;
  } cases[] = {{false, nullptr, true}, {true, nullptr, false}, {true, "1", true}, {true, "0", false}};
  for (const Case& c : cases) {
    if (c.verbose) setenv("QTD_VERBOSE", c.verbose, 1);
    else unsetenv("QTD_VERBOSE");
    Debug_SetBoardAbsent(c.absent);
    testing::internal::CaptureStdout();
    LOG_BOARD_ERR("%s open fail", "gpio106/value");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.shown, out.find("gpio106/value open fail") != std::string::npos) << c.absent << " " << (c.verbose ? c.verbose : "unset");
    // Drains this round's queued gui line before the next case.
    EwDriver_ProcessData();
  }
  // Restores the environment and the board flag so later tests start from the defaults.
  unsetenv("QTD_VERBOSE");
  Debug_SetBoardAbsent(false);
}

TEST_F(DebugLog, CaptureFileWritesOnlyWhileOpen) {
  test::TempDir dir;
  // The save file is created in ./files under the temporary folder, so the folder must exist
  // before opening.
  mkdir("files", 0755);
  testing::internal::CaptureStdout();
  Debug_WriteFile_ForSave("before");
  ASSERT_EQ(Debug_OpenFile_ForSave(), 0);
  Debug_WriteFile_ForSave("one");
  // A null line is reported as "log is null" and adds nothing to the file, which ends up holding
  // only "one" and "two".
  Debug_WriteFile_ForSave(nullptr);
  Debug_WriteFile_ForSave("two");
  Debug_CloseFile_ForSave();
  Debug_WriteFile_ForSave("after");
  std::string out = testing::internal::GetCapturedStdout();
  size_t first = out.find("fd is null");
  ASSERT_NE(first, std::string::npos);
  // "before" and "after" both fall outside open and close, so each is reported on its own.
  EXPECT_NE(out.find("fd is null", first + 1), std::string::npos) << "both writes without a file are reported";
  EXPECT_NE(out.find("log is null"), std::string::npos);

  GDir* d = g_dir_open("files", 0, nullptr);
  std::string name;
  while (const char* n = g_dir_read_name(d)) name = n;
  g_dir_close(d);
  ASSERT_TRUE(g_str_has_prefix(name.c_str(), "dlog_") && g_str_has_suffix(name.c_str(), ".dbg")) << name;
  // Only the length of the generated name is compared, using an example name of the same shape,
  // since its digits change from run to run.
  EXPECT_EQ(name.size(), strlen("dlog_20261214_081900.dbg"));
  EXPECT_EQ(test::ReadFile("files/" + name), "one\ntwo\n");
}

TEST_F(DebugLog, OpenFailsWithoutTheFolder) {
  test::TempDir dir;  // no ./files
  testing::internal::CaptureStdout();
  EXPECT_EQ(Debug_OpenFile_ForSave(), -1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Debug_OpenFile_ForSave"), std::string::npos);
}

TEST_F(DebugLog, HexDumpRowsAndPadding) {
  const unsigned char bytes[18] = {'A', 'B', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, '~', 'z', 0x7F};
  testing::internal::CaptureStdout();
  // Sixteen bytes per row: a four-digit hex offset, each byte as two hex digits and a space, four
  // spaces, then the bytes as text with non-printables shown as '.', ending in \r\n. A short last
  // row is padded by three spaces per missing byte; 18 bytes give one full row and a 2-byte row
  // padded by 14 * 3 spaces.
  Debug_HexDump(bytes, 18, "t");
  std::string out = testing::internal::GetCapturedStdout();
  std::string want =
      "Hex Dump : t (18 bytes) \n"
      "0000 41 42 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 7e     AB.............~\r\n"
      "0010 7a 7f " + std::string(14 * 3, ' ') + "    z.\r\n";
  EXPECT_EQ(out, want);
}

}  // namespace
