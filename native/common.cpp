#include "native/common.h"

#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <spawn.h>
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

// A pipe when wanted, both ends above the standard descriptors (so that
// placing one end at 0 or 1 in the child cannot close the other).
bool Pipe(bool wanted, int fds[2]) {
  if (!wanted) return true;
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  for (int i = 0; i < 2; i++)
    if (fds[i] < 3) {
      int high = fcntl(fds[i], F_DUPFD_CLOEXEC, 3);
      close(fds[i]);
      fds[i] = high;
      if (high < 0) return false;
    }
  return true;
}

// Where the child's standard output goes when no pipe is given.
constexpr int kInherit = -1;
constexpr int kToNull = -2;

// Starts argv[0] (searched on PATH unless it names a path) without copying
// this process: standard input from inFd or /dev/null, standard output to
// outFd, /dev/null or ours, our standard error; no other descriptor of ours
// and the signals the runtime handles back at their defaults. A file that is
// not a program but a script without "#!" is run by /bin/sh, as execvp does.
// The child's id, or -1 when it could not start.
pid_t Spawn(const std::vector<std::string>& argv, int inFd, int outFd) {
  posix_spawn_file_actions_t fa;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&fa);
  posix_spawnattr_init(&attr);
  if (inFd >= 0)
    posix_spawn_file_actions_adddup2(&fa, inFd, 0);
  else
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (outFd >= 0)
    posix_spawn_file_actions_adddup2(&fa, outFd, 1);
  else if (outFd == kToNull)
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&fa, 3);
  sigset_t dfl;
  sigemptyset(&dfl);
  for (int sig : {SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&dfl, sig);
  posix_spawnattr_setsigdefault(&attr, &dfl);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  auto args = Argv(argv);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &fa, &attr, args.data(), environ);
  if (rc == ENOEXEC) {
    gchar* path = strchr(args[0], '/') ? g_strdup(args[0]) : g_find_program_in_path(args[0]);
    if (path) {
      std::vector<char*> sh = {const_cast<char*>("/bin/sh"), path};
      sh.insert(sh.end(), args.begin() + 1, args.end());
      rc = posix_spawn(&pid, sh[0], &fa, &attr, sh.data(), environ);
      g_free(path);
    }
  }
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

void ChildExited(GPid pid, gint, gpointer) {
  std::lock_guard<std::mutex> lk(g_childMutex);
  g_children.erase(pid);
}

}  // namespace

std::string Common_Path(const std::string& path) {
  const char* root = getenv("QTD_ROOT");
  if (!root || !*root || path.empty() || path[0] != '/') return path;
  std::string r = root;
  while (!r.empty() && r.back() == '/') r.pop_back();
  return r + path;
}

std::string Common_PlainText(const char* text) {
  std::string out;
  for (const char* p = text ? text : ""; *p; p++) {
    if (*p == '%') {
      if (!p[1]) break;
      out += *++p;
    } else if (*p != '^' && *p != '~' && *p != '\r') {
      out += *p;
    }
  }
  return out;
}

int Common_RunWait(const std::vector<std::string>& argv, const std::string* stdinText, std::string* stdoutText) {
  if (argv.empty()) return -1;
  int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1};
  if (!Pipe(stdinText != nullptr, inPipe) || !Pipe(stdoutText != nullptr, outPipe)) {
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1]})
      if (fd >= 0) close(fd);
    return -1;
  }
  pid_t pid = Spawn(argv, inPipe[0], stdoutText ? outPipe[1] : kToNull);
  for (int fd : {inPipe[0], outPipe[1]})
    if (fd >= 0) close(fd);
  if (pid < 0) {
    for (int fd : {inPipe[1], outPipe[0]})
      if (fd >= 0) close(fd);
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
      ssize_t n = write(inPipe[1], p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      p += n;
      left -= (size_t)n;
    }
    close(inPipe[1]);
    sigaction(SIGPIPE, &old, nullptr);
  }
  if (stdoutText) {
    char buf[4096];
    ssize_t n;
    while ((n = read(outPipe[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) stdoutText->append(buf, (size_t)n);
    close(outPipe[0]);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return -1;
}

pid_t Common_RunDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  pid_t pid = Spawn(argv, -1, kInherit);  // input from /dev/null, our output
  if (pid < 0) return -1;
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
