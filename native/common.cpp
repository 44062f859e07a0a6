#include "native/common.h"

#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace {

std::mutex g_childMutex;
std::set<pid_t> g_children;

std::vector<char*> Argv(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (auto& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

void ChildExited(GPid pid, gint, gpointer) {
  std::lock_guard<std::mutex> lk(g_childMutex);
  g_children.erase(pid);
  g_spawn_close_pid(pid);
}

}  // namespace

std::string Common_Path(const std::string& path) {
  const char* root = getenv("QTD_ROOT");
  if (!root || !*root || path.empty() || path[0] != '/') return path;
  std::string r = root;
  while (!r.empty() && r.back() == '/') r.pop_back();
  return r + path;
}

int Common_RunWait(const std::vector<std::string>& argv, const std::string* stdinText, std::string* stdoutText) {
  if (argv.empty()) return -1;
  auto args = Argv(argv);
  GPid pid = 0;
  gint inFd = -1, outFd = -1;
  GError* err = nullptr;
  GSpawnFlags flags = (GSpawnFlags)(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD);
  if (!stdoutText) flags = (GSpawnFlags)(flags | G_SPAWN_STDOUT_TO_DEV_NULL);
  if (!g_spawn_async_with_pipes(nullptr, args.data(), nullptr, flags, nullptr, nullptr, &pid,
                                stdinText ? &inFd : nullptr, stdoutText ? &outFd : nullptr, nullptr, &err)) {
    g_clear_error(&err);
    return -1;
  }
  if (stdinText) {
    // A child that does not read its input must not kill us with SIGPIPE.
    struct sigaction ign {}, old {};
    ign.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ign, &old);
    const char* p = stdinText->data();
    size_t left = stdinText->size();
    while (left > 0) {
      ssize_t n = write(inFd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      p += n;
      left -= (size_t)n;
    }
    close(inFd);
    sigaction(SIGPIPE, &old, nullptr);
  }
  if (stdoutText) {
    char buf[4096];
    ssize_t n;
    while ((n = read(outFd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) stdoutText->append(buf, (size_t)n);
    close(outFd);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  g_spawn_close_pid(pid);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return -1;
}

pid_t Common_RunDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  auto args = Argv(argv);
  GPid pid = 0;
  GError* err = nullptr;
  GSpawnFlags flags = (GSpawnFlags)(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD);
  if (!g_spawn_async(nullptr, args.data(), nullptr, flags, nullptr, nullptr, &pid, &err)) {
    g_clear_error(&err);
    return -1;
  }
  {
    std::lock_guard<std::mutex> lk(g_childMutex);
    g_children.insert(pid);
  }
  // Reaped by the default-context loop (thread "0") when it exits on its own.
  g_child_watch_add(pid, ChildExited, nullptr);
  return pid;
}

bool Common_ChildRunning(pid_t pid) {
  {
    std::lock_guard<std::mutex> lk(g_childMutex);
    if (!g_children.count(pid)) return false;
  }
  int status;
  pid_t r = waitpid(pid, &status, WNOHANG);
  if (r == pid || (r < 0 && errno == ECHILD)) {
    std::lock_guard<std::mutex> lk(g_childMutex);
    g_children.erase(pid);
    return false;
  }
  return true;
}

int Common_StopChild(pid_t pid, int timeoutMs) {
  if (pid <= 0) return -1;
  {
    std::lock_guard<std::mutex> lk(g_childMutex);
    if (!g_children.count(pid)) return -1;
  }
  kill(pid, SIGTERM);
  for (int waited = 0; waited <= timeoutMs; waited += 10) {
    if (!Common_ChildRunning(pid)) return 0;
    g_usleep(10000);
  }
  kill(pid, SIGKILL);
  for (int i = 0; i < 100 && Common_ChildRunning(pid); i++) g_usleep(10000);
  return 0;
}

int Common_WriteFileAtomic(const std::string& path, const void* data, size_t len, mode_t mode) {
  std::string tmp = path + ".new";
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  fchmod(fd, mode);  // also when a stale .new file was left with other bits
  const char* p = static_cast<const char*>(data);
  size_t left = len;
  bool ok = true;
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= (size_t)n;
  }
  if (ok && fsync(fd) != 0) ok = false;
  int saved = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    unlink(tmp.c_str());
    errno = saved;
    return -1;
  }
  // Make the rename itself durable.
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string(".") : std::string(path, 0, slash ? slash : 1);
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return 0;
}
