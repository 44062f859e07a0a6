/*
 * Backs the file-browser screens. It lists a folder's subfolders and files, the selected items and
 * the mounted drives into module-level arrays that the screens read by index. It also copies,
 * moves, renames, creates and removes entries. Every path given is first passed through
 * Common_Path. A copy is built under a hidden temporary name beside its destination, and the
 * destination is touched only once that copy is complete. Removal and copy walk folder trees by
 * entry name without following links, down to a depth limit. Item pointers handed out stay valid
 * only until the next refresh of their list, which frees and rebuilds the array.
 */
#include "native/browser.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "native/common.h"
#include "native/debug.h"

namespace {

// One drive name per entry of drvs, cut to BROWSER_DRV_NAME_SIZE bytes including the terminator.
struct DrvName_t {
  char name[BROWSER_DRV_NAME_SIZE];
};

// Filled by Browser_Refresh_DirAndFiles and sorted by name; selected items are later copied out
// into sels.
GArray* dirs = nullptr;   // BrowserItem_t
GArray* files = nullptr;  // BrowserItem_t
GArray* sels = nullptr;   // BrowserItem_t
GArray* drvs = nullptr;   // DrvName_t

// Deeper folders than this are left in place by the removals.
constexpr int kMaxRemoveDepth = 128;

// Frees the old array and makes an empty, zero-filling one, so any pointer from ItemAt into the
// old array is dangling afterwards.
void Renew(GArray** list, guint elementSize) {
  if (*list) g_array_free(*list, TRUE);
  *list = g_array_new(FALSE, TRUE, elementSize);
}

int Len(const GArray* list) { return list ? (int)list->len : 0; }

// Null for a list never built or an index out of range; otherwise a pointer into the array, so
// edits such as the select mark reach the list itself.
BrowserItem_t* ItemAt(GArray* list, int n) {
  if (!list || n < 0 || n >= (int)list->len) return nullptr;
  return &g_array_index(list, BrowserItem_t, n);
}

int RemoveAt(int dirFd, const char* name, int depth);

// Removes every entry of the open folder fd (taken over and closed).
int RemoveInside(int fd, int depth) {
  // Depth grows by one per nested folder, so a tree more than 128 folders deep is refused at that
  // level while shallower entries are still removed.
  if (depth > kMaxRemoveDepth) {
    LOG_ERR("folder tree too deep to remove");
    close(fd);
    return -1;
  }
  DIR* d = fdopendir(fd);
  if (!d) {
    close(fd);
    return -1;
  }
  // Names first, removals after: the folder does not change under readdir.
  GPtrArray* names = g_ptr_array_new_with_free_func(g_free);
  while (struct dirent* e = readdir(d)) {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    g_ptr_array_add(names, g_strdup(e->d_name));
  }
  // A failed entry does not stop the loop: the rest are still removed and -1 reports that
  // something stayed.
  int rc = 0;
  for (guint i = 0; i < names->len; i++)
    if (RemoveAt(dirfd(d), static_cast<const char*>(g_ptr_array_index(names, i)), depth) != 0) rc = -1;
  g_ptr_array_free(names, TRUE);
  closedir(d);
  return rc;
}

// Removes one entry of a folder: a folder with its content, anything else
// (a link included) by unlinking the entry itself.
int RemoveAt(int dirFd, const char* name, int depth) {
  struct stat st;
  // An entry already gone counts as removed, so two removals racing over one tree do not report
  // failure.
  if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : -1;
  if (!S_ISDIR(st.st_mode)) {
    if (unlinkat(dirFd, name, 0) == 0 || errno == ENOENT) return 0;
    LOG_ERR("%s remove fail (%s)", name, g_strerror(errno));
    return -1;
  }
  // O_NOFOLLOW: a folder swapped for a link meanwhile is not entered.
  int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  int rc = fd >= 0 ? RemoveInside(fd, depth + 1) : -1;
  // Runs even when emptying failed; removing a folder that is not empty then fails too and sets
  // rc.
  if (unlinkat(dirFd, name, AT_REMOVEDIR) != 0) {
    LOG_ERR("%s remove fail (%s)", name, g_strerror(errno));
    rc = -1;
  }
  return rc;
}

// Puts the same text in every field, used to mark a missing path ("0") or a failed query (empty).
void SetAll(BrowserStorage_t* out, const char* text) {
  char* fields[] = {out->totalGB, out->freeGB, out->usedGB, out->totalMB, out->freeMB, out->usedMB, out->usedPercent};
  for (char* f : fields) g_strlcpy(f, text, sizeof out->totalGB);
}

}  // namespace

// Byte order through strcmp, so upper case sorts before lower case: "B" comes before "a".
int Browser_SortItem_ByName(const void* a, const void* b) {
  return strcmp(static_cast<const BrowserItem_t*>(a)->name, static_cast<const BrowserItem_t*>(b)->name);
}

int Browser_Refresh_DirAndFiles(const char* path) {
  if (!path) {
    LOG_ERR("invalid directory path (%p)", (const void*)path);
    return -1;
  }
  // Both lists are emptied before the folder is opened, so a folder that cannot be opened leaves
  // them empty rather than stale.
  Renew(&dirs, sizeof(BrowserItem_t));
  Renew(&files, sizeof(BrowserItem_t));
  const std::string folder = Common_Path(path);
  DIR* d = opendir(folder.c_str());
  if (!d) {
    LOG_ERR("directory open fail (%s)", path);
    return -1;
  }
  while (struct dirent* e = readdir(d)) {
    // Hidden names are skipped, which also keeps the ".qtdcopy-" temporaries of a copy in progress
    // out of the lists.
    if (e->d_name[0] == '.') continue;
    struct stat st;
    // The entry itself is examined, not its target, so a link to a folder is listed as a file.
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    BrowserItem_t item{};
    g_strlcpy(item.name, e->d_name, sizeof item.name);
    item.is_dir = S_ISDIR(st.st_mode) ? 1 : 0;
    // Sizes above 4 GiB - 1 are capped at UINT32_MAX rather than wrapped.
    item.size = st.st_size > (off_t)UINT32_MAX ? UINT32_MAX : (uint32_t)st.st_size;
    g_array_append_val(item.is_dir ? dirs : files, item);
  }
  closedir(d);
  g_array_sort(dirs, Browser_SortItem_ByName);
  g_array_sort(files, Browser_SortItem_ByName);
  return 0;
}

int Browser_Refresh_SelectedItems(void) {
  Renew(&sels, sizeof(BrowserItem_t));
  // Folders first, then files, each in its sorted order; sels holds copies, so later select marks
  // do not reach it until the next refresh.
  for (GArray* list : {dirs, files}) {
    if (!list) continue;
    for (guint i = 0; i < list->len; i++) {
      const BrowserItem_t& item = g_array_index(list, BrowserItem_t, i);
      if (item.selected) g_array_append_val(sels, item);
    }
  }
  return (int)sels->len;
}

int Browser_Refresh_Drvs(void) {
  Renew(&drvs, sizeof(DrvName_t));
  const std::string media = Common_Path("/media");
  DIR* d = opendir(media.c_str());
  if (!d) {
    LOG_ERR("directory open fail (%s)", "/media");
    // Returns 0 rather than -1, so a missing /media reads as no drives.
    return 0;
  }
  while (struct dirent* e = readdir(d)) {
    const char* name = e->d_name;
    if (name[0] == '.' || strcmp(name, "mmcblk3p1") == 0 || strcmp(name, "mmcblk3p2") == 0) continue;
    struct stat st;
    // A drive is a folder under /media whose name also exists under /dev; the two excluded names
    // are never listed.
    if (fstatat(dirfd(d), name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) continue;
    const std::string dev = Common_Path(std::string("/dev/") + name);
    if (lstat(dev.c_str(), &st) != 0) continue;
    DrvName_t drv{};
    g_strlcpy(drv.name, name, sizeof drv.name);
    g_array_append_val(drvs, drv);
  }
  closedir(d);
  return (int)drvs->len;
}

int Browser_GetDirsLen(void) { return Len(dirs); }
int Browser_GetFilesLen(void) { return Len(files); }
int Browser_GetSelsLen(void) { return Len(sels); }
int Browser_GetDrvsLen(void) { return Len(drvs); }
BrowserItem_t* Browser_GetDir(int n) { return ItemAt(dirs, n); }
BrowserItem_t* Browser_GetFile(int n) { return ItemAt(files, n); }
const BrowserItem_t* Browser_GetSel(int n) { return ItemAt(sels, n); }

const char* Browser_GetDrv(int n) {
  if (!drvs || n < 0 || n >= (int)drvs->len) return nullptr;
  return g_array_index(drvs, DrvName_t, n).name;
}

int Browser_CheckFileDirExist(const char* path) {
  if (!path) return -1;
  struct stat st;
  return lstat(Common_Path(path).c_str(), &st) == 0 ? 0 : -1;
}

// Returns 1 with every field "0" when the path does not exist, -1 with empty fields when the file
// system cannot be queried, and 0 otherwise. For example, 262144 blocks of 4096 bytes with 65536
// free give totalGB "1.0", totalMB "1024", usedMB "768" and usedPercent "75".
int Browser_GetStorageUsage(const char* path, BrowserStorage_t* out) {
  if (!out) return -1;
  struct stat st;
  if (!path || stat(Common_Path(path).c_str(), &st) != 0) {
    SetAll(out, "0");
    return 1;
  }
  struct statvfs vfs;
  if (statvfs(Common_Path(path).c_str(), &vfs) != 0) {
    SetAll(out, "");
    return -1;
  }
  const double total = (double)vfs.f_frsize * (double)vfs.f_blocks;
  const double freeBytes = (double)vfs.f_frsize * (double)vfs.f_bfree;
  const double used = total - freeBytes;
  const double gib = 1024.0 * 1024.0 * 1024.0, mib = 1024.0 * 1024.0;
  snprintf(out->totalGB, sizeof out->totalGB, "%.1f", total / gib);
  snprintf(out->freeGB, sizeof out->freeGB, "%.1f", freeBytes / gib);
  snprintf(out->usedGB, sizeof out->usedGB, "%.1f", used / gib);
  snprintf(out->totalMB, sizeof out->totalMB, "%.0f", total / mib);
  snprintf(out->freeMB, sizeof out->freeMB, "%.0f", freeBytes / mib);
  snprintf(out->usedMB, sizeof out->usedMB, "%.0f", used / mib);
  // An empty file system (no blocks) is 0 % used rather than a division by zero.
  snprintf(out->usedPercent, sizeof out->usedPercent, "%.0f", total > 0 ? (used / mib) / (total / mib) * 100.0 : 0.0);
  return 0;
}

int Browser_RemoveTree(const char* path) {
  if (!path || !*path) return -1;
  // The entry is removed whole: a folder with its content, and a link as the link itself, never
  // its target.
  return RemoveAt(AT_FDCWD, Common_Path(path).c_str(), 0);
}

int Browser_RemoveContents(const char* path) {
  if (!path || !*path) return -1;
  // The folder itself must be a real folder: a link in its place is refused.
  int fd = open(Common_Path(path).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    LOG_ERR("%s open fail (%s)", path, g_strerror(errno));
    return -1;
  }
  return RemoveInside(fd, 0);
}

// Both steps run even when the first fails. The folder "files" itself stays, and only its content
// is removed.
int Browser_FactoryReset(void) {
  int rc = 0;
  if (unlink("regtools") != 0 && errno != ENOENT) {
    LOG_ERR("regtools remove fail (%s)", g_strerror(errno));
    rc = -1;
  }
  if (Browser_RemoveContents("files") != 0) rc = -1;
  return rc;
}

int Browser_SetProgramExecutable(void) {
  const std::string path = Common_Path(BROWSER_PROGRAM_FILE);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) LOG_ERR("%s : %s", path.c_str(), g_strerror(errno));
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    LOG_ERR("%s : not a regular file", path.c_str());
    errno = EINVAL;
    return -1;
  }
  // Keeps every existing mode bit and adds execute for owner, group and others: 0644 becomes 0755.
  if (chmod(path.c_str(), (st.st_mode & 07777) | 0111) != 0) {
    LOG_ERR("%s : %s", path.c_str(), g_strerror(errno));
    return -1;
  }
  return 0;
}

// Only the space character counts, so an empty text gives 0 and a text holding a tab gives 0.
int Browser_CheckOnlySpace(const char* text) {
  if (!text || !*text) return 0;
  for (const char* p = text; *p; p++)
    if (*p != ' ') return 0;
  return 1;
}

int Browser_CheckSpectialChar(const char* text) {
  static const char* const kSpecial[] = {"/", "[", "]", "!", "@", "#", "$", "%%", "^",
                                         "&", "*", "(", ")", "{", "}", "?", "<", ">"};
  if (!text || !*text) return 0;
  for (const char* s : kSpecial)
    if (strstr(text, s)) return 1;
  return 0;
}

// ---- copy, move, rename, new folder -----------------------------------------

namespace {

// "a/b" gives "a", "/x" gives "/", and a name without a slash gives ".".
std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // A path ending in a slash gives an empty name, which CheckCopy refuses.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Present(const std::string& path, struct stat* st = nullptr) {
  struct stat tmp;
  return lstat(path.c_str(), st ? st : &tmp) == 0;
}

// A hidden name beside path for a copy being made (never listed by the lists).
std::string TempBeside(const std::string& path) {
  // The counter and the process id make a fresh name, and the loop skips any name in use. The
  // later create (O_EXCL open or mkdir) fails rather than overwrites if the name is taken in
  // between.
  static unsigned counter = 0;
  std::string parent = ParentOf(path);
  for (;;) {
    std::string tmp = parent + "/.qtdcopy-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    if (!Present(tmp)) return tmp;
  }
}

// The path with its folder resolved (links in the folder part followed, the
// last name itself not); empty when the folder does not exist.
std::string Canonical(const std::string& path) {
  // Only the folder part must exist: "/media/usb/../x" resolves its folder to "/media" and gives
  // "/media/x" whether or not x exists.
  char* dir = realpath(ParentOf(path).c_str(), nullptr);
  if (!dir) return std::string();
  std::string out = dir;
  free(dir);
  std::string base = BaseOf(path);
  if (base.empty() || base == ".") return out;
  if (out != "/") out += "/";
  return out + base;
}

// True when the resolved path d is the folder s or lies inside it.
bool UnderOrSame(const std::string& s, const std::string& d) {
  if (s.empty() || d.empty()) return false;
  if (d == s) return true;
  // The character after the prefix must be a slash, so "/a/bc" is not under "/a/b" while "/a/b/c"
  // is; every path is under "/".
  return d.size() > s.size() && d.compare(0, s.size(), s) == 0 && (s == "/" || d[s.size()] == '/');
}

// Used to refuse copying or moving a folder onto itself or into one of its own subfolders.
bool InsideCanonical(const std::string& src, const std::string& dst) {
  return UnderOrSame(Canonical(src), Canonical(dst));
}

// Opens a regular file for reading; a link in its own name is not followed and
// anything else (folder, pipe, device) is refused with EINVAL.
int OpenRegularEntry(const std::string& path, struct stat* out = nullptr) {
  // O_NOFOLLOW makes a link fail with ELOOP. O_NONBLOCK keeps the open of a pipe from waiting for
  // a writer before fstat rejects it.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat tmp;
  struct stat& st = out ? *out : tmp;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

// Flushes the folder's entries so a create or rename in it lasts; failures are ignored.
void SyncFolder(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

bool WriteAll(int fd, const char* p, size_t left) {
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes would otherwise loop for ever, so it is reported as a full device.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    left -= (size_t)n;
  }
  return true;
}

int CopyFileTo(const std::string& src, const std::string& dst) {
  struct stat st;
  int in = OpenRegularEntry(src, &st);
  if (in < 0) return -1;
  // The new file is private (0600) and must not already exist; the source's mode and times are
  // applied only after its data reached the disk.
  int out = open(dst.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    int err = errno;
    close(in);
    errno = err;
    return -1;
  }
  bool ok = true;
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    // EAGAIN is retried because the source was opened non-blocking.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!WriteAll(out, buf, (size_t)n)) {
      ok = false;
      break;
    }
  }
  if (ok && fsync(out) != 0) ok = false;
  // errno is saved here and restored at the end so the closes do not hide the first failure from
  // the caller.
  int err = errno;
  if (ok) {
    // Only permission bits are copied, so set-user and set-group bits of the source are dropped.
    fchmod(out, st.st_mode & 0777);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    futimens(out, times);
  }
  if (close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  close(in);
  errno = err;
  return ok ? 0 : -1;
}

// Copies src (file, link or folder with its content) to dst, which must not
// exist. A part made before a failure is left for the caller to remove.
int CopyEntry(const std::string& src, const std::string& dst, int depth) {
  if (depth > kMaxRemoveDepth) {
    LOG_ERR("folder tree too deep to copy");
    errno = ELOOP;
    return -1;
  }
  struct stat st;
  if (lstat(src.c_str(), &st) != 0) return -1;
  // A link is copied as a link with its stored target text, not with the target's content.
  if (S_ISLNK(st.st_mode)) {
    std::string target(PATH_MAX, '\0');
    ssize_t n = readlink(src.c_str(), &target[0], target.size());
    if (n < 0) return -1;
    target.resize((size_t)n);
    return symlink(target.c_str(), dst.c_str());
  }
  if (S_ISREG(st.st_mode)) return CopyFileTo(src, dst);
  if (!S_ISDIR(st.st_mode)) {
    LOG_ERR("%s is not a file, folder or link; not copied", src.c_str());
    errno = EINVAL;
    return -1;
  }
  // The new folder stays 0700 while it is filled and only then gets the source's mode, so a
  // read-only source folder can still be copied into.
  if (mkdir(dst.c_str(), 0700) != 0) return -1;
  DIR* d = opendir(src.c_str());
  if (!d) return -1;
  std::vector<std::string> names;
  while (struct dirent* e = readdir(d)) {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    names.push_back(e->d_name);
  }
  closedir(d);
  // The first failing entry stops the copy; the part already made stays for CopyPlaced to discard.
  for (const auto& name : names)
    if (CopyEntry(src + "/" + name, dst + "/" + name, depth + 1) != 0) return -1;
  chmod(dst.c_str(), st.st_mode & 0777);
  SyncFolder(dst);
  return 0;
}

// Keeps errno from the failure being reported, since the removal may change it.
void Discard(const std::string& path) {
  int err = errno;
  RemoveAt(AT_FDCWD, path.c_str(), 0);
  errno = err;
}

// Puts the finished entry tmp in place of dst. A file or link replaces a file
// or link by one rename; where a folder is involved the two are swapped in one
// step (or, where the file system cannot swap, the old one is moved aside
// first and put back on failure) and the old one removed.
int PlaceOver(const std::string& tmp, const std::string& dst) {
  struct stat ts, ds;
  if (lstat(tmp.c_str(), &ts) != 0) return -1;
  // Nothing at dst, or no folder on either side: a plain rename puts tmp in place, replacing a
  // file or link in one step.
  if (!Present(dst, &ds) || (!S_ISDIR(ts.st_mode) && !S_ISDIR(ds.st_mode))) return rename(tmp.c_str(), dst.c_str());
  if (renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, dst.c_str(), RENAME_EXCHANGE) == 0) {
    RemoveAt(AT_FDCWD, tmp.c_str(), 0);
    return 0;
  }
  // These three errors mean the exchange is not supported there; any other error is returned as it
  // is.
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return -1;
  std::string old = TempBeside(dst);
  if (rename(dst.c_str(), old.c_str()) != 0) return -1;
  if (rename(tmp.c_str(), dst.c_str()) != 0) {
    int err = errno;
    // Puts the old entry back under its own name before the error is returned.
    rename(old.c_str(), dst.c_str());
    errno = err;
    return -1;
  }
  RemoveAt(AT_FDCWD, old.c_str(), 0);
  return 0;
}

// The checks shared by copy and move; 0 when the operation may go on.
int CheckCopy(const char* what, const std::string& src, const std::string& dst, int replace) {
  std::string base = BaseOf(dst);
  // "dir/", "." and ".." name no new entry and are refused before anything is looked up.
  if (base.empty() || base == "." || base == "..") {
    LOG_ERR("%s %s : invalid destination %s", what, src.c_str(), dst.c_str());
    errno = EINVAL;
    return -1;
  }
  if (!Present(src)) {
    LOG_ERR("%s %s fail (%s)", what, src.c_str(), g_strerror(errno));
    return -1;
  }
  if (InsideCanonical(src, dst)) {
    LOG_ERR("%s %s onto itself or into its own folder (%s) refused", what, src.c_str(), dst.c_str());
    errno = EINVAL;
    return -1;
  }
  // With replace set, an existing destination is allowed and is replaced whole; a folder is not
  // merged with the source.
  if (!replace && Present(dst)) {
    LOG_ERR("%s %s : %s exists", what, src.c_str(), dst.c_str());
    errno = EEXIST;
    return -1;
  }
  return 0;
}

int CopyPlaced(const std::string& s, const std::string& d) {
  // The temporary copy lies in the destination's own folder, so putting it in place is a rename
  // within one file system.
  std::string tmp = TempBeside(d);
  if (CopyEntry(s, tmp, 0) != 0 || PlaceOver(tmp, d) != 0) {
    LOG_ERR("copy %s to %s fail (%s)", s.c_str(), d.c_str(), g_strerror(errno));
    Discard(tmp);
    return -1;
  }
  SyncFolder(ParentOf(d));
  return 0;
}

}  // namespace

// Returns 0, or -1 with errno set; the destination is left untouched when the copy fails before it
// is put in place.
int Browser_Copy(const char* src, const char* dst, int replace) {
  if (!src || !dst || !*src || !*dst) {
    errno = EINVAL;
    return -1;
  }
  std::string s = Common_Path(src), d = Common_Path(dst);
  if (CheckCopy("copy", s, d, replace) != 0) return -1;
  return CopyPlaced(s, d);
}

int Browser_Move(const char* src, const char* dst, int replace) {
  if (!src || !dst || !*src || !*dst) {
    errno = EINVAL;
    return -1;
  }
  std::string s = Common_Path(src), d = Common_Path(dst);
  if (CheckCopy("move", s, d, replace) != 0) return -1;
  struct stat ss, ds;
  lstat(s.c_str(), &ss);
  int rc;
  if (!Present(d, &ds)) {
    // RENAME_NOREPLACE fails rather than overwrites an entry that appeared after the check;
    // systems without it fall back to rename.
    rc = renameat2(AT_FDCWD, s.c_str(), AT_FDCWD, d.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) rc = rename(s.c_str(), d.c_str());
  } else if (!S_ISDIR(ss.st_mode) && !S_ISDIR(ds.st_mode)) {
    rc = rename(s.c_str(), d.c_str());
  } else {
    // A folder involved: swap, then remove what was the destination.
    rc = renameat2(AT_FDCWD, s.c_str(), AT_FDCWD, d.c_str(), RENAME_EXCHANGE);
    if (rc == 0) {
      RemoveAt(AT_FDCWD, s.c_str(), 0);
    } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
      // The source is first moved beside the destination, so PlaceOver can swap it in; on failure
      // it goes back under its old name.
      std::string tmp = TempBeside(d);
      rc = rename(s.c_str(), tmp.c_str());
      if (rc == 0 && (rc = PlaceOver(tmp, d)) != 0) {
        int err = errno;
        rename(tmp.c_str(), s.c_str());
        errno = err;
      }
    }
  }
  if (rc == 0) {
    SyncFolder(ParentOf(d));
    return 0;
  }
  // EXDEV means source and destination lie on different file systems, which no rename can cross.
  if (errno != EXDEV) {
    LOG_ERR("move %s to %s fail (%s)", s.c_str(), d.c_str(), g_strerror(errno));
    return -1;
  }
  // Another file system: a copy put in place, then the source removed.
  if (CopyPlaced(s, d) != 0) return -1;
  // Here the destination is already complete, yet -1 is returned because part of the source stays.
  if (RemoveAt(AT_FDCWD, s.c_str(), 0) != 0) {
    LOG_ERR("move %s : copied, but the source could not be removed whole", s.c_str());
    return -1;
  }
  SyncFolder(ParentOf(s));
  return 0;
}

int Browser_Rename(const char* from, const char* to) {
  if (!from || !to || !*from || !*to) {
    errno = EINVAL;
    return -1;
  }
  std::string s = Common_Path(from), d = Common_Path(to);
  // replace is always 0 here, so an existing target name is refused.
  if (CheckCopy("rename", s, d, 0) != 0) return -1;
  int rc = renameat2(AT_FDCWD, s.c_str(), AT_FDCWD, d.c_str(), RENAME_NOREPLACE);
  if (rc != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) rc = rename(s.c_str(), d.c_str());
  if (rc != 0) {
    LOG_ERR("rename %s to %s fail (%s)", s.c_str(), d.c_str(), g_strerror(errno));
    return -1;
  }
  SyncFolder(ParentOf(d));
  return 0;
}

int Browser_MakeDir(const char* path) {
  if (!path || !*path) {
    errno = EINVAL;
    return -1;
  }
  std::string p = Common_Path(path);
  // Only the last folder is made: a missing parent fails with ENOENT.
  if (mkdir(p.c_str(), 0755) != 0) {
    LOG_ERR("mkdir %s fail (%s)", p.c_str(), g_strerror(errno));
    return -1;
  }
  SyncFolder(ParentOf(p));
  return 0;
}

// 1 when dst, resolved, is src or lies inside it; 0 otherwise or for a null path.
int Browser_IsInside(const char* src, const char* dst) {
  if (!src || !dst) return 0;
  return InsideCanonical(Common_Path(src), Common_Path(dst)) ? 1 : 0;
}

int Browser_CheckStoredFile(const char* root, const char* path) {
  if (!root || !path || !*root || !*path) {
    errno = EINVAL;
    return -1;
  }
  std::string r = Common_Path(root), p = Common_Path(path);
  // Opened only to check the entry, then closed: a link fails with ELOOP and anything but a
  // regular file with EINVAL.
  int fd = OpenRegularEntry(p);
  if (fd < 0) {
    int err = errno;
    LOG_ERR("%s not opened : %s", path, err == ELOOP ? "a link" : err == EINVAL ? "not a regular file" : g_strerror(err));
    errno = err;
    return -1;
  }
  close(fd);
  // The storage root itself may be reached through links; the file's folder
  // must lie inside where they lead.
  char* resolved = realpath(r.c_str(), nullptr);
  bool inside = resolved && UnderOrSame(resolved, Canonical(p));
  free(resolved);
  if (!inside) {
    LOG_ERR("%s not opened : outside %s", path, root);
    errno = EACCES;
    return -1;
  }
  return 0;
}

// Writes into out a name free in folder, with no folder part: "log.txt" is kept when absent, else
// "log_1.txt", "log_2.txt" and so on up to "_999". A name whose only dot is its first character,
// such as ".cfg", gets the number at its end: ".cfg_1". When src is given, a taken name whose file
// holds the same bytes as src is returned as it is. The result is -1 when every candidate is
// taken, a name passes 255 bytes, or out is too small.
int Browser_FreeName(const char* folder, const char* name, const char* src, char* out, size_t size) {
  if (!folder || !name || !*name || !out || size == 0) return -1;
  std::string dir = Common_Path(folder), n = name;
  size_t dot = n.find_last_of('.');
  std::string stem = dot == std::string::npos || dot == 0 ? n : n.substr(0, dot);
  std::string ext = dot == std::string::npos || dot == 0 ? std::string() : n.substr(dot);
  for (int i = 0; i < 1000; i++) {
    std::string candidate = i == 0 ? n : stem + "_" + std::to_string(i) + ext;
    if (candidate.size() > 255) return -1;
    std::string path = dir + "/" + candidate;
    if (!Present(path) || (src && Browser_SameContent(src, path.c_str()))) {
      if (candidate.size() + 1 > size) return -1;
      memcpy(out, candidate.c_str(), candidate.size() + 1);
      return 0;
    }
  }
  return -1;
}

int Browser_SameContent(const char* a, const char* b) {
  if (!a || !b) return 0;
  struct stat sa, sb;
  std::string pa = Common_Path(a), pb = Common_Path(b);
  if (lstat(pa.c_str(), &sa) != 0 || lstat(pb.c_str(), &sb) != 0) return 0;
  // Different sizes or anything but two regular files are different without reading a byte.
  if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size) return 0;
  // The second file is opened only when the first was; a failed open gives 0.
  int fa = Common_OpenRegular(pa), fb = fa >= 0 ? Common_OpenRegular(pb) : -1;
  int same = fa >= 0 && fb >= 0;
  char ba[16 * 1024], bb[16 * 1024];
  while (same) {
    ssize_t na = read(fa, ba, sizeof ba);
    if (na < 0 && errno == EINTR) continue;
    if (na <= 0) {
      // Equal only when a reached its end without an error; the sizes matched, so b ends there
      // too.
      same = na == 0;
      break;
    }
    ssize_t got = 0;
    // Reads as many bytes from b as the block just read from a, since one read may return fewer.
    while (got < na) {
      ssize_t nb = read(fb, bb + got, (size_t)(na - got));
      if (nb < 0 && errno == EINTR) continue;
      if (nb <= 0) break;
      got += nb;
    }
    same = got == na && memcmp(ba, bb, (size_t)na) == 0;
  }
  if (fa >= 0) close(fa);
  if (fb >= 0) close(fb);
  return same;
}

// 1 for null or empty, 2 for only spaces, 3 for a listed special character, 4 for "." or ".." or
// over 255 bytes, 0 for an accepted name; the first matching check decides.
int Browser_CheckName(const char* text) {
  if (!text || !*text) return 1;
  if (Browser_CheckOnlySpace(text)) return 2;
  if (Browser_CheckSpectialChar(text)) return 3;
  if (strcmp(text, ".") == 0 || strcmp(text, "..") == 0 || strlen(text) > 255) return 4;
  return 0;
}
