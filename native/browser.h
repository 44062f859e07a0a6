// Drive and file lists for the file browser and the drive chooser, storage use,
// removal of folders, and the name checks of the name entries.
#pragma once

#include <cstddef>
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

// The program file on the board (passes through Common_Path).
#define BROWSER_PROGRAM_FILE "/home/velkor/qtdapp"
// Makes the program file executable by owner, group and others: 0111 is added
// to its mode, the other bits kept (chmod, no shell). 0; -1 with errno set when
// it is missing (ENOENT, nothing logged), not a regular file (EINVAL) or the
// change fails.
int Browser_SetProgramExecutable(void);

// Name checks of the name entries (8-bit text):
// 1 when the text is not empty and holds blanks only, else 0.
int Browser_CheckOnlySpace(const char* text);
// 1 when the text holds any of "/", "[", "]", "!", "@", "#", "$", "%%", "^",
// "&", "*", "(", ")", "{", "}", "?", "<", ">" (a typed percent sign arrives as
// "%%"), else 0 (also for an empty or null text).
int Browser_CheckSpectialChar(const char* text);

// Copy, move, rename and new folders of the file screens. Paths pass through
// Common_Path. Links are copied as links and never followed; other special
// files (pipes, devices) are refused. A destination is never left half
// written: a copy is made beside it under a hidden temporary name and renamed
// into place, so a failure or a kill leaves the old destination whole.
//
// replace: 0 refuses an existing destination (errno EEXIST); 1 replaces it
// (a folder is swapped for the new one, then the old one is removed).
// A source copied or moved onto itself or into its own subfolder is refused
// (errno EINVAL). 0, or -1 with errno set and a logged line.
int Browser_Copy(const char* src, const char* dst, int replace);
// Moves by renaming; across file systems a copy as above, then the source is
// removed (only once the copy is in place).
int Browser_Move(const char* src, const char* dst, int replace);
// Renames within a folder; an existing target is refused (EEXIST).
int Browser_Rename(const char* from, const char* to);
// Creates one folder (its parent must exist). 0, or -1.
int Browser_MakeDir(const char* path);
// 1 when dst would be src itself or lie inside it (a folder copied or moved
// into its own subfolder), else 0.
int Browser_IsInside(const char* src, const char* dst);
// 0 when path is a regular file (a link in its own name is not followed) whose
// folder lies inside the storage root (links on the way resolved); -1 with
// errno set and a logged line otherwise.
int Browser_CheckStoredFile(const char* root, const char* path);
// A name in the folder for a copy of src: the name itself, else "stem_1.ext"
// up to "stem_999.ext", the first that is free or (src not null) already holds
// the bytes of src. 0 with the name in out; -1 when none is or it does not fit.
int Browser_FreeName(const char* folder, const char* name, const char* src, char* out, size_t size);
// 1 when both are regular files with the same bytes, else 0.
int Browser_SameContent(const char* a, const char* b);
// A name typed for a file or folder: 0 usable; 1 empty; 2 blanks only; 3 a
// special character (Browser_CheckSpectialChar); 4 "." or ".." or longer than
// 255 bytes.
int Browser_CheckName(const char* text);
