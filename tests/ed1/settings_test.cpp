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

// A key written more than once: the field holds the value it took, and a save
// writes that key once, with that value; a key this edition lacks goes back
// with its last value that is not empty. The file as read is kept aside.
TEST_F(Ed1Settings, AKeyWrittenTwiceIsSavedOnceWithTheValueInUse) {
  struct Case {
    const char* lines;
    const char* key;
    std::function<bool()> inUse;
    const char* saved;
  } cases[] = {
      {"ssid = shopnet\nssid = \n", "ssid", [] { return std::string(setting.network.ssid) == "shopnet"; },
       "shopnet"},
      {"ssid = \nssid = shopnet\n", "ssid", [] { return std::string(setting.network.ssid) == "shopnet"; },
       "shopnet"},
      {"operation mode = without job\noperation mode = bogus\n", "operation mode",
       [] { return setting.operation.opmode == 1; }, "without job"},
      {"input.5 = skip\ninput.5 = emergency lock\n", "input.5",
       [] { return setting.io.input[4] == SYS_IN_SKIP; }, "skip"},
      // Neither line taken: the function this edition lacks goes back.
      {"input.5 = emergency lock\ninput.5 = \n", "input.5", [] { return setting.io.input[4] == 0; },
       "emergency lock"},
      {"proxy port = 1502\nproxy port = \n", "proxy port", [] { return true; }, "1502"},
      {"ok = chime.wav\nok = bell.wav\n", "ok", [] { return true; }, "bell.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    g_remove(SETTING_FILE ".damaged");
    setting = dft_setting;
    WriteSettings(c.lines);
    ASSERT_EQ(0, load_setting_plain_text());
    EXPECT_TRUE(c.inUse());
    EXPECT_EQ(test::ReadFile(SETTING_FILE ".damaged"), test::ReadFile(SETTING_FILE));
    ASSERT_EQ(0, save_setting());
    EXPECT_EQ(std::vector<std::string>{c.saved}, ValuesOf(File(), c.key));
    // After a restart, and through the current edition, the same.
    setting = dft_setting;
    ASSERT_EQ(0, load_setting());
    EXPECT_TRUE(c.inUse());
    ThroughCurrent();
    EXPECT_EQ(std::vector<std::string>{c.saved}, ValuesOf(File(), c.key));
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

// A legacy file found beside a settings file of the current edition replaces
// what the old record holds; the rest (keys and functions this edition lacks,
// the service password, the barcode interface) stays as that file had it.
// A brightness level the tables lack is applied and stored as 100.
TEST_F(Ed1Settings, LegacyFileBesideACurrentEditionsFileKeepsWhatItLacks) {
  struct Case {
    const char* what;
    uint32_t legacyInput5;
    const char* input5;  // as the current edition then reads it
    bool logged;
  } cases[] = {
      {"the old record's input left off", 0, "emergency lock", false},
      {"the old record's input set", SYS_IN_SKIP, "skip", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings(std::string(kCurrentValues) + "barcode interfae = remote\nssid = shopnet\n");
    ThroughCurrent();
    test::WriteFile(SETTING_LEGACY_FILE, Legacy({
                                             {0, U32(1)},                // operation mode: without job
                                             {220 + 4 * 4, U32(c.legacyInput5)},
                                             {460, std::string("oldnet")},  // ssid
                                             {1136, U32(7)},             // brightness: no such level
                                         }));
    testing::internal::CaptureStdout();
    ASSERT_EQ(0, load_setting());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(g_file_test(SETTING_LEGACY_FILE, G_FILE_TEST_EXISTS));
    EXPECT_EQ(1u, setting.operation.opmode);
    EXPECT_STREQ("oldnet", setting.network.ssid);
    EXPECT_EQ(c.legacyInput5, setting.io.input[4]);
    EXPECT_EQ(1u, setting.operation.barcode_if);
    EXPECT_TRUE(setting_check_password(setting.service_password, "svc-pass-7"));
    EXPECT_EQ(Backlight(), "100\n");
    EXPECT_EQ(3u, setting.system.brightness);
    EXPECT_EQ(std::vector<std::string>{"100"}, ValuesOf(File(), "brightness"));
    EXPECT_EQ(c.logged, out.find("\"input.5\" of " SETTING_FILE " replaced") != std::string::npos) << out;

    ThroughCurrent();
    std::string file = File();
    EXPECT_EQ(std::vector<std::string>{c.input5}, ValuesOf(file, "input.5"));
    EXPECT_EQ(std::vector<std::string>{"1502"}, ValuesOf(file, "proxy port"));
    EXPECT_EQ(std::vector<std::string>{"true"}, ValuesOf(file, "proxy enable"));
    EXPECT_EQ(std::vector<std::string>{"click.wav"}, ValuesOf(file, "tap"));
    EXPECT_EQ(std::vector<std::string>{"true"}, ValuesOf(file, "param on operation"));
    EXPECT_EQ(std::vector<std::string>{"oldnet"}, ValuesOf(file, "ssid"));
    EXPECT_EQ(std::vector<std::string>{"remote"}, ValuesOf(file, "barcode interfae"));
  }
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
