// The share settings page against the real services: the FTP server (real
// proftpd and ftpasswd, reached with curl on loopback) and the Modbus proxy
// (a Modbus client reading a simulated tool through it).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "gui/page/settings/setting_share.hpp"
#include "native/common.h"
#include "native/mbus_proxy.h"
#include "native/setting.h"
#include "native/share.h"
#include "resources/bitmaps.hpp"
#include "tests/gui/settings2_fixture.hpp"
#include "tests/integration/tools_env.hpp"
#include "tests/support/ftp_conf.hpp"
#include "tests/support/ports.hpp"
#include "tests/support/views.hpp"

namespace {

class ShareFtp : public test::Settings2Fixture {
 protected:
  void SetUp() override {
    // Skipping before the base SetUp leaves nothing to undo; TearDown checks the uid too, so a
    // skipped run tears nothing down.
    if (getuid() != 0) GTEST_SKIP() << "the server runs as root (User root in its configuration): needs root";
    Settings2Fixture::SetUp();
    // The real server and tool; every other program stays a stand-in.
    unlink((dir / "bin/proftpd").c_str());
    test::DropCommonStandIns();
    const char* path = getenv("PATH");
    // Appends /usr/sbin, where ftpasswd is commonly installed, to the current PATH, or to a
    // default when PATH is unset.
    setenv("PATH", (std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin").c_str(), 1);
    gchar* tool = g_find_program_in_path("ftpasswd");
    ASSERT_NE(tool, nullptr) << "ftpasswd (proftpd-basic) missing: run scripts/install-deps.sh";
    // Links ftpasswd into the working directory under its plain name.
    ASSERT_EQ(symlink(tool, "ftpasswd"), 0);
    g_free(tool);
    g_mkdir_with_parents("files/job", 0755);
    // Get fetches this file as /job/a.job, and the tests compare its content.
    test::WriteFile("files/job/a.job", "job data\n");
    port = test::WriteLoopbackFtpConf(dir.path());
    ASSERT_NE(port, 0);
    // User "corvane" with password "first-pass": the logins below use these credentials.
    setting.share = SettingShare_t{0, "corvane", "first-pass", 0, 0, 9000, 0, 1502};
    p = Make<Page::SettingShare>();
  }
  void TearDown() override {
    if (getuid() == 0) {
      // The pid is read before kill_ftpd; once the server is stopped, FtpServer_GetPid returns -1.
      pid_t pid = FtpServer_GetPid();
      kill_ftpd();
      // kill with signal 0 only probes the pid; a nonzero result means the process is gone.
      if (pid > 0) { EXPECT_NE(kill(pid, 0), 0) << "the server ended"; }
      p.reset();
      Settings2Fixture::TearDown();
    }
  }
  // Returns curl's exit status: 0 when the login and the download succeed, nonzero otherwise, with
  // at most 20 s spent.
  int Get(const std::string& user, const std::string& pass, std::string* out) {
    return Common_RunWait({"curl", "-s", "--max-time", "20", "--user", user + ":" + pass,
                           "ftp://127.0.0.1:" + std::to_string(port) + "/job/a.job"},
                          nullptr, out);
  }
  int port = 0;
  Core::Ref<Page::SettingShare> p;
};

TEST_F(ShareFtp, EnableStartsTheServerASecondAfterApplyAndDisableStopsIt) {
  TapAndIdle(*p->FtpRadios[0]);
  // The space, semicolon and quote test that the password reaches the server unchanged.
  p->PasswordBox->OnSetString(u"line 7;'pass");
  TapAndIdle(*p->FtpApplyButton);
  EXPECT_EQ(Message(), "Message|Changes have been applied.");
  CloseMessage();
  EXPECT_EQ(FtpServer_GetPid(), -1) << "not before the timer";
  // Apply only arms a timer; 1100 ms lets it fire about a second later.
  driver->RunFor(1100);
  ASSERT_GT(FtpServer_GetPid(), 0);
  ASSERT_TRUE(test::LoopbackListening(port));
  std::string out;
  EXPECT_EQ(Get("corvane", "line 7;'pass", &out), 0);
  EXPECT_EQ(out, "job data\n");
  // After the change, only the new password logs in.
  EXPECT_NE(Get("corvane", "first-pass", &out), 0) << "the old password no longer logs in";

  pid_t server = FtpServer_GetPid();
  TapAndIdle(*p->FtpRadios[1]);
  TapAndIdle(*p->FtpApplyButton);
  EXPECT_EQ(Message(), "Message|Changes have been applied.");
  CloseMessage();
  // Disabling also stops a pending start timer.
  EXPECT_FALSE(p->FtpTimer->Enabled());
  EXPECT_EQ(FtpServer_GetPid(), -1);
  EXPECT_NE(kill(server, 0), 0) << "stopped";
  EXPECT_FALSE(test::LoopbackListening(port, 200));
  EXPECT_EQ(setting.share.ftp_enable, 0u);
}

TEST_F(ShareFtp, LeavingTheSettingsStartsAWaitingServerAtOnce) {
  TapAndIdle(*p->FtpRadios[0]);
  TapAndIdle(*p->FtpApplyButton);
  CloseMessage();
  ASSERT_TRUE(p->FtpTimer->Enabled());
  // Runs what the timer waits for at once, as leaving the settings does.
  p->RunPendingNow();
  EXPECT_FALSE(p->FtpTimer->Enabled());
  ASSERT_GT(FtpServer_GetPid(), 0);
  ASSERT_TRUE(test::LoopbackListening(port));
  std::string out;
  EXPECT_EQ(Get("corvane", "first-pass", &out), 0);
}

// ---- the Modbus proxy ----------------------------------------------------------

class ShareProxy : public tools_env::ToolsEnv {
 protected:
  void SetUp() override {
    driver = std::make_unique<Core::TestDriver>();
    driver->TapGap = 400;
    screen = test::AddScreen(*driver->root());
    // A no-op sound service, so taps make no noise.
    Application::Device()->nativeServices.sound = [](int) {};
    ProgramBitmaps::Register();
  }
  void TearDown() override {
    // The proxy is stopped first, before the page and the runtime are torn down.
    stop_proxy();
    page.reset();
    screen.reset();
    driver.reset();
    test::EndRuntime();
  }
  void TapIdle(const Core::View& v) {
    test::TouchView(*driver, v);
    driver->RunUntilIdle();
  }
  bool ProxyUntil(bool on) {
    // The proxy starts and stops asynchronously, so this polls for up to 3 s.
    return Until([&] { return Proxy_IsListening() == on; }, 3000);
  }
  int Mbpoll(uint16_t port, std::string* out) {
    // mbpoll over TCP reads one register, 252, from unit 1, using 0-based addressing, a single
    // poll and a 5 s timeout.
    return Common_RunWait({"mbpoll", "-m", "tcp", "-0", "-1", "-o", "5", "-p", std::to_string(port), "-a", "1", "-r",
                           "252", "-c", "1", "127.0.0.1"},
                          nullptr, out);
  }
  std::unique_ptr<Core::TestDriver> driver;
  Core::Ref<Core::Group> screen;
  Core::Ref<Page::SettingShare> page;
};

TEST_F(ShareProxy, TheSwitchOpensAndClosesTheProxyForAModbusClient) {
  if (Common_RunWait({"mbpoll", "-V"}) < 0) GTEST_SKIP() << "mbpoll is not installed (scripts/install-deps.sh)";
  // Unit identifier 1 is the second registered tool.
  AddTool("first", 2);
  AddTool("second", 2);
  // Register 252 on the second tool holds 3, so reading unit 1 through the proxy should return 3.
  sim.SetReg(2, 252, 3);
  StartAll();
  DiscoverAndRegisterAll();
  uint16_t port = test::FreeTcpPorts(2);
  // 0 means no free port was found.
  ASSERT_NE(0, port);
  // The proxy starts disabled, so the radio tap and Apply must enable it.
  setting.share.proxy_enable = 0;
  setting.share.proxy_port = 1502;
  page = Core::New<Page::SettingShare>();
  screen->Add(page);
  driver->RunUntilIdle();

  TapIdle(*page->ProxyRadios[0]);
  page->ProxyPortBox->OnSetString(Core::FromInt(port));
  TapIdle(*page->ProxyApplyButton);
  EXPECT_EQ(setting.share.proxy_enable, 1u);
  EXPECT_EQ(setting.share.proxy_port, port);
  ASSERT_TRUE(ProxyUntil(true));
  std::string out;
  ASSERT_EQ(0, Mbpoll(port, &out)) << out;
  // mbpoll prints each value as "[252]: \t3".
  EXPECT_NE(std::string::npos, out.find("[252]: \t3")) << out;

  // Closes the "applied" message so that the next taps reach the page.
  test::TouchView(*driver, *Core::FindFirstByText(driver->root(), "OK", true));  // the message
  driver->RunUntilIdle();
  TapIdle(*page->ProxyRadios[1]);
  TapIdle(*page->ProxyApplyButton);
  ASSERT_TRUE(ProxyUntil(false));
  // Once nothing listens on the port, mbpoll fails with a nonzero status.
  EXPECT_NE(0, Mbpoll(port, &out)) << "nothing listens: " << out;
}

}  // namespace
