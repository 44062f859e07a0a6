#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "native/debug.h"
#include "native/setting.h"
#include "tests/support/settings.hpp"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

namespace {

class SettingTest : public test::SettingsTest {};

// Record equality without the password fields (their hashes are salted).
void ExpectSameButPasswords(const Setting_t& a, const Setting_t& b) {
  Setting_t x = a, y = b;
  memset(x.system.login_password, 0, 128);
  memset(y.system.login_password, 0, 128);
  memset(x.service_password, 0, 128);
  memset(y.service_password, 0, 128);
  EXPECT_EQ(0, memcmp(&x, &y, sizeof x));
}

// The default passwords are built in as hashes: a first start writes them as
// they are, deriving no key, and they still check against their clear texts.
TEST_F(SettingTest, DefaultPasswordsShipHashed) {
  EXPECT_TRUE(setting_password_is_hashed(dft_setting.system.login_password));
  EXPECT_TRUE(setting_password_is_hashed(dft_setting.service_password));
  EXPECT_TRUE(setting_check_password(dft_setting.system.login_password, "1"));
  EXPECT_TRUE(setting_check_password(dft_setting.service_password, "qelmor5172"));
  EXPECT_FALSE(setting_check_password(dft_setting.system.login_password, "2"));
  ASSERT_EQ(0, load_setting());
  EXPECT_STREQ(dft_setting.system.login_password, setting.system.login_password);
  EXPECT_STREQ(dft_setting.service_password, setting.service_password);
}

TEST_F(SettingTest, FirstStartWritesDefaultsThatReadBackTheSame) {
  ASSERT_EQ(0, load_setting());
  for (const char* d : {"files", "files/log", "files/job", "files/setting", "files/image", "files/sound", "xmap"})
    EXPECT_TRUE(g_file_test(d, G_FILE_TEST_IS_DIR)) << d;
  struct stat st;
  ASSERT_EQ(0, stat(SETTING_FILE, &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  ExpectSameButPasswords(dft_setting, setting);

  std::string text = test::ReadFile(SETTING_FILE);
  EXPECT_NE(std::string::npos, text.find("\n" + std::string(56, '#') + "\n#\n# Setting -> Operation\n#\n"));
  EXPECT_NE(std::string::npos, text.find("operation mode                = with job\n"));
  EXPECT_NE(std::string::npos, text.find("manual channel                = -1\n"));
  EXPECT_NE(std::string::npos, text.find("ip                            = 192.168.0.85\n"));
  EXPECT_NE(std::string::npos, text.find("wifi password                 = 70916283\n"));
  // Passwords are never written in the clear, defaults included.
  EXPECT_EQ(std::string::npos, text.find("qelmor5172"));
  EXPECT_NE(std::string::npos, text.find("login password                = $"));
  EXPECT_TRUE(setting_check_password(setting.system.login_password, "1"));
  EXPECT_TRUE(setting_check_password(setting.service_password, "qelmor5172"));
  EXPECT_FALSE(setting_check_password(setting.service_password, "qelmor517"));

  Setting_t saved = setting;
  setting = dft_setting;
  ASSERT_EQ(0, load_setting_plain_text());
  EXPECT_EQ(0, memcmp(&saved, &setting, sizeof saved));
  EXPECT_EQ("100\n", Backlight());
  ASSERT_TRUE(amixer->WaitForCalls(1));
  ASSERT_EQ(1u, amixer->Calls().size());
  EXPECT_EQ("sset Speaker 100%", amixer->Calls()[0]);
  // Today's log folder.
  time_t now = time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  char dir[64];
  snprintf(dir, sizeof dir, "files/log/%04d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  EXPECT_TRUE(g_file_test(dir, G_FILE_TEST_IS_DIR));
}

TEST_F(SettingTest, ReaderRules) {
  struct Case {
    const char* line;
    std::function<uint32_t()> field;
    uint32_t before, after;
  };
  auto op = [] { return setting.operation.opmode; };
  std::vector<Case> cases = {
      {"operation mode = without job", op, 0, 1},
      {"operation mode = xwith jobx", op, 1, 0},          // substring match
      {"operation mode     = without job", op, 0, 1},     // key right-trimmed
      {"operation mode= without job", op, 0, 0},          // no blank before "=": ignored
      {"operation mode = ", op, 1, 1},                    // empty value: unchanged
      {"operation mode = sideways", op, 1, 1},            // no name matches
      {"OPERATION MODE = without job", op, 0, 0},         // keys are exact
      {"input.3 = emergency lock", [] { return setting.io.input[2]; }, 0, 16},
      {"output.16 = system ready = junk", [] { return setting.io.output[15]; }, 0, 7},
      {"auto start job on boot = very true", [] { return setting.operation.auto_start_job; }, 0, 1},
      {"skip without pwd = false  ", [] { return setting.operation.skip_without_pwd; }, 1, 0},
      {"skip without pwd = maybe", [] { return setting.operation.skip_without_pwd; }, 1, 1},
      {"manual channel = -1", [] { return setting.network.manual_channel; }, 6, 0xFFFFFFFFu},
      {"bef port = 5020", [] { return setting.share.bef_port; }, 0, 5020},
      {"ip = 10.1.2.3", [] { return setting.network.ip; }, 0, 0x0A010203u},
      {"ip = 10.1.2", [] { return setting.network.ip; }, 7, 7},
      {"volume = 25", [] { return setting.system.volume; }, 4, 1},
      {"brightness = 100", [] { return setting.system.brightness; }, 0, 3},
  };
  for (auto& c : cases) {
    setting = dft_setting;
    // Put the "before" value into the field through a pointer into the record.
    uint32_t* p = nullptr;
    uint8_t* rec = reinterpret_cast<uint8_t*>(&setting);
    for (size_t off = 0; off + 4 <= sizeof setting; off += 4) {
      uint32_t saved;
      memcpy(&saved, rec + off, 4);
      uint32_t probe = saved ^ 0x5A5A5A5Au;
      memcpy(rec + off, &probe, 4);
      bool hit = c.field() == probe;
      memcpy(rec + off, &saved, 4);
      if (hit) {
        p = reinterpret_cast<uint32_t*>(rec + off);
        break;
      }
    }
    ASSERT_NE(nullptr, p) << c.line;
    *p = c.before;
    WriteSettings(std::string("# comment = x\n\n") + c.line + "\n");
    ASSERT_EQ(0, load_setting_plain_text());
    EXPECT_EQ(c.after, c.field()) << c.line;
  }
}

TEST_F(SettingTest, TextFieldsAreCutToTheirSize) {
  setting = dft_setting;
  WriteSettings("bst tool name = " + std::string(40, 'x') + "\nssid = my net\n");
  ASSERT_EQ(0, load_setting_plain_text());
  EXPECT_EQ(std::string(32, 'x'), setting.operation.bst_tool_name);
  EXPECT_STREQ("my net", setting.network.ssid);
}

TEST_F(SettingTest, BrightnessAndVolumeFromTheFileAreApplied) {
  WriteSettings("brightness = 100\nvolume = 25\n");
  ASSERT_EQ(0, load_setting());
  EXPECT_EQ(3u, setting.system.brightness);
  EXPECT_EQ(1u, setting.system.volume);
  EXPECT_EQ("100\n", Backlight());
  ASSERT_TRUE(amixer->WaitForCalls(1));
  ASSERT_EQ(1u, amixer->Calls().size());
  EXPECT_EQ("sset Speaker 85%", amixer->Calls()[0]);
}

// The start does not wait for the mixer; a change right after it still ends
// with the volume asked last.
TEST_F(SettingTest, VolumeChangedDuringTheStartEndsAsAskedLast) {
  // The start's mixer call is the slow one; each records when it is done.
  test::WriteStandIn(tmp.path(), "amixer",
                     "case \"$3\" in 100%) sleep 0.3 ;; esac; echo \"$3\" >> '" + tmp.path() + "/set.log'");
  ASSERT_EQ(0, load_setting());
  set_volume(0);
  EXPECT_EQ("100%\n0%\n", test::ReadFile(tmp.path() + "/set.log"));
}

// A mixer that fails or is missing is logged, at the start (where nothing
// waits for it) as on a change.
TEST_F(SettingTest, AFailingOrMissingMixerIsLogged) {
  struct Case {
    const char* then;  // the stand-in's ending; null: no amixer at all
    const char* line;
  } cases[] = {{"exit 3", "amixer returned 3"}, {nullptr, "amixer returned -1"}};
  std::string path = getenv("PATH");
  for (auto& c : cases) {
    if (c.then) {
      test::WriteStandIn(tmp.path(), "amixer", c.then);
    } else {
      unlink((tmp.path() + "/bin/amixer").c_str());
      setenv("PATH", (tmp.path() + "/bin").c_str(), 1);  // nor the machine's
    }
    testing::internal::CaptureStdout();
    ASSERT_EQ(0, load_setting());
    set_volume(90);  // after the start's call
    std::string out = testing::internal::GetCapturedStdout();
    setenv("PATH", path.c_str(), 1);
    size_t first = out.find(c.line);
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find(c.line, first + 1), std::string::npos) << "both calls: " << out;
  }
}

TEST_F(SettingTest, LevelTables) {
  EXPECT_EQ(25, setting_brightness_value(0));
  EXPECT_EQ(75, setting_brightness_value(2));
  EXPECT_EQ(100, setting_brightness_value(4));
  EXPECT_EQ(0, setting_volume_percent(0));
  EXPECT_EQ(95, setting_volume_percent(3));
  EXPECT_EQ(100, setting_volume_percent(9));
}

TEST_F(SettingTest, DamagedLinesLoseOnlyThemselves) {
  std::string text = "operation mode = without job\n";
  text += std::string("\x01\x02\xff garbage \x7f", 13) + "\n";
  text += "screw count unit = " + std::string(2000, 'z') + " per job\n";  // too long: dropped whole
  text += "gateway = 300.1.1.1\n";
  text += "job selection type = direct\n";
  text += "screw count direction = down";  // last line without a line feed
  WriteSettings(text);
  setting = dft_setting;
  ASSERT_EQ(0, load_setting_plain_text());
  EXPECT_EQ(1u, setting.operation.opmode);
  EXPECT_EQ(0u, setting.operation.screw_count_unit);
  EXPECT_EQ(dft_setting.network.gateway, setting.network.gateway);
  EXPECT_EQ(1u, setting.operation.job_sel_type);
  EXPECT_EQ(1u, setting.operation.screw_count_dir);
}

// Keys the program does not know, and values of its own keys that it cannot
// take as they stand, go back into the file as they were read (unknown keys
// under the section they were read in), unless the field was changed since.
TEST_F(SettingTest, WhatItCannotTakeIsWrittenBackUnlessChanged) {
  std::string longSsid(200, 's');
  WriteSettings("# Setting -> Log\n"
                "fancy column = true\n"
                "input.4 = panic button\n"
                "input.5 = skip it\n"
                "gateway = 300.1.1.1\n"
                "ssid = " + longSsid + "\n"
                "\n# Cloud\n"
                "cloud url = https://example.invalid/x = y\n");
  ASSERT_EQ(0, load_setting());
  Setting_t read = setting;
  EXPECT_EQ(read.io.input[3], 0u);
  EXPECT_EQ(read.io.input[4], (uint32_t)SYS_IN_SKIP);
  EXPECT_EQ(read.network.gateway, dft_setting.network.gateway);
  EXPECT_EQ(std::string(read.network.ssid), std::string(127, 's'));
  setting.network.gateway = 0x0A000001;  // the operator's change
  ASSERT_EQ(0, save_setting());

  std::string text = test::ReadFile(SETTING_FILE);
  auto line = [](const char* key, const std::string& value) {
    char buf[512];
    snprintf(buf, sizeof buf, "\n%-30s= %s\n", key, value.c_str());
    return std::string(buf);
  };
  size_t fancy = text.find(line("fancy column", "true"));
  EXPECT_LT(text.find(line("compensation", "false")), fancy);
  EXPECT_LT(fancy, text.find("# Setting -> Barcode"));
  EXPECT_NE(text.find(line("input.4", "panic button")), std::string::npos);
  EXPECT_NE(text.find(line("input.5", "skip")), std::string::npos);
  EXPECT_NE(text.find(line("gateway", "10.0.0.1")), std::string::npos);
  EXPECT_NE(text.find(line("ssid", longSsid)), std::string::npos);
  std::string tail = "#\n# Cloud\n#\n" + std::string(56, '#') + "\n" + line("cloud url", "https://example.invalid/x = y");
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

  setting = dft_setting;
  ASSERT_EQ(0, load_setting_plain_text());
  read.network.gateway = 0x0A000001;
  EXPECT_EQ(0, memcmp(&read, &setting, sizeof setting));
}

// A key written more than once: the field holds the value it took, and a save
// writes that key once, with that value; a key the program lacks goes back
// with its last value that is not empty. The file as read is kept aside.
TEST_F(SettingTest, AKeyWrittenTwiceIsSavedOnceWithTheValueInUse) {
  struct Case {
    const char* lines;
    const char* key;
    std::function<bool()> inUse;
    const char* saved;
  } cases[] = {
      {"ssid = shopnet\nssid = \n", "ssid", [] { return std::string(setting.network.ssid) == "shopnet"; },
       "shopnet"},
      {"operation mode = without job\noperation mode = bogus\n", "operation mode",
       [] { return setting.operation.opmode == 1; }, "without job"},
      {"operation mode = bogus\noperation mode = without job\n", "operation mode",
       [] { return setting.operation.opmode == 1; }, "without job"},
      {"input.5 = emergency lock\ninput.5 = \n", "input.5",
       [] { return setting.io.input[4] == SYS_IN_EMERGENCY_LOCK; }, "emergency lock"},
      {"ok = chime.wav\nok = \n", "ok", [] { return std::string(setting.sound.ok) == "chime.wav"; }, "chime.wav"},
      {"gateway = 10.0.0.9\ngateway = 10.0.0\n", "gateway", [] { return setting.network.gateway == 0x0A000009; },
       "10.0.0.9"},
      {"fancy column = wide\nfancy column = \n", "fancy column", [] { return true; }, "wide"},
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
    EXPECT_EQ(std::vector<std::string>{c.saved}, ValuesOf(test::ReadFile(SETTING_FILE), c.key));
    setting = dft_setting;
    ASSERT_EQ(0, load_setting());  // the next start
    EXPECT_TRUE(c.inUse());
    EXPECT_EQ(std::vector<std::string>{c.saved}, ValuesOf(test::ReadFile(SETTING_FILE), c.key));
  }
  ASSERT_TRUE(amixer->WaitForCalls(std::size(cases)));
}

TEST_F(SettingTest, MissingFileReadsNothing) {
  EXPECT_EQ(-1, load_setting_plain_text());
}

TEST_F(SettingTest, LegacyFileIsConverted) {
  Setting_t rec = dft_setting;
  rec.operation.opmode = 1;
  rec.operation.job_sel_type = 1;
  rec.operation.auto_start_job = 1;
  g_strlcpy(rec.operation.default_job_name, "engine block", 128);
  rec.io.input[15] = 16;
  rec.network.ip = 0x0A000001;
  rec.system.volume = 2;
  g_strlcpy(rec.system.login_password, "7788", 128);
  g_strlcpy(rec.sound.tap, "click.wav", 128);
  // The legacy layout: record bytes 0..15, then 20..1699.
  std::string legacy(reinterpret_cast<char*>(&rec), 16);
  legacy.append(reinterpret_cast<char*>(&rec) + 20, 1680);
  legacy[16] = 1;  // what would be "barcode interfae" is really the next field
  ASSERT_EQ(1696u, legacy.size());
  g_mkdir_with_parents("files/setting", 0777);
  test::WriteFile(SETTING_LEGACY_FILE, legacy);
  // A text file next to it gives way to the legacy file in what that holds.
  test::WriteFile(SETTING_FILE, "operation mode = with job\n");

  ASSERT_EQ(0, load_setting());
  EXPECT_FALSE(g_file_test(SETTING_LEGACY_FILE, G_FILE_TEST_EXISTS));
  EXPECT_EQ(0u, setting.operation.barcode_if);
  EXPECT_TRUE(setting_check_password(setting.service_password, "qelmor5172"));
  EXPECT_TRUE(setting_check_password(setting.system.login_password, "7788"));
  rec.operation.auto_start_job = 1;  // legacy byte 16 landed at offset 20
  ExpectSameButPasswords(rec, setting);
  ASSERT_TRUE(amixer->WaitForCalls(1));
  EXPECT_EQ("sset Speaker 90%", amixer->Calls().at(0));

  Setting_t converted = setting;
  setting = dft_setting;
  ASSERT_EQ(0, load_setting_plain_text());
  EXPECT_EQ(0, memcmp(&converted, &setting, sizeof setting));
  EXPECT_EQ(std::string::npos, test::ReadFile(SETTING_FILE).find("7788"));
}

// What the legacy record lacks comes from the text file it replaces; a
// brightness level the tables lack is applied and stored as 100.
TEST_F(SettingTest, LegacyFileBesideATextFileKeepsWhatItLacks) {
  Setting_t rec = dft_setting;
  rec.operation.opmode = 1;
  rec.system.brightness = 9;
  std::string legacy(reinterpret_cast<char*>(&rec), 16);
  legacy.append(reinterpret_cast<char*>(&rec) + 20, 1680);
  g_mkdir_with_parents("files/setting", 0777);
  test::WriteFile(SETTING_LEGACY_FILE, legacy);
  test::WriteFile(SETTING_FILE,
                  "operation mode = with job\nbarcode interfae = remote\nservice password = svc-9\n"
                  "fancy column = wide\n");
  ASSERT_EQ(0, load_setting());
  EXPECT_FALSE(g_file_test(SETTING_LEGACY_FILE, G_FILE_TEST_EXISTS));
  EXPECT_EQ(1u, setting.operation.opmode);
  EXPECT_EQ(1u, setting.operation.barcode_if);
  EXPECT_TRUE(setting_check_password(setting.service_password, "svc-9"));
  EXPECT_EQ(Backlight(), "100\n");
  std::string file = test::ReadFile(SETTING_FILE);
  EXPECT_EQ(std::vector<std::string>{"100"}, ValuesOf(file, "brightness"));
  EXPECT_EQ(std::vector<std::string>{"wide"}, ValuesOf(file, "fancy column"));
  ASSERT_TRUE(amixer->WaitForCalls(1));
}

TEST_F(SettingTest, LegacyFileStaysWhenItsConversionCannotBeSaved) {
  Setting_t rec = dft_setting;
  rec.operation.opmode = 1;
  std::string legacy(reinterpret_cast<char*>(&rec), 16);
  legacy.append(reinterpret_cast<char*>(&rec) + 20, 1680);
  g_mkdir_with_parents("files/setting", 0777);
  test::WriteFile(SETTING_LEGACY_FILE, legacy);
  ASSERT_EQ(0, g_mkdir(SETTING_FILE ".new", 0755));  // the text file cannot be written
  ASSERT_EQ(0, load_setting());
  EXPECT_EQ(1u, setting.operation.opmode);  // in force for this run
  EXPECT_TRUE(g_file_test(SETTING_LEGACY_FILE, G_FILE_TEST_EXISTS));
  g_rmdir(SETTING_FILE ".new");
  ASSERT_EQ(0, load_setting());  // the next start converts it
  EXPECT_FALSE(g_file_test(SETTING_LEGACY_FILE, G_FILE_TEST_EXISTS));
  EXPECT_EQ(1u, setting.operation.opmode);
}

TEST_F(SettingTest, LegacyFileOfAnotherSizeIsDeleted) {
  g_mkdir_with_parents("files/setting", 0777);
  test::WriteFile(SETTING_LEGACY_FILE, std::string(1695, '\1'));
  test::WriteFile(SETTING_FILE, "operation mode = without job\n");
  ASSERT_EQ(0, load_setting());
  EXPECT_FALSE(g_file_test(SETTING_LEGACY_FILE, G_FILE_TEST_EXISTS));
  EXPECT_EQ(1u, setting.operation.opmode);
}

TEST_F(SettingTest, FailedWriteLeavesTheOldFile) {
  ASSERT_EQ(0, load_setting());
  std::string before = test::ReadFile(SETTING_FILE);
  setting.operation.opmode = 1;

  // The new file cannot be made.
  ASSERT_EQ(0, g_mkdir(SETTING_FILE ".new", 0755));
  EXPECT_EQ(-1, save_setting());
  EXPECT_TRUE(before == test::ReadFile(SETTING_FILE));
  g_rmdir(SETTING_FILE ".new");

  // The disk fills up half-way through the write.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit old, small;
  getrlimit(RLIMIT_FSIZE, &old);
  small = old;
  small.rlim_cur = 512;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  EXPECT_EQ(-1, save_setting());
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &old));
  EXPECT_TRUE(before == test::ReadFile(SETTING_FILE));
  EXPECT_FALSE(g_file_test(SETTING_FILE ".new", G_FILE_TEST_EXISTS));

  if (geteuid() != 0) {  // permissions bind only when not root
    chmod("files/setting", 0555);
    EXPECT_EQ(-1, save_setting());
    chmod("files/setting", 0755);
    EXPECT_TRUE(before == test::ReadFile(SETTING_FILE));
  }
  EXPECT_EQ(0, save_setting());
  EXPECT_TRUE(before != test::ReadFile(SETTING_FILE));
}

TEST_F(SettingTest, ClearPasswordOfAnOldFileWorksAndIsStoredHashed) {
  WriteSettings("login password = 4321\nservice password = svc pass\nftp password = ftp secret\n");
  ASSERT_EQ(0, load_setting());
  EXPECT_TRUE(setting_password_is_hashed(setting.system.login_password));
  EXPECT_TRUE(setting_check_password(setting.system.login_password, "4321"));
  EXPECT_FALSE(setting_check_password(setting.system.login_password, "1"));
  EXPECT_TRUE(setting_check_password(setting.service_password, "svc pass"));
  std::string text = test::ReadFile(SETTING_FILE);
  EXPECT_EQ(std::string::npos, text.find("4321"));
  EXPECT_EQ(std::string::npos, text.find("svc pass"));
  // The FTP password must reach the FTP server: kept as it is.
  EXPECT_NE(std::string::npos, text.find("ftp password                  = ftp secret\n"));
  EXPECT_STREQ("ftp secret", setting.share.ftp_password);
}

TEST_F(SettingTest, PasswordFormats) {
  char hash[128];
  ASSERT_EQ(0, setting_hash_password("secret", hash, sizeof hash));
  EXPECT_TRUE(setting_password_is_hashed(hash));
  EXPECT_TRUE(setting_check_password(hash, "secret"));
  EXPECT_FALSE(setting_check_password(hash, "Secret"));
  EXPECT_FALSE(setting_check_password(hash, ""));
  char again[128];
  ASSERT_EQ(0, setting_hash_password("secret", again, sizeof again));
  EXPECT_STRNE(hash, again);  // salted
  EXPECT_TRUE(setting_password_is_current(hash));
  EXPECT_TRUE(setting_check_password(again, "secret"));
  // Texts that only look like hashes are clear passwords.
  for (const char* clear : {"", "1", "$y$", "$6$abc$def", "ab", "$1$"}) {
    EXPECT_FALSE(setting_password_is_hashed(clear)) << clear;
    EXPECT_TRUE(setting_check_password(clear, clear)) << clear;
  }
  EXPECT_FALSE(setting_check_password("1234", "123"));
  // A hash cut short (a damaged file) is not taken for a hash.
  std::string cut(hash, strlen(hash) - 40);
  EXPECT_FALSE(setting_password_is_hashed(cut.c_str())) << cut;
}

// Hashes of earlier builds and files still verify, and wrong passwords fail
// on them; once one matches it is hashed anew in the current form, which
// takes the same password. A current hash is left as it is.
TEST_F(SettingTest, EarlierPasswordFormsVerifyAndAreRenewed) {
  struct Case {
    const char* name;
    const char* stored;
    std::string password;
    bool current;
  };
  const Case cases[] = {
      {"earlier built-in login default",
       "$y$j9T$HzS66YnObRr1IJ6pbFCl5.$kU0njSK2zMIrxH6y/i9dcPY1GDmkr2LjS2aSqg3cQB/", "1", false},
      {"earlier built-in service default",
       "$y$j9T$TNpHaYQmaNmn3WXasskyN0$GGQUxhDpGGORxrMrJVfKzdY/49eLMZP2q6TuNIXwl55", "qelmor5172", false},
      {"SHA-512 crypt",
       "$6$Vq3nJ8kLz2xWp0sT$AP8b/nn4SouWdPsUrzkRSoTRX2UgUlxLFhXo8oS85AhrJIEvHJpfyiYbACaWrZwsyYHWPWOEhVs.h.X8Btvx.0",
       "4711", false},
      {"clear text of an old file", "4711", "4711", false},
      {"current login default", dft_setting.system.login_password, "1", true},
      {"current service default", dft_setting.service_password, "qelmor5172", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.current, setting_password_is_current(c.stored));
    char field[128] = {};
    g_strlcpy(field, c.stored, sizeof field);
    for (const std::string& wrong : {std::string("2"), c.password + "x"})
      EXPECT_FALSE(setting_verify_password(field, sizeof field, wrong.c_str())) << wrong;
    EXPECT_STREQ(c.stored, field) << "a wrong password changes nothing";
    ASSERT_TRUE(setting_verify_password(field, sizeof field, c.password.c_str()));
    if (c.current)
      EXPECT_STREQ(c.stored, field);
    else
      EXPECT_TRUE(setting_password_is_current(field)) << field;
    EXPECT_TRUE(setting_check_password(field, c.password.c_str()));
    EXPECT_FALSE(setting_check_password(field, "2"));
  }
}

TEST_F(SettingTest, VendorRecord) {
  read_vendor_info();
  EXPECT_STREQ("", vinfo);
  test::WriteFile(VENDOR_FILE, "ACME");
  read_vendor_info();
  EXPECT_STREQ("ACME", vinfo);
  test::WriteFile(VENDOR_FILE, std::string(200, 'v'));
  read_vendor_info();
  EXPECT_EQ(127u, strlen(vinfo));
  memset(vinfo, 0, sizeof vinfo);
  strcpy(vinfo, "Test vendor");
  ASSERT_EQ(0, write_vendor_info());
  std::string file = test::ReadFile(VENDOR_FILE);
  ASSERT_EQ(128u, file.size());
  EXPECT_EQ(std::string("Test vendor"), file.c_str());
  EXPECT_FALSE(g_file_test(VENDOR_FILE ".new", G_FILE_TEST_EXISTS));
}

}  // namespace
