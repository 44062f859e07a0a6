/*
 * Runs the requests of thread "I": starting the access point, and saving or loading the working
 * files folder as a tar archive. Callers on any thread queue a request with Push, which also wakes
 * the loop; Net_ProcMsg then carries it out and frees it. A save or load reports its outcome as 0
 * or 1 through EwDriver_PushMsgQ_Processing. A load lists and checks the archive, unpacks it into
 * a private folder beside ./files, and swaps the two folders only after every earlier step has
 * succeeded.
 */
#include "native/net.h"

#include <errno.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "native/common.h"
#include "native/debug.h"
#include "native/ethernet.h"
#include "native/ew_driver.h"
#include "native/threads.h"
#include "native/wlan.h"

namespace {

// Null until thread "I" starts; until then Net_GetMsgQ asks the thread table for that thread's
// queue instead.
std::atomic<GAsyncQueue*> net_MsgQ{nullptr};

const char* const kFiles = "./files";

void Push(uint32_t kind, const char* path) {
  // The message is zeroed, so an absent or refused path stays empty, and the save or load then
  // fails at its empty-path check.
  NetMsg_t* m = g_new0(NetMsg_t, 1);
  m->kind = kind;
  if (path) {
    if (strlen(path) >= NET_P2P_PATH_SIZE)
      LOG_ERR("archive path too long (%zu characters), request refused", strlen(path));  // path left empty
    else
      g_strlcpy(m->path, path, sizeof m->path);
  }
  g_async_queue_push(Net_GetMsgQ(), m);
  Threads_Wake(LOOP_HOSTAPD);
}

bool IsDir(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

// Removes a file or a folder with everything in it; links are removed, never followed.
void RemoveTree(const std::string& path) {
  if (IsDir(path)) {
    if (GDir* d = g_dir_open(path.c_str(), 0, nullptr)) {
      while (const char* name = g_dir_read_name(d)) RemoveTree(path + "/" + name);
      g_dir_close(d);
    }
    g_rmdir(path.c_str());
  } else {
    g_unlink(path.c_str());
  }
}

std::vector<std::string> ListDir(const std::string& path) {
  std::vector<std::string> names;
  if (GDir* d = g_dir_open(path.c_str(), 0, nullptr)) {
    while (const char* name = g_dir_read_name(d)) names.push_back(name);
    g_dir_close(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// One line of "tar -tv --full-time --numeric-owner": the type character and the
// member name (the text after mode, owner, size, date and time).
bool SplitListing(const std::string& line, char* type, std::string* name) {
  if (line.empty()) return false;
  *type = line[0];
  size_t pos = 0;
  // Skips five fields separated by runs of blanks: mode (whose first character is the type),
  // owner/group, size, date and time. The name is everything after the single blank behind the
  // time, with any blanks inside it kept.
  for (int field = 0; field < 5; field++) {
    pos = line.find_first_not_of(' ', pos);
    if (pos == std::string::npos) return false;
    pos = line.find(' ', pos);
    if (pos == std::string::npos) return false;
  }
  *name = line.substr(pos + 1);
  return !name->empty();
}

bool SafeMemberName(const std::string& name) {
  // A name must be "./files/" itself or begin with it, and no part between slashes may be "..".
  // For example, "./files/a/../../x" is refused.
  if (name != "./files/" && name.rfind("./files/", 0) != 0) return false;
  gchar** parts = g_strsplit(name.c_str(), "/", -1);
  bool ok = true;
  for (gchar** p = parts; *p; p++)
    if (strcmp(*p, "..") == 0) ok = false;
  g_strfreev(parts);
  return ok;
}

// Lists the archive and accepts only plain files and folders under "./files/".
int CheckArchive(const char* path) {
  std::string out;
  // Escape quoting writes control characters in names as escapes, so each member stays on one
  // listing line.
  int rc = Common_RunWait({"tar", "--force-local", "--numeric-owner", "--full-time", "--quoting-style=escape", "-tvf",
                           path},
                          nullptr, &out);
  if (rc != 0) {
    LOG_ERR("p2p archive cannot be read : %s", path);
    return -1;
  }
  gchar** lines = g_strsplit(out.c_str(), "\n", -1);
  int result = 0;
  // Empty lines, such as the one after the final line feed, are skipped; the first refused member
  // ends the scan.
  for (gchar** l = lines; *l && result == 0; l++) {
    if (!**l) continue;
    char type;
    std::string name;
    if (!SplitListing(*l, &type, &name)) {
      LOG_ERR("p2p archive refused, unreadable member line : %s", *l);
      result = -1;
    } else if (type != '-' && type != 'd') {
      LOG_ERR("p2p archive refused, member is not a plain file or folder : %s", name.c_str());
      result = -1;
    } else if (!SafeMemberName(name)) {
      LOG_ERR("p2p archive refused, member outside ./files : %s", name.c_str());
      result = -1;
    }
  }
  g_strfreev(lines);
  return result;
}

// Unpacked entries keep their permission bits only: an archive's set-user-ID,
// set-group-ID and sticky bits are dropped. Links are not followed. False when
// a mode could not be changed.
bool DropSpecialModes(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return true;
  bool ok = true;
  // 07000 covers the set-user-ID, set-group-ID and sticky bits: mode 04755 becomes 0755.
  if ((st.st_mode & 07000) && chmod(path.c_str(), st.st_mode & 0777) != 0) {
    LOG_ERR("p2p load : cannot change the mode of %s : %s", path.c_str(), strerror(errno));
    ok = false;
  }
  if (S_ISDIR(st.st_mode))
    for (const std::string& name : ListDir(path)) ok = DropSpecialModes(path + "/" + name) && ok;
  return ok;
}

// Moves the kept entries of the old folder (the logs and hidden entries) into
// the unpacked one. Returns the names moved, for a rollback.
std::vector<std::string> MoveKeptEntries(const std::string& from, const std::string& to) {
  std::vector<std::string> moved;
  for (const std::string& name : ListDir(from)) {
    // Only "log" and names beginning with a dot are carried over; everything else comes from the
    // archive.
    if (name != "log" && name[0] != '.') continue;
    std::string dst = to + "/" + name;
    if (name == "log") RemoveTree(dst);  // the controller keeps its own logs
    if (Exists(dst)) continue;           // the archive's hidden entry replaces ours
    if (g_rename((from + "/" + name).c_str(), dst.c_str()) == 0) moved.push_back(name);
  }
  return moved;
}

}  // namespace

void Net_SetMsgQ(GAsyncQueue* queue) { net_MsgQ.store(queue); }

GAsyncQueue* Net_GetMsgQ(void) {
  GAsyncQueue* q = net_MsgQ.load();
  return q ? q : Threads_GetQueue(LOOP_HOSTAPD);
}

void Net_PushMsgQ_RunHostapd(void) { Push(NET_MSG_RUN_HOSTAPD, nullptr); }
void Net_PushMsgQ_P2PSave(const char* path) { Push(NET_MSG_P2P_SAVE, path); }
void Net_PushMsgQ_P2PLoad(const char* path) { Push(NET_MSG_P2P_LOAD, path); }

int Net_P2PSave(const char* path) {
  if (!path || !*path) {
    LOG_ERR("p2p save : no archive path");
    return -1;
  }
  // --exclude=log also drops log entries below the top level. Hidden top-level entries stay out
  // because only the members listed below are named.
  std::vector<std::string> argv = {"tar", "--force-local", "--exclude=log", "-cf", Common_Path(path)};
  for (const std::string& name : ListDir(kFiles))
    if (name[0] != '.' && name != "log") argv.push_back(std::string(kFiles) + "/" + name);
  if (Common_RunWait(argv) != 0) {
    LOG_ERR("p2p save failed : %s", path);
    return -1;
  }
  return 0;
}

int Net_P2PLoad(const char* path) {
  if (!path || !*path) {
    LOG_ERR("p2p load : no archive path");
    return -1;
  }
  const std::string archive = Common_Path(path);
  if (CheckArchive(archive.c_str()) != 0) return -1;

  // Unpacked beside ./files, swapped in only when complete.
  gchar* staging = g_strdup("./.p2p_load.XXXXXX");
  if (!g_mkdtemp(staging)) {
    LOG_ERR("p2p load : cannot create a folder beside ./files : %s", strerror(errno));
    g_free(staging);
    return -1;
  }
  std::string stage = staging;
  g_free(staging);
  std::string fresh = stage + "/files";
  std::string old = stage + "/old";

  // Every member was checked to begin with ./files/, so the unpacked tree lands in stage/files.
  if (Common_RunWait({"tar", "--force-local", "-xf", archive, "-C", stage}) != 0) {
    LOG_ERR("p2p load failed, archive did not unpack : %s", path);
    RemoveTree(stage);
    return -1;
  }
  if (!DropSpecialModes(stage)) {
    LOG_ERR("p2p load failed, unpacked modes could not be made safe : %s", path);
    RemoveTree(stage);
    return -1;
  }
  // An archive with no files folder still yields an empty new ./files.
  if (!IsDir(fresh) && g_mkdir(fresh.c_str(), 0777) != 0) {
    LOG_ERR("p2p load : cannot create %s : %s", fresh.c_str(), strerror(errno));
    RemoveTree(stage);
    return -1;
  }

  int rc = 0;
  if (IsDir(kFiles)) {
    // If a later rename fails, the names returned here are moved back into ./files.
    std::vector<std::string> moved = MoveKeptEntries(kFiles, fresh);
    if (g_rename(kFiles, old.c_str()) != 0) {
      LOG_ERR("p2p load : cannot move ./files aside : %s", strerror(errno));
      for (const std::string& n : moved) g_rename((fresh + "/" + n).c_str(), (std::string(kFiles) + "/" + n).c_str());
      rc = -1;
    } else if (g_rename(fresh.c_str(), kFiles) != 0) {
      LOG_ERR("p2p load : cannot put the new ./files in place : %s", strerror(errno));
      // The old folder returns to ./files first, so the moved entries have somewhere to go back
      // to.
      g_rename(old.c_str(), kFiles);
      for (const std::string& n : moved) g_rename((fresh + "/" + n).c_str(), (std::string(kFiles) + "/" + n).c_str());
      rc = -1;
    }
  } else if (g_rename(fresh.c_str(), kFiles) != 0) {
    LOG_ERR("p2p load : cannot put the new ./files in place : %s", strerror(errno));
    rc = -1;
  }
  // After either path, stage holds the old ./files or the unused new one, and both are removed
  // with it.
  RemoveTree(stage);
  return rc;
}

void Net_ProcMsg(gpointer record) {
  NetMsg_t* m = static_cast<NetMsg_t*>(record);
  if (!m) return;
  switch (m->kind) {
    case NET_MSG_RUN_HOSTAPD: Hostapd_Run(); break;
    case NET_MSG_P2P_SAVE:
    case NET_MSG_P2P_LOAD: {
      int rc = m->kind == NET_MSG_P2P_SAVE ? Net_P2PSave(m->path) : Net_P2PLoad(m->path);
      // Any nonzero rc is reported as 1.
      EwDriver_PushMsgQ_Processing(rc == 0 ? 0 : 1);
      break;
    }
    default: break;
  }
  g_free(m);
}

gboolean Net_ProcMsgQ(gpointer) {
  // Takes at most one request per call; G_SOURCE_CONTINUE keeps the source attached.
  if (gpointer rec = g_async_queue_try_pop(Net_GetMsgQ())) Net_ProcMsg(rec);
  return G_SOURCE_CONTINUE;
}

namespace {

void StartNetlink(GMainContext*) { Net_OpenNlink_Route(); }
void StartMicroSd(GMainContext*) { Net_OpenNlink_Kobj(); }
void StartNetQueue(GMainContext*) { Net_SetMsgQ(Threads_GetQueue(LOOP_HOSTAPD)); }

}  // namespace

// Each hook runs when its thread starts: thread "I" gets its queue, and Net_ProcMsg consumes the
// records.
void Net_SetupThreads(void) {
  Threads_SetStartHook(LOOP_NETLINK, StartNetlink);
  Threads_SetStartHook(LOOP_MICROSD, StartMicroSd);
  Threads_SetStartHook(LOOP_HOSTAPD, StartNetQueue);
  Threads_SetConsumer(LOOP_HOSTAPD, Net_ProcMsg);
}
