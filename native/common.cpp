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

#include "native/debug.h"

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
  // A stale file there (a kill, or a FIFO someone put there) is replaced by a
  // file of our own; the open never waits.
  unlink(tmp.c_str());
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) return -1;
  fchmod(fd, mode);  // the umask may have taken bits away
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

int Common_OpenRegular(const std::string& path) {
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int err = errno;
    close(fd);
    errno = err;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    LOG_ERR("%s is not a regular file, skipped", path.c_str());
    errno = EINVAL;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

FILE* Common_FopenRegular(const std::string& path, const char* mode) {
  int fd = Common_OpenRegular(path);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, mode && mode[0] == 'r' && !strchr(mode, '+') ? mode : "r");
  if (!f) {
    int err = errno;
    close(fd);
    errno = err;
  }
  return f;
}

int Common_ReadRegular(const std::string& path, std::string& out, size_t maxLen) {
  out.clear();
  int fd = Common_OpenRegular(path);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || (uint64_t)st.st_size > maxLen) {
    int err = errno;
    if ((uint64_t)st.st_size > maxLen) {
      LOG_ERR("%s is %lld bytes, more than the %zu allowed; not read", path.c_str(), (long long)st.st_size, maxLen);
      err = EFBIG;
    }
    close(fd);
    errno = err;
    return -1;
  }
  out.resize((size_t)st.st_size);
  size_t got = 0;
  int err = 0;
  while (got < out.size()) {
    ssize_t n = read(fd, &out[got], out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    got += (size_t)n;
  }
  close(fd);
  out.resize(got);  // a file that shrank meanwhile gives what it had
  if (err) {
    out.clear();
    errno = err;
    return -1;
  }
  return 0;
}

int Common_KeepDamaged(const std::string& path, const char* why) {
  std::string kept = path + ".damaged";
  unlink(kept.c_str());
  // Stored files are only ever replaced by a rename, so a second link keeps
  // the damaged content; a copy where the file system has no links.
  bool ok = link(path.c_str(), kept.c_str()) == 0;
  if (!ok) {
    std::string data;
    ok = Common_ReadRegular(path, data, (size_t)64 << 20) == 0 &&
         Common_WriteFileAtomic(kept, data.data(), data.size(), 0600) == 0;
  }
  if (!ok) {
    LOG_ERR("%s is damaged (%s); no copy could be kept : %s", path.c_str(), why, g_strerror(errno));
    return -1;
  }
  LOG_ERR("%s is damaged (%s); kept as %s", path.c_str(), why, kept.c_str());
  return 0;
}

bool Common_RemoveLeftover(const std::string& path) {
  std::string tmp = path + ".new";
  struct stat st;
  if (lstat(tmp.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (unlink(tmp.c_str()) != 0) {
    LOG_ERR("cannot remove %s : %s", tmp.c_str(), g_strerror(errno));
    return false;
  }
  LOG_ERR("%s left by an unfinished save removed", tmp.c_str());
  return true;
}
