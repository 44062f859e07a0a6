// Drive and file lists for the file browser and the drive chooser, storage use,
// removal of folders, and the name checks of the name entries.
#pragma once

#include <cstdint>

// An entry of a folder listing.
struct BrowserItem_t {
  char name[256];     // name within its folder
  uint32_t is_dir;    // 1 folder, 0 anything else (files, links, devices)
  uint32_t size;      // bytes, of the entry itself (not followed); 0xFFFFFFFF when larger
  uint32_t selected;  // marked by the GUI; 0 after every refresh
};

#define BROWSER_DRV_NAME_SIZE 16

// Rebuilds the folder and file lists of the folder, each sorted by name (byte by
// byte); entries whose name begins with "." are left out, links are not
// followed. Returns 0; -1 for a null path (lists kept) or a folder that cannot be
// opened (lists empty).
int Browser_Refresh_DirAndFiles(const char* path);
// Rebuilds the list of marked entries (marked folders, then marked files);
// returns their number.
int Browser_Refresh_SelectedItems(void);
// Rebuilds the list of drives mounted under "/media" (a folder there whose
// device node of the same name exists in "/dev"; the internal partitions
// mmcblk3p1 and mmcblk3p2 never); returns their number.
int Browser_Refresh_Drvs(void);
// Comparison of two BrowserItem_t by name (plain byte comparison).
int Browser_SortItem_ByName(const void* a, const void* b);

// Lengths are 0 before the first refresh. The item getters return null for an
// index out of range; the GUI may set the selected flag of dirs and files.
int Browser_GetDirsLen(void);
int Browser_GetFilesLen(void);
int Browser_GetSelsLen(void);
int Browser_GetDrvsLen(void);
BrowserItem_t* Browser_GetDir(int n);
BrowserItem_t* Browser_GetFile(int n);
const BrowserItem_t* Browser_GetSel(int n);
// Name of drive n (at most 15 characters), or null.
const char* Browser_GetDrv(int n);

// 0 when the path exists (a dangling link counts), -1 when not.
int Browser_CheckFileDirExist(const char* path);

// Storage use of the file system holding a path, as the seven texts the GUI
// shows: GiB with one decimal, MiB without, used share in percent.
struct BrowserStorage_t {
  char totalGB[32], freeGB[32], usedGB[32];
  char totalMB[32], freeMB[32], usedMB[32];
  char usedPercent[32];
};
// Returns 0 with the measured texts; 1 when the path does not exist (all "0");
// -1 when the file system cannot be measured (all empty).
int Browser_GetStorageUsage(const char* path, BrowserStorage_t* out);

// Removes a folder with everything inside it; a link (also the path itself) is
// removed as a link, never followed. Returns 0, or -1 when something could not
// be removed (the rest is still removed).
int Browser_RemoveTree(const char* path);
// Removes everything inside a folder and keeps the folder; same rules.
int Browser_RemoveContents(const char* path);
// Factory reset: removes the registered-tool file "regtools" and everything
// inside "files" of the working folder, keeping "files" itself. Returns 0 or -1.
int Browser_FactoryReset(void);

// Name checks of the name entries (8-bit text):
// 1 when the text is not empty and holds blanks only, else 0.
int Browser_CheckOnlySpace(const char* text);
// 1 when the text holds any of "/", "[", "]", "!", "@", "#", "$", "%%", "^",
// "&", "*", "(", ")", "{", "}", "?", "<", ">" (a typed percent sign arrives as
// "%%"), else 0 (also for an empty or null text).
int Browser_CheckSpectialChar(const char* text);
