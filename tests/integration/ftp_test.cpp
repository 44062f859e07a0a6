// The FTP server with the real proftpd and ftpasswd, reached with curl on loopback.
#include <arpa/inet.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "native/common.h"
#include "native/share.h"
#include "tests/support/ftp_conf.hpp"
#include "tests/support/support.hpp"

namespace {

// Each test starts the server with FtpServer_InitWith on the port from the loopback configuration,
// and TearDown stops it and checks that the process is gone.
class RealFtp : public ::testing::Test {
 protected:
  void SetUp() override {
    if (getuid() != 0) GTEST_SKIP() << "the server runs as root (User root in its configuration): needs root";
    const char* path = getenv("PATH");
    // /usr/sbin goes first so that g_find_program_in_path finds ftpasswd there; an unset PATH
    // falls back to /usr/bin:/bin.
    setenv("PATH", (std::string("/usr/sbin:") + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    gchar* tool = g_find_program_in_path("ftpasswd");
    ASSERT_NE(tool, nullptr) << "ftpasswd (proftpd-basic) missing: run scripts/install-deps.sh";
    // symlink returns nonzero if an ftpasswd entry already exists here, and that fails the setup.
    ASSERT_EQ(symlink(tool, "ftpasswd"), 0);  // the tool lies in the working directory
    g_free(tool);
    g_mkdir_with_parents("files/job", 0755);
    test::WriteFile("files/job/a.job", "job data\n");

    port = test::WriteLoopbackFtpConf(dir.path());
    ASSERT_NE(port, 0);
  }
  void TearDown() override {
    // The pid is taken before kill_ftpd so the check below can ask whether that same process still
    // exists; kill with signal 0 only probes it.
    pid_t pid = FtpServer_GetPid();
    kill_ftpd();
    if (pid > 0) {
      EXPECT_NE(kill(pid, 0), 0) << "the server ended";
    }
  }
  // curl with the user and password as arguments of their own.
  int Get(const std::string& user, const std::string& pass, const std::string& file, std::string* out) {
    // A failed login or a transfer past the 20 s limit makes curl exit nonzero, which these tests
    // read as refusal.
    return Common_RunWait({"curl", "-s", "--max-time", "20", "--user", user + ":" + pass,
                           "ftp://127.0.0.1:" + std::to_string(port) + "/" + file},
                          nullptr, out);
  }
  test::TempDir dir;
  int port = 0;
};

TEST_F(RealFtp, UserLogsInListsAndFetchesWorkingFiles) {
  // Space, semicolon, quotes and dollar check that the password reaches ftpasswd and curl
  // unchanged.
  const std::string pass = "dw en;\"'$x";
  ASSERT_EQ(FtpServer_InitWith(1, "corvane", pass.c_str()), 0);
  ASSERT_TRUE(test::LoopbackListening(port));
  std::string list, file, nothing;
  // An empty path lists the login's root directory.
  ASSERT_EQ(Get("corvane", pass, "", &list), 0);
  EXPECT_NE(list.find("job"), std::string::npos) << list << " (the login is confined to ./files)";
  ASSERT_EQ(Get("corvane", pass, "job/a.job", &file), 0);
  EXPECT_EQ(file, "job data\n");
  EXPECT_NE(Get("corvane", "wrong", "job/a.job", &nothing), 0);
}

TEST_F(RealFtp, NewPasswordIsTheOnlyValidOneAfterTheRestart) {
  ASSERT_EQ(FtpServer_InitWith(1, "corvane", "first-pass"), 0);
  ASSERT_TRUE(test::LoopbackListening(port));
  std::string out;
  ASSERT_EQ(Get("corvane", "first-pass", "job/a.job", &out), 0);
  kill_ftpd();
  ASSERT_EQ(FtpServer_InitWith(1, "corvane", "second-pass"), 0);
  ASSERT_TRUE(test::LoopbackListening(port));
  // After the restart the old password must be refused.
  EXPECT_NE(Get("corvane", "first-pass", "job/a.job", &out), 0);
  out.clear();
  EXPECT_EQ(Get("corvane", "second-pass", "job/a.job", &out), 0);
  EXPECT_EQ(out, "job data\n");
}

}  // namespace
