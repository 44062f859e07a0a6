#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "native/setting.h"
#include "native/share.h"
#include "tests/support/programs.hpp"
#include "tests/support/support.hpp"
#include "tests/unit/net_fixture.hpp"

namespace {

class Ftp : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseStandIns(dir.path());
    // The server stand-in stays up, as the real one, and tells its id.
    test::WriteStandIn(dir.path(), "proftpd", "echo $$ > '" + dir.path() + "/proftpd.pid'; exec sleep 30");
    // A recording user tool: each argument on a line, and what came on its input.
    test::WriteFile("ftpasswd",
                    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.log\n"
                    "cat > stdin.log\necho \"$4:x:0:0::$8:${10}\" > ftpd.passwd\n");
    chmod("ftpasswd", 0755);
  }
  void TearDown() override { kill_ftpd(); }
  // The pid the server wrote; its file may exist a moment before the number is in it.
  pid_t ServerPid() {
    pid_t pid = 0;
    nettest::WaitFor(
        [&] {
          if (g_file_test((dir / "proftpd.pid").c_str(), G_FILE_TEST_EXISTS))
            pid = (pid_t)atoi(test::ReadFile(dir / "proftpd.pid").c_str());
          return pid > 0;
        },
        3000);
    return pid;
  }
  test::TempDir dir;
};

TEST_F(Ftp, ConfigurationFileForTheWorkingDirectory) {
  ASSERT_EQ(create_proftpd_conf(), 0);
  EXPECT_EQ(test::ReadFile("proftpd.conf"),
            "ServerName\t\t\"Corvane-Lumo FTP Server\"\nServerType\t\tstandalone\nDefaultServer\t\ton\n"
            "RootLogin\t\ton\nPort\t\t\t21\nUseIPv6\t\t\toff\nUmask\t\t\t022\nMaxInstances\t\t5\n"
            "User\t\t\troot\nGroup\t\t\troot\nDefaultRoot\t\t~\nAllowOverwrite\t\ton\n"
            "AuthUserFile\t\t" + dir.path() + "/ftpd.passwd\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(FtpServer_WriteConf("/nonexistent/dir/proftpd.conf", "/x"), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("proftpd.conf open fail : No such file"), std::string::npos);
}

TEST_F(Ftp, PasswordGoesOnStandardInputOnlyAndIsNeverLogged) {
  const std::string user = "op erator;'\"$(id)", pass = "pa ss;\"'`id`$HOME";
  testing::internal::CaptureStdout();
  FtpServer_InitWith(0, user.c_str(), pass.c_str());
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(test::ReadFile("args.log"), "--stdin\n--passwd\n--name\n" + user + "\n--uid\n0\n--home\n" + dir.path() +
                                            "/files\n--shell\n/bin/false\n");
  EXPECT_EQ(test::ReadFile("stdin.log"), pass + "\n");
  EXPECT_EQ(out.find(pass), std::string::npos);
}

TEST_F(Ftp, DisabledCreatesUserFileAndConfigurationButNoServer) {
  ASSERT_EQ(FtpServer_InitWith(0, "corvane", "dwen"), 0);
  EXPECT_TRUE(g_file_test("ftpd.passwd", G_FILE_TEST_EXISTS));
  EXPECT_TRUE(g_file_test("proftpd.conf", G_FILE_TEST_EXISTS));
  EXPECT_EQ(FtpServer_GetPid(), -1);
  EXPECT_TRUE(test::StandInCalls(dir.path(), "proftpd").empty());
}

TEST_F(Ftp, UserNamesThatWouldBreakTheUserFileAreRefused) {
  for (const char* name : {"", "a:b", "a\nroot", "a\tb", "a\rb"}) {
    test::WriteFile("ftpd.passwd", "old\n");
    testing::internal::CaptureStdout();
    FtpServer_InitWith(0, name, "dwen");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(g_file_test("ftpd.passwd", G_FILE_TEST_EXISTS)) << name;
    EXPECT_FALSE(g_file_test("args.log", G_FILE_TEST_EXISTS)) << name;
    EXPECT_NE(out.find("ftp user name refused"), std::string::npos) << name;
  }
  EXPECT_EQ(FtpServer_CheckUser("corvane"), 0);
  EXPECT_EQ(FtpServer_CheckUser(nullptr), -1);
}

TEST_F(Ftp, EnabledStartsTheServerOnTheExistingConfigurationUnchanged) {
  test::WriteFile("proftpd.conf", "Port 2121\n");
  ASSERT_EQ(FtpServer_InitWith(1, "corvane", "dwen"), 0);
  EXPECT_EQ(test::ReadFile("proftpd.conf"), "Port 2121\n");
  ASSERT_GT(ServerPid(), 0);
  EXPECT_EQ(test::StandInCalls(dir.path(), "proftpd"),
            std::vector<std::string>{"-n -c " + dir.path() + "/proftpd.conf"});
  EXPECT_EQ(FtpServer_GetPid(), ServerPid());
}

// The start-up's server start runs on a thread of its own; a stop asked while
// it runs is carried out after it, so no server is left running.
TEST_F(Ftp, StopAskedDuringTheStartEndsTheServerItStarted) {
  // The user tool holds until the test lets it go (10 s at most).
  test::WriteFile("ftpasswd", "#!/bin/sh\nn=0; while [ ! -e go ] && [ $n -lt 1000 ]; do sleep 0.01; n=$((n+1)); done\n");
  std::thread start([] { FtpServer_InitWith(1, "corvane", "dwen"); });
  g_usleep(100000);
  std::thread stop([] { kill_ftpd(); });
  g_usleep(100000);
  test::WriteFile("go", "");
  start.join();
  stop.join();
  EXPECT_EQ(FtpServer_GetPid(), -1) << "no server of ours left running";
}

TEST_F(Ftp, StopEndsOnlyOurServerAndRestartMakesANewOne) {
  // A server we did not start, named in the server's own pid file.
  std::string decoy = dir / "decoy";
  test::WriteFile(decoy, "#!/bin/sh\nexec sleep 30\n");
  chmod(decoy.c_str(), 0755);
  pid_t other = fork();
  if (other == 0) {
    execl(decoy.c_str(), "proftpd", (char*)nullptr);
    _exit(127);
  }
  setenv("QTD_ROOT", (dir / "root").c_str(), 1);
  g_mkdir_with_parents((dir / "root/var/run").c_str(), 0755);
  test::WriteFile(dir / "root/var/run/proftpd.pid", std::to_string(other) + "\n");

  ASSERT_EQ(FtpServer_InitWith(1, "corvane", "dwen"), 0);
  pid_t first = ServerPid();
  ASSERT_GT(first, 0);
  kill_ftpd();
  EXPECT_NE(kill(first, 0), 0) << "our server ended";
  EXPECT_EQ(waitpid(other, nullptr, WNOHANG), 0) << "not ours: still running";
  EXPECT_EQ(FtpServer_GetPid(), -1);
  kill_ftpd();  // nothing left to stop

  unlink((dir / "proftpd.pid").c_str());
  test::WriteFile("ftpd.passwd", "stale\n");
  setting.share.ftp_enable = 1;
  strcpy(setting.share.ftp_username, "corvane");
  strcpy(setting.share.ftp_password, "dwen");
  ASSERT_EQ(run_ftpd(), 0);
  EXPECT_NE(test::ReadFile("ftpd.passwd"), "stale\n");
  pid_t second = ServerPid();
  ASSERT_GT(second, 0);
  EXPECT_NE(second, first);
  // Starting again while ours runs replaces it: never two servers of ours.
  unlink((dir / "proftpd.pid").c_str());
  ASSERT_EQ(FtpServer_InitWith(1, "corvane", "dwen"), 0);
  EXPECT_NE(kill(second, 0), 0);
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
}

}  // namespace
