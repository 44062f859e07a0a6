#include "native/browser.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "native/common.h"
#include "native/debug.h"

namespace {

struct DrvName_t {
  char name[BROWSER_DRV_NAME_SIZE];
};

GArray* dirs = nullptr;   // BrowserItem_t
GArray* files = nullptr;  // BrowserItem_t
GArray* sels = nullptr;   // BrowserItem_t
GArray* drvs = nullptr;   // DrvName_t

// Deeper folders than this are left in place by the removals.
constexpr int kMaxRemoveDepth = 128;

void Renew(GArray** list, guint elementSize) {
  if (*list) g_array_free(*list, TRUE);
  *list = g_array_new(FALSE, TRUE, elementSize);
}

int Len(const GArray* list) { return list ? (int)list->len : 0; }

BrowserItem_t* ItemAt(GArray* list, int n) {
  if (!list || n < 0 || n >= (int)list->len) return nullptr;
  return &g_array_index(list, BrowserItem_t, n);
}

int RemoveAt(int dirFd, const char* name, int depth);

// Removes every entry of the open folder fd (taken over and closed).
int RemoveInside(int fd, int depth) {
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
  if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : -1;
  if (!S_ISDIR(st.st_mode)) {
    if (unlinkat(dirFd, name, 0) == 0 || errno == ENOENT) return 0;
    LOG_ERR("%s remove fail (%s)", name, g_strerror(errno));
    return -1;
  }
  // O_NOFOLLOW: a folder swapped for a link meanwhile is not entered.
  int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  int rc = fd >= 0 ? RemoveInside(fd, depth + 1) : -1;
  if (unlinkat(dirFd, name, AT_REMOVEDIR) != 0) {
    LOG_ERR("%s remove fail (%s)", name, g_strerror(errno));
    rc = -1;
  }
  return rc;
}

void SetAll(BrowserStorage_t* out, const char* text) {
  char* fields[] = {out->totalGB, out->freeGB, out->usedGB, out->totalMB, out->freeMB, out->usedMB, out->usedPercent};
  for (char* f : fields) g_strlcpy(f, text, sizeof out->totalGB);
}

}  // namespace

int Browser_SortItem_ByName(const void* a, const void* b) {
  return strcmp(static_cast<const BrowserItem_t*>(a)->name, static_cast<const BrowserItem_t*>(b)->name);
}

int Browser_Refresh_DirAndFiles(const char* path) {
  if (!path) {
    LOG_ERR("invalid directory path (%p)", (const void*)path);
    return -1;
  }
  Renew(&dirs, sizeof(BrowserItem_t));
  Renew(&files, sizeof(BrowserItem_t));
  const std::string folder = Common_Path(path);
  DIR* d = opendir(folder.c_str());
  if (!d) {
    LOG_ERR("directory open fail (%s)", path);
    return -1;
  }
  while (struct dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    struct stat st;
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    BrowserItem_t item{};
    g_strlcpy(item.name, e->d_name, sizeof item.name);
    item.is_dir = S_ISDIR(st.st_mode) ? 1 : 0;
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
    return 0;
  }
  while (struct dirent* e = readdir(d)) {
    const char* name = e->d_name;
    if (name[0] == '.' || strcmp(name, "mmcblk3p1") == 0 || strcmp(name, "mmcblk3p2") == 0) continue;
    struct stat st;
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

int Browser_FactoryReset(void) {
  int rc = 0;
  if (unlink("regtools") != 0 && errno != ENOENT) {
    LOG_ERR("regtools remove fail (%s)", g_strerror(errno));
    rc = -1;
  }
  if (Browser_RemoveContents("files") != 0) rc = -1;
  return rc;
}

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
