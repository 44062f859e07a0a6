// Device class: the screen in front, sounds, time, vendor record, factory reset
// and restart, the debug capture file, folder and drive lists, storage use and
// the name checks.
#include <limits.h>
#include <time.h>

#include <cstdio>
#include <cstring>

#include "gui/application/device.hpp"
#include "kit/core/string.hpp"
#include "native/browser.h"
#include "native/common.h"
#include "native/debug.h"
#include "native/edition.h"
#include "native/setting.h"
#include "native/sound.h"
#include "native/tools.h"

namespace Application {

namespace {

// Paths and names typed or listed in the GUI, as 8-bit text (no field limit
// beyond the system's path length).
std::string Path(const String& text) { return Core::ToNative(text, PATH_MAX); }
// The limit is the text's own length plus one, so names and debug text are not cut short.
std::string Text(const String& text) { return Core::ToNative(text, text.size() + 1); }

}  // namespace

// The member is set before the tool manager hears of the page, and no observer is notified.
void DeviceClass::OnSetCurrPage(int32_t page) {
  CurrPage = page;
  ToolManager_SetEwCurrPage(page);
}

// The edition's sound for each: a sound number, queued as often as it says.
void DeviceClass::PlayCue(int cue) {
  // cue must be a valid index into the edition's cue table; the four callers below pass only the
  // SOUND_ constants.
  const SoundCue_t& c = Edition().sounds->cues[cue];
  // A times value of 0 or less plays nothing.
  for (int i = 0; i < c.times; i++) nativeServices.sound(c.number);
}

void DeviceClass::SoundOk() { PlayCue(SOUND_OK); }
void DeviceClass::SoundNg() { PlayCue(SOUND_NG); }
void DeviceClass::SoundEtc() { PlayCue(SOUND_ETC); }
void DeviceClass::SoundTap() { PlayCue(SOUND_TAP); }

Core::Ref<Unit::Time> DeviceClass::GetTime() {
  auto t = Core::New<Unit::Time>();
  time_t now = time(nullptr);
  struct tm tm {};
  // localtime_r fills tm without the shared buffer that localtime uses. tm_year counts from 1900
  // and tm_mon from 0, hence the offsets below.
  localtime_r(&now, &tm);
  t->Year = tm.tm_year + 1900;
  t->Month = tm.tm_mon + 1;
  t->Day = tm.tm_mday;
  t->Hour = tm.tm_hour;
  t->Minute = tm.tm_min;
  t->Second = tm.tm_sec;
  return t;
}

void DeviceClass::SetTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
  char when[64];
  // Fields are not zero-padded (month 3 is written as "3"), and seconds are always 00.
  snprintf(when, sizeof when, "%d-%d-%d %d:%d:00", year, month, day, hour, minute);
  // hwclock -w copies the system time to the hardware clock, so it runs only after date has
  // returned. Neither command's result is checked.
  Common_RunWait({"date", "-s", when});
  Common_RunWait({"hwclock", "-w"});
}

Core::Ref<Unit::VendorInfo_t> DeviceClass::GetVendorInfo() {
  // The record object is made once and reused; each read refreshes Info from the native buffer, up
  // to VENDOR_INFO_SIZE - 1 characters.
  if (!vendorInfo_) vendorInfo_ = Core::New<Unit::VendorInfo_t>();
  vendorInfo_->Info = Core::FromNative(get_vendor_info(), VENDOR_INFO_SIZE - 1);
  return vendorInfo_;
}

// The caller edits the object GetVendorInfo returned and then calls this. Its Info is copied into
// the native buffer within that buffer's size, and then written out.
int32_t DeviceClass::SetVendorInfo() {
  if (!vendorInfo_) vendorInfo_ = Core::New<Unit::VendorInfo_t>();
  Core::ToNative(vendorInfo_->Info, get_vendor_info(), VENDOR_INFO_SIZE);
  return write_vendor_info();
}

int32_t DeviceClass::FactoryReset() { return Browser_FactoryReset(); }
int32_t DeviceClass::SetProgramExecutable() { return Browser_SetProgramExecutable(); }

void DeviceClass::SystemRestart() {
  // A detached run returns at once, and only a failure to start it is logged.
  if (Common_RunDetached({"reboot"}) < 0) LOG_ERR("cannot start reboot");
}

int32_t DeviceClass::DebugOpenFd() { return Debug_OpenFile_ForSave(); }
void DeviceClass::DebugWriteFd(const String& text) { Debug_WriteFile_ForSave(Text(text).c_str()); }
void DeviceClass::DebugCloseFd() { Debug_CloseFile_ForSave(); }

// ---- folders and drives -----------------------------------------------------

int32_t DeviceClass::RefreshFiles(const String& path) { return Browser_Refresh_DirAndFiles(Path(path).c_str()); }
int32_t DeviceClass::GetDirsLen() { return Browser_GetDirsLen(); }
int32_t DeviceClass::GetFilesLen() { return Browser_GetFilesLen(); }
int32_t DeviceClass::CheckFileDirExist(const String& path) { return Browser_CheckFileDirExist(Path(path).c_str()); }
int32_t DeviceClass::RefreshDrvs() { return Browser_Refresh_Drvs(); }
int32_t DeviceClass::GetDrvsLen() { return Browser_GetDrvsLen(); }

String DeviceClass::GetDrvDev(int32_t n) {
  const char* name = Browser_GetDrv(n);
  // A null name from the browser gives an empty String; otherwise at most BROWSER_DRV_NAME_SIZE -
  // 1 characters are read.
  return name ? Core::FromNative(name, BROWSER_DRV_NAME_SIZE - 1) : String();
}

Core::Ref<Unit::StorageUsageData> DeviceClass::GetStorageUsage(const String& path) {
  auto u = Core::New<Unit::StorageUsageData>();
  BrowserStorage_t s;
  // The struct is zeroed so that any field the call leaves unfilled reads as empty text. The
  // call's own result is not checked.
  memset(&s, 0, sizeof s);
  Browser_GetStorageUsage(Path(path).c_str(), &s);
  u->TotalGB = Core::FromNative(s.totalGB, sizeof s.totalGB);
  u->FreeGB = Core::FromNative(s.freeGB, sizeof s.freeGB);
  u->UsedGB = Core::FromNative(s.usedGB, sizeof s.usedGB);
  u->TotalMB = Core::FromNative(s.totalMB, sizeof s.totalMB);
  u->FreeMB = Core::FromNative(s.freeMB, sizeof s.freeMB);
  u->UsedMB = Core::FromNative(s.usedMB, sizeof s.usedMB);
  u->UsedPercent = Core::FromNative(s.usedPercent, sizeof s.usedPercent);
  return u;
}

// ---- name checks ------------------------------------------------------------

int32_t DeviceClass::CheckOnlySpace(const String& text) { return Browser_CheckOnlySpace(Text(text).c_str()); }
int32_t DeviceClass::CheckSpectialChar(const String& text) {
  return Browser_CheckSpectialChar(Text(text).c_str());
}

int32_t DeviceClass::CheckName(const String& text) { return Browser_CheckName(Text(text).c_str()); }

int32_t DeviceClass::ReadTextFile(const String& path, std::string& out, size_t maxLen) {
  // The path is resolved through Common_Path first, and maxLen is passed on as the reader's limit.
  return Common_ReadRegular(Common_Path(Path(path)), out, maxLen);
}

int32_t DeviceClass::WriteTextFile(const String& path, const std::string& data) {
  // The whole text replaces the file through an atomic write, with mode 0644.
  return Common_WriteFileAtomic(Common_Path(Path(path)), data.data(), data.size(), 0644);
}

// ---- list entries and file operations ----------------------------------------

BrowserItem_t* DeviceClass::GetDir(int32_t n) { return Browser_GetDir(n); }
BrowserItem_t* DeviceClass::GetFile(int32_t n) { return Browser_GetFile(n); }
const BrowserItem_t* DeviceClass::GetSel(int32_t n) { return Browser_GetSel(n); }
int32_t DeviceClass::RefreshSelectedItems() { return Browser_Refresh_SelectedItems(); }
int32_t DeviceClass::GetSelsLen() { return Browser_GetSelsLen(); }

int32_t DeviceClass::CopyEntry(const String& src, const String& dst, bool replace) {
  // replace is passed on as 1 or 0.
  return Browser_Copy(Path(src).c_str(), Path(dst).c_str(), replace ? 1 : 0);
}
int32_t DeviceClass::MoveEntry(const String& src, const String& dst, bool replace) {
  return Browser_Move(Path(src).c_str(), Path(dst).c_str(), replace ? 1 : 0);
}
int32_t DeviceClass::RenameEntry(const String& from, const String& to) {
  return Browser_Rename(Path(from).c_str(), Path(to).c_str());
}
int32_t DeviceClass::MakeDir(const String& path) { return Browser_MakeDir(Path(path).c_str()); }
int32_t DeviceClass::RemoveEntry(const String& path) { return Browser_RemoveTree(Path(path).c_str()); }
int32_t DeviceClass::IsInside(const String& src, const String& dst) {
  return Browser_IsInside(Path(src).c_str(), Path(dst).c_str());
}

// An empty src passes null, meaning there is no source. A nonzero result from the browser gives an
// empty String; otherwise at most 255 bytes of out are read.
String DeviceClass::FreeName(const String& folder, const String& name, const String& src) {
  char out[256];
  std::string from = Path(src);
  if (Browser_FreeName(Path(folder).c_str(), Text(name).c_str(), src.empty() ? nullptr : from.c_str(), out,
                       sizeof out) != 0)
    return String();
  return Core::FromNative(out, sizeof out - 1);
}

int32_t DeviceClass::SameContent(const String& a, const String& b) {
  return Browser_SameContent(Path(a).c_str(), Path(b).c_str());
}

}  // namespace Application
