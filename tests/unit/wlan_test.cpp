#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <poll.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "native/ew_driver.h"
#include "native/setting.h"
#include "native/threads.h"
#include "native/wlan.h"
#include "tests/support/hostapd_ctrl.hpp"
#include "tests/support/programs.hpp"
#include "tests/support/support.hpp"
#include "tests/unit/net_fixture.hpp"

namespace {

using test::CtrlServer;

class AccessPoint : public ::testing::Test {
 protected:
  // The wireless file lists wlan0 so a start finds the interface; the rtl88x2bu directory is where
  // a test may put a best_channel file.
  void SetUp() override {
    root = dir / "root";
    setenv("QTD_ROOT", root.c_str(), 1);
    g_mkdir_with_parents((root + "/var/run/hostapd").c_str(), 0755);
    g_mkdir_with_parents((root + "/proc/net/rtl88x2bu/wlan0").c_str(), 0755);
    test::WriteFile(root + "/proc/net/wireless",
                    "Inter-| sta-|   Quality\n face | tus | link level noise\n wlan0: 0000   0.  0.  0.\n");
    test::UseStandIns(dir.path());
    // The daemon stand-in stays up, as the real one, and tells its id.
    test::WriteStandIn(dir.path(), "hostapd", "echo $$ > '" + dir.path() + "/hostapd.pid'; exec sleep 30");
    nettest::RecordDeps();
    test::UseDevice(&dev);
    setting.network = SettingNetwork_t{1, 0, 0, 0, "corvane", "70916283", 0, 0, 0, 0xFFFFFFFF};
    Threads_Init();
  }
  void TearDown() override { Hostapd_Kill(); }
  std::vector<std::string> Events() {
    EwDriver_ProcessData();
    return dev.calls;
  }
  // atoi gives 0 for text without a number, which is why callers wait for a value above 0.
  pid_t DaemonPid() { return (pid_t)atoi(test::ReadFile(dir / "hostapd.pid").c_str()); }
  // The daemon runs detached: its record is there once it has started.
  std::vector<std::string> DaemonCalls(size_t n) {
    nettest::WaitFor([&] { return test::StandInCalls(dir.path(), "hostapd").size() >= n; }, 3000);
    return test::StandInCalls(dir.path(), "hostapd");
  }

  test::TempDir dir;
  std::string root;
  test::RecordingDevice dev;
};

// For the BestChannel cases, the 2.4 GHz counts tie between channels 5 and 9 at 10. Among the 5
// GHz counts, 149 is quietest, then 44, then 36.
const char* const kBestChannels =
    "best_channel_24G = 5\n"
    "The rx cnt of channel 1 = 30\n"
    "The rx cnt of channel 5 = 10\n"
    "The rx cnt of channel 9 = 10\n"
    "The rx cnt of channel 36 = 50\n"
    "The rx cnt of channel 44 = 20\n"
    "The rx cnt of channel 149 = 1\n";

TEST_F(AccessPoint, AutoStartScansWritesConfigStartsDaemonAndActsOnItsEvents) {
  test::WriteFile(root + "/proc/net/rtl88x2bu/wlan0/best_channel", kBestChannels);
  CtrlServer server(root + HOSTAPD_CTRL_PATH);
  ASSERT_EQ(Hostapd_Run(), 0);

  // Auto mode runs three iwlist scans and takes channel 5, in hw_mode g, from the counts file.
  EXPECT_EQ(test::StandInCalls(dir.path(), "iwlist"),
            (std::vector<std::string>{"wlan0 scan", "wlan0 scan", "wlan0 scan"}));
  EXPECT_EQ(DaemonCalls(1), std::vector<std::string>{"hostapd.conf"});
  EXPECT_EQ(test::ReadFile("hostapd.conf"),
            "interface=wlan0\ndriver=nl80211\nctrl_interface=/var/run/hostapd\nctrl_interface_group=0\n"
            "ssid=corvane\ncountry_code=US\nhw_mode=g\nchannel=5\nmax_num_sta=8\nieee80211n=1\nieee80211ac=1\n"
            "ieee80211d=1\nieee80211h=1\nwpa=2\nwpa_passphrase=70916283\nwpa_key_mgmt=WPA-PSK\n"
            "wpa_pairwise=CCMP\n");
  struct stat st;
  ASSERT_EQ(stat("hostapd.conf", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the file holds the passphrase";
  // The scan is framed by a "wlan scan 1" and a "wlan scan 0" event.
  EXPECT_EQ(Events(), (std::vector<std::string>{"wlan scan 1", "wlan scan 0"}));
  EXPECT_EQ(Hostapd_GetRunState(), 1);

  ASSERT_TRUE(server.Attached());
  // Of these five lines, only the enabled event and the well-formed disconnect reach the network
  // layer. The bad MAC and the line without the <3> prefix are dropped, and the connect produces
  // no call.
  server.Send("<3>AP-ENABLED ");
  server.Send("<3>AP-STA-DISCONNECTED 02:11:22:33:44:5f");
  server.Send("<3>AP-STA-DISCONNECTED 02:11:zz");  // no MAC: ignored
  server.Send("AP-ENABLED ");                       // no priority prefix: ignored
  server.Send("<3>AP-STA-CONNECTED 02:11:22:33:44:55");
  ASSERT_TRUE(nettest::WaitFor([] { return nettest::Calls().size() >= 2; }, 3000));
  // The pause gives any later message time to produce a call before the exact comparison, so an
  // extra call would fail it.
  g_usleep(100000);
  EXPECT_EQ(nettest::Calls(), (std::vector<std::string>{"join 2 192.168.131.1", "station left 02:11:22:33:44:5f"}));

  // A second start while running does nothing.
  Hostapd_Run();
  g_usleep(200000);
  // Still one hostapd record: the running daemon was kept and no second one was launched.
  EXPECT_EQ(test::StandInCalls(dir.path(), "hostapd").size(), 1u);
}

TEST_F(AccessPoint, ManualChannelWritesBandCountryAndChannelWithoutScanning) {
  setting.network.channel_mode = 1;
  setting.network.manual_channel = 44;
  setting.network.band = 1;
  setting.network.country = 1;
  CtrlServer server(root + HOSTAPD_CTRL_PATH);
  Hostapd_Run();
  std::string conf = test::ReadFile("hostapd.conf");
  // Manual mode writes the chosen channel directly: band 1 gives hw_mode a, and country 1 gives
  // FR.
  EXPECT_NE(conf.find("\ncountry_code=FR\nhw_mode=a\nchannel=44\n"), std::string::npos) << conf;
  EXPECT_TRUE(test::StandInCalls(dir.path(), "iwlist").empty());
  // With no scan, only "wlan scan 0" is sent.
  EXPECT_EQ(Events(), std::vector<std::string>{"wlan scan 0"});
}

TEST_F(AccessPoint, AutoModeWithoutDriverStatisticsWritesChannelMinusOne) {
  CtrlServer server(root + HOSTAPD_CTRL_PATH);
  Hostapd_Run();
  // With no best_channel file the auto channel is -1, and it is written as is.
  EXPECT_NE(test::ReadFile("hostapd.conf").find("\nchannel=-1\n"), std::string::npos);
}

TEST_F(AccessPoint, StopEndsOnlyTheDaemonThisProgramStarted) {
  // Another program of the same name, not ours.
  std::string decoyDir = dir / "decoy";
  g_mkdir_with_parents(decoyDir.c_str(), 0755);
  std::string decoy = decoyDir + "/hostapd";
  test::WriteFile(decoy, "#!/bin/sh\nexec sleep 30\n");
  chmod(decoy.c_str(), 0755);
  // The decoy runs a program also named hostapd, so stopping processes by name would end it too.
  pid_t other = fork();
  if (other == 0) {
    execl(decoy.c_str(), "hostapd", (char*)nullptr);
    _exit(127);
  }
  CtrlServer server(root + HOSTAPD_CTRL_PATH);
  Hostapd_Run();
  ASSERT_TRUE(nettest::WaitFor([&] { return DaemonPid() > 0; }, 3000));
  pid_t ours = DaemonPid();
  EXPECT_EQ(kill(ours, 0), 0);

  Hostapd_Kill();
  EXPECT_EQ(Hostapd_GetRunState(), 0);
  EXPECT_NE(kill(ours, 0), 0) << "our daemon ended";
  // waitpid with WNOHANG returns 0 while the decoy child is still running.
  EXPECT_EQ(waitpid(other, nullptr, WNOHANG), 0) << "a process we did not start is left alone";
  // The decoy is reaped here so it does not outlive the test.
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
}

TEST_F(AccessPoint, StartWithoutWlan0StaysStoppedAndTheNextStartReplacesItsDaemon) {
  test::WriteFile(root + "/proc/net/wireless", "Inter-| sta-|   Quality\n");
  CtrlServer server(root + HOSTAPD_CTRL_PATH);
  Hostapd_Run();
  // Without wlan0 the run state stays 0, although the daemon is still started.
  EXPECT_EQ(Hostapd_GetRunState(), 0);
  ASSERT_TRUE(nettest::WaitFor([&] { return DaemonPid() > 0; }, 3000));
  pid_t first = DaemonPid();
  // Removing the pid file lets the later wait see only the second daemon's pid.
  unlink((dir / "hostapd.pid").c_str());

  Hostapd_Run();
  EXPECT_EQ(DaemonCalls(2).size(), 2u);
  EXPECT_NE(kill(first, 0), 0) << "the first daemon was stopped before the second start";
  ASSERT_TRUE(nettest::WaitFor([&] { return DaemonPid() > 0; }, 3000));
  EXPECT_EQ(kill(DaemonPid(), 0), 0);
  kill(DaemonPid(), SIGKILL);  // not taken as running: the stop would leave it
}

TEST_F(AccessPoint, RefusedPassphraseKeepsTheOldConfiguration) {
  test::WriteFile("hostapd.conf", "old configuration\n");
  setting.network.channel_mode = 1;
  // "short" has 5 characters, under the 8 the writer requires.
  strcpy(setting.network.wifi_password, "short");
  CtrlServer server(root + HOSTAPD_CTRL_PATH);
  testing::internal::CaptureStdout();
  Hostapd_Run();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(test::ReadFile("hostapd.conf"), "old configuration\n");
  EXPECT_NE(out.find("passphrase must be 8 to 63 characters"), std::string::npos) << out;
  EXPECT_EQ(out.find("short"), std::string::npos) << "the passphrase is not logged";
  // The daemon is still started, with the old file.
  EXPECT_EQ(DaemonCalls(1), std::vector<std::string>{"hostapd.conf"});
}

TEST(HostapdConf, ControlCharactersAndBadPassphraseLengthsNeverReachTheFile) {
  test::TempDir dir;
  struct Case {
    const char* ssid;
    std::string pass;
    bool written;
  } cases[] = {
      {"corvane", "70916283", true},
      {"my net", std::string(63, 'p'), true},
      {"net\nwpa=0", "70916283", false},
      {"net\rx", "70916283", false},
      {"net\tx", "70916283", false},
      {"net\x7fx", "70916283", false},
      {"corvane", "7091628\nwpa=0", false},
      {"corvane", "1234567", false},
      {"corvane", std::string(64, 'p'), false},
      {"corvane", "", false},
  };
  // Each case starts from a file holding "old\n", so a refusal shows as that file unchanged; an
  // accepted case has the 17 lines seen in the full config above.
  for (const Case& c : cases) {
    test::WriteFile("hostapd.conf", "old\n");
    int rc = Hostapd_WriteConf("hostapd.conf", c.ssid, c.pass.c_str(), 0, 0, 1);
    std::string text = test::ReadFile("hostapd.conf");
    if (c.written) {
      EXPECT_EQ(rc, 0) << c.ssid;
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 17) << c.ssid;
    } else {
      EXPECT_EQ(rc, -1) << c.ssid;
      EXPECT_EQ(text, "old\n") << c.ssid;
    }
  }
  // Hostapd_CheckConfig accepts a one-character SSID with an 8-character passphrase when its third
  // argument is null.
  EXPECT_EQ(Hostapd_CheckConfig("a", "12345678", nullptr), 0);
}

TEST(HostapdConf, UnwritableFileIsReported) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(Hostapd_WriteConf("/nonexistent/dir/hostapd.conf", "a", "12345678", 0, 0, 1), -1);
  // The log ends with the system's error text for the failed open.
  EXPECT_NE(testing::internal::GetCapturedStdout().find("hostapd.conf open fail : No such file"), std::string::npos);
}

TEST(BestChannel, ByBandAndCountry) {
  struct Case {
    uint32_t country;
    int best24, best5;
  } cases[] = {
      {0, 5, 149},  // us: 149 to 165 are candidates, the quietest wins
      {1, 5, 44},   // eu: 36 to 48 only
      {2, 5, 44},   // jp: never 149
      {3, 5, 48},   // unknown country: 48
  };
  for (const Case& c : cases) {
    int b24 = 0, b5 = 0;
    Hostapd_ParseBestChannel(kBestChannels, c.country, &b24, &b5);
    EXPECT_EQ(b24, c.best24) << c.country;
    EXPECT_EQ(b5, c.best5) << c.country;
  }
  // Here the 2.4 GHz choice comes from the counts alone. Channel 2 and the malformed line are
  // skipped, and 9 and 1 tie at 7, so 9, listed first, wins. With no 5 GHz count the result is -1.
  int b24 = 0, b5 = 0;
  Hostapd_ParseBestChannel("The rx cnt of channel 2 = 1\nshort\nThe rx cnt of channel 9 = 7\n"
                           "The rx cnt of channel 1 = 7\n",
                           0, &b24, &b5);
  EXPECT_EQ(b24, 9) << "only 1, 5 and 9; on equal counts the first listed wins";
  EXPECT_EQ(b5, -1);
}

TEST(BestChannel, MissingDriverFileGivesMinusOne) {
  test::TempDir dir;
  setenv("QTD_ROOT", dir.path().c_str(), 1);
  int b24 = 0, b5 = 0;
  Hostapd_Scan_BestChannel(&b24, &b5);
  EXPECT_EQ(b24, -1);
  EXPECT_EQ(b5, -1);
  // check_wlan_access also gives -1 when the root holds no wireless file.
  EXPECT_EQ(check_wlan_access(), -1);
}

TEST(WlanInterface, UpAndDownRunIfconfig) {
  test::TempDir dir;
  test::UseStandIns(dir.path());
  Hostapd_Ifup_Wlan();
  Hostapd_Ifup_Down();
  EXPECT_EQ(test::StandInCalls(dir.path(), "ifconfig"),
            (std::vector<std::string>{"wlan0 192.168.131.1 netmask 255.255.255.0 up", "wlan0 down"}));
}

}  // namespace
