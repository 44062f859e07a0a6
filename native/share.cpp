#include "native/share.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "native/common.h"
#include "native/debug.h"
#include "native/setting.h"

namespace {

GMutex ftpLock;
pid_t ftpdPid = -1;
// One start or stop at a time: the start-up's runs on thread "0" while the
// screens may already ask for another.
GMutex serverLock;

// The working directory ("/home/velkor" on the board).
std::string Home(void) {
  gchar* cwd = g_get_current_dir();
  std::string h = cwd;
  g_free(cwd);
  return h;
}

void StopServer(void) {
  pid_t pid;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&ftpLock);
    pid = ftpdPid;
    ftpdPid = -1;
  }
  if (pid > 0) Common_StopChild(pid, 3000);
}

}  // namespace

int FtpServer_WriteConf(const char* path, const char* home) {
  FILE* f = fopen(path, "w");
  if (!f) {
    LOG_ERR("proftpd.conf open fail : %s", strerror(errno));
    return -1;
  }
  fprintf(f, "ServerName\t\t\"Corvane-Lumo FTP Server\"\n");
  fprintf(f, "ServerType\t\tstandalone\n");
  fprintf(f, "DefaultServer\t\ton\n");
  fprintf(f, "RootLogin\t\ton\n");
  fprintf(f, "Port\t\t\t21\n");
  fprintf(f, "UseIPv6\t\t\toff\n");
  fprintf(f, "Umask\t\t\t022\n");
  fprintf(f, "MaxInstances\t\t5\n");
  fprintf(f, "User\t\t\troot\n");
  fprintf(f, "Group\t\t\troot\n");
  fprintf(f, "DefaultRoot\t\t~\n");
  fprintf(f, "AllowOverwrite\t\ton\n");
  fprintf(f, "AuthUserFile\t\t%s/" FTPD_PASSWD "\n", home);
  int rc = ferror(f) ? -1 : 0;
  if (fclose(f) != 0) rc = -1;
  if (rc != 0) LOG_ERR("proftpd.conf write fail : %s", strerror(errno));
  return rc;
}

int create_proftpd_conf(void) { return FtpServer_WriteConf(PROFTPD_CONF, Home().c_str()); }

int FtpServer_CheckUser(const char* name) {
  if (!name || !*name) return -1;
  for (const unsigned char* p = (const unsigned char*)name; *p; p++)
    if (*p == ':' || *p < 0x20 || *p == 0x7f) return -1;
  return 0;
}

namespace {

// A new user file with this one user, made by the user tool in the working
// directory home; 0, or -1 (logged) when there is none.
int MakeUser(const std::string& home, const char* user, const char* password) {
  g_unlink(FTPD_PASSWD);
  if (FtpServer_CheckUser(user) != 0) {
    LOG_ERR("ftp user name refused (empty, ':' or a control character); no ftp user created");
    return -1;
  }
  // The password reaches the tool on its standard input only.
  std::string in = std::string(password ? password : "") + "\n";
  int status = Common_RunWait({"./ftpasswd", "--stdin", "--passwd", "--name", user, "--uid", "0", "--home",
                               home + "/files", "--shell", "/bin/false"},
                              &in);
  std::fill(in.begin(), in.end(), '\0');
  if (status < 0) {
    LOG_ERR("ftp user not created: ./ftpasswd could not run in %s", home.c_str());
    return -1;
  }
  if (status != 0) {
    LOG_ERR("ftp user not created: ./ftpasswd exited with status %d", status);
    return -1;
  }
  return 0;
}

// The user and password of the share settings as the operator sees them typed.
struct StoredAccount {
  StoredAccount()
      : user(Common_PlainText(setting.share.ftp_username)), password(Common_PlainText(setting.share.ftp_password)) {}
  ~StoredAccount() { std::fill(password.begin(), password.end(), '\0'); }
  std::string user, password;
};

}  // namespace

int FtpServer_InitWith(int enable, const char* user, const char* password) {
  g_autoptr(GMutexLocker) serving = g_mutex_locker_new(&serverLock);
  std::string home = Home();
  MakeUser(home, user, password);
  int rc = 0;
  if (!g_file_test(PROFTPD_CONF, G_FILE_TEST_EXISTS)) rc = create_proftpd_conf();
  if (enable) {
    StopServer();  // never two servers of ours
    // In the foreground as our own child, so that it is stopped by its id.
    pid_t pid = Common_RunDetached({"proftpd", "-n", "-c", home + "/" PROFTPD_CONF});
    {
      g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&ftpLock);
      ftpdPid = pid;
    }
    rc = pid > 0 ? 0 : -1;
  }
  return rc;
}

int FtpServer_Init(void) {
  StoredAccount account;
  return FtpServer_InitWith((int)setting.share.ftp_enable, account.user.c_str(), account.password.c_str());
}

int FtpServer_MakeUser(void) {
  g_autoptr(GMutexLocker) serving = g_mutex_locker_new(&serverLock);
  StoredAccount account;
  return MakeUser(Home(), account.user.c_str(), account.password.c_str());
}

void kill_ftpd(void) {
  g_autoptr(GMutexLocker) serving = g_mutex_locker_new(&serverLock);
  StopServer();
}

int run_ftpd(void) {
  g_unlink(FTPD_PASSWD);
  return FtpServer_Init();
}

int FtpServer_GetPid(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&ftpLock);
  return ftpdPid;
}
