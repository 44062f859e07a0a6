// The earlier edition's settings: its key table on the settings file it
// shares with the current edition (a file passed between the two loses
// nothing), and its older fixed-layout settings file.
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "native/debug.h"
#include "native/setting.h"
#include "tests/support/settings.hpp"
#include "tests/support/support.hpp"

namespace {

class Ed1Settings : public test::SettingsTest {
 protected:
  // The settings start-up and a save of the current edition in this folder.
  void ThroughCurrent() {
    gchar* argv[] = {(gchar*)SETTINGS_PASS_BIN, (gchar*)tmp.path().c_str(), nullptr};
    gint status = -1;
    ASSERT_TRUE(g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr, &status,
                             nullptr));
    ASSERT_TRUE(g_spawn_check_wait_status(status, nullptr));
  }
  std::string File() { return test::ReadFile(SETTING_FILE); }
};

// A line of the settings file as the writer makes it.
std::string Line(const std::string& key, const std::string& value) {
  char buf[256];
  snprintf(buf, sizeof buf, "%-30s= %s\n", key.c_str(), value.c_str());
  return buf;
}

// text with the line of key holding value instead.
std::string WithLine(std::string text, const std::string& key, const std::string& value) {
  std::string start = Line(key, "");
  start.pop_back();
  size_t at = text.find("\n" + start);
  if (at == std::string::npos) return text + "(no line " + key + ")";
  size_t end = text.find('\n', at + 1);
  return text.replace(at + 1, end - at, Line(key, value));
}

// Values of the current edition, several of which this edition has no key or
// no value name for, as the current edition is given them.
const char* const kCurrentValues =
    "input.5 = emergency lock\n"
    "input.6 = tool alarm reset\n"
    "ok = chime.wav\n"
    "tap = click.wav\n"
    "proxy enable = true\n"
    "proxy port = 1502\n"
    "job name = true\n"
    "seating = true\n"
    "compensation = true\n"
    "param on operation = true\n"
    "load log day onboot = false\n"
    "barcode scan job running = abort and load new\n"
    "barcode = false\n"
    "login password = 4321\n"
    "service password = svc-pass-7\n";

struct RoundTrip {
  const char* name;
  std::function<void()> operatorChange;  // what the operator changes in this edition
  std::vector<std::pair<std::string, std::string>> changedLines;
};

void PrintTo(const RoundTrip& r, std::ostream* os) { *os << r.name; }

class Ed1SettingsRoundTrip : public Ed1Settings, public ::testing::WithParamInterface<RoundTrip> {};

// current edition -> this one -> current edition: the same file, but for what
// the operator changed here.
TEST_P(Ed1SettingsRoundTrip, CurrentEditionsFileLosesNothingHere) {
  WriteSettings(kCurrentValues);
  ThroughCurrent();
  std::string before = File();
  ASSERT_NE(before.find(Line("input.5", "emergency lock")), std::string::npos);

  ASSERT_EQ(0, load_setting());
  EXPECT_EQ(setting.io.input[4], 0u);   // no such function here: disable
  EXPECT_EQ(setting.io.input[5], 15u);  // alarm reset
  EXPECT_EQ(setting.log.barcode, 0u);
  EXPECT_TRUE(setting_check_password(setting.system.login_password, "4321"));
  EXPECT_TRUE(setting_check_password(setting.service_password, "svc-pass-7"));
  if (GetParam().operatorChange) GetParam().operatorChange();
  ASSERT_EQ(0, save_setting());

  ThroughCurrent();
  std::string want = before;
  for (auto& [key, value] : GetParam().changedLines) want = WithLine(want, key, value);
  EXPECT_EQ(File(), want);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Ed1SettingsRoundTrip,
    ::testing::Values(RoundTrip{"Nothing", nullptr, {}},
                      RoundTrip{"EmergencyLockInput", [] { setting.io.input[4] = SYS_IN_SKIP; }, {{"input.5", "skip"}}},
                      RoundTrip{"SharedKeys",
                                [] {
                                  setting.log.tool_name = 0;
                                  setting_set_text(setting.network.ssid, sizeof setting.network.ssid, "line 2");
                                },
                                {{"tool name", "false"}, {"ssid", "line 2"}}}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// this edition -> current edition -> this one: the same record.
TEST_F(Ed1Settings, OwnFileReadsTheSameAfterTheCurrentEdition) {
  ASSERT_EQ(0, load_setting());
  setting.io.input[2] = 15;
  setting.io.input[3] = SYS_IN_SKIP;
  setting.log.a1 = 1;
  setting.network.ip = 0x0A000002;
  setting_set_text(setting.operation.bst_tool_name, sizeof setting.operation.bst_tool_name, "tray tool");
  ASSERT_EQ(0, setting_set_password(setting.system.login_password, sizeof setting.system.login_password, "2468"));
  ASSERT_EQ(0, save_setting());
  Setting_t before = setting;
  // Alarm reset is written as the current edition names it, so that it keeps
  // its meaning there.
  EXPECT_NE(File().find(Line("input.3", "tool alarm reset")), std::string::npos);

  ThroughCurrent();
  EXPECT_NE(File().find(Line("input.3", "tool alarm reset")), std::string::npos);
  ASSERT_EQ(0, load_setting());
  EXPECT_EQ(0, memcmp(&before, &setting, sizeof setting));
}

TEST_F(Ed1Settings, InputFunctionsAreFoundInTheStoredText) {
  struct Case {
    const char* stored;
    uint32_t function;
  } cases[] = {
      {"alarm reset", 15},     {"tool alarm reset", 15}, {"emergency lock", 0},
      {"previous job", 14},    {"job select 8", 8},      {"nothing known", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteSettings(std::string("input.7 = ") + c.stored + "\n");
    setting = dft_setting;
    ASSERT_EQ(0, load_setting_plain_text());
    EXPECT_EQ(setting.io.input[6], c.function);
  }
}

std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// The older record's image: each field at its offset in that record, less the
// four bytes at 16 the file leaves out.
std::string Legacy(const std::vector<std::pair<uint32_t, std::string>>& fields) {
  std::string file(1140, '\0');
  for (auto& [old, bytes] : fields) file.replace(old < 16 ? old : old - 4, bytes.size(), bytes);
  return file;
}

TEST_F(Ed1Settings, LegacyFileIsConvertedWithItsTextsCut) {
  WriteSettings("operation mode = with job\n");  // not read
  test::WriteFile(SETTING_LEGACY_FILE, Legacy({
                                           {0, U32(1)},                   // operation mode: without job
                                           {12, U32(1)},                  // job selection type: direct
                                           {20, U32(1)},                  // auto start job on boot
                                           {24, std::string(128, 'J')},   // default job name, no end
                                           {184, std::string(33, 'T')},   // bst tool name, no end
                                           {220 + 4 * 15, U32(15)},       // input.16: alarm reset
                                           {284, U32(8)},                 // output.1: alarm
                                           {412 + 4 * 7, U32(1)},         // barcode tool 8
                                           {448, U32(0x0A000001)},        // ip
                                           {460, std::string(128, 'S')},  // ssid, no end
                                           {588, std::string("pass")},    // wifi password
                                           {728, U32(36)},                // manual channel
                                           {736, std::string(128, 'U')},  // ftp username, no end
                                           {864, std::string("ftp")},     // ftp password
                                           {1000, U32(502)},              // bef port
                                           {1004, std::string("7788")},   // login password
                                           {1132, U32(2)},                // language
                                           {1136, U32(1)},                // brightness 50
                                           {1140, U32(0)},                // volume mute
                                       }));
  ASSERT_EQ(0, load_setting());
  EXPECT_FALSE(g_file_test(SETTING_LEGACY_FILE, G_FILE_TEST_EXISTS));

  const Setting_t& s = setting;
  EXPECT_EQ(s.operation.opmode, 1u);
  EXPECT_EQ(s.operation.job_sel_type, 1u);
  EXPECT_EQ(s.operation.barcode_if, dft_setting.operation.barcode_if);
  EXPECT_EQ(s.operation.auto_start_job, 1u);
  EXPECT_EQ(std::string(s.operation.default_job_name), std::string(127, 'J'));
  EXPECT_EQ(s.operation.skip_without_pwd, 0u);
  EXPECT_EQ(std::string(s.operation.bst_tool_name), std::string(32, 'T'));
  EXPECT_EQ(s.io.input[0], 0u);
  EXPECT_EQ(s.io.input[15], 15u);
  EXPECT_EQ(s.io.output[0], 8u);
  EXPECT_EQ(s.log.barcode, 0u);
  EXPECT_EQ(s.barcode.tool[7], 1u);
  EXPECT_EQ(s.network.ip, 0x0A000001u);
  EXPECT_EQ(std::string(s.network.ssid), std::string(127, 'S'));
  EXPECT_STREQ(s.network.wifi_password, "pass");
  EXPECT_EQ(s.network.manual_channel, 36u);
  EXPECT_EQ(std::string(s.share.ftp_username), std::string(127, 'U'));
  EXPECT_EQ(s.share.bef_port, 502u);
  EXPECT_TRUE(setting_check_password(s.system.login_password, "7788"));
  EXPECT_EQ(0, memcmp(s.service_password, dft_setting.service_password, sizeof s.service_password));
  EXPECT_EQ(s.system.language, 2u);
  EXPECT_EQ(Backlight(), "50\n");
  ASSERT_TRUE(amixer->WaitForCalls(1));  // the start sets the volume off its thread
  EXPECT_EQ(amixer->Calls(), std::vector<std::string>{"sset Speaker 0%"});

  // The settings file written in its place holds the same.
  Setting_t converted = setting;
  setting = dft_setting;
  ASSERT_EQ(0, load_setting_plain_text());
  EXPECT_EQ(0, memcmp(&converted, &setting, sizeof setting));
  EXPECT_EQ(File().find("7788"), std::string::npos);
}

// A legacy file of any other size (the current edition's among them) is
// removed unread; the settings file is read.
TEST_F(Ed1Settings, LegacyFileOfAnotherSizeIsDeletedUnread) {
  for (size_t size : {1139u, 1141u, 1696u}) {
    SCOPED_TRACE(size);
    WriteSettings("operation mode = without job\n");
    test::WriteFile(SETTING_LEGACY_FILE, std::string(size, '\1'));
    ASSERT_EQ(0, load_setting());
    EXPECT_FALSE(g_file_test(SETTING_LEGACY_FILE, G_FILE_TEST_EXISTS));
    EXPECT_EQ(setting.operation.opmode, 1u);
    EXPECT_EQ(setting.operation.screw_count_dir, dft_setting.operation.screw_count_dir);
    EXPECT_EQ(setting.system.volume, dft_setting.system.volume);
  }
}

}  // namespace
