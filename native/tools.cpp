/*
 * Keeps two tool tables, each a GArray behind its own mutex: registered tools, saved as fixed-size
 * records in REGTOOL_FILE and capped at REGTOOLS_MAX, and discovered tools that are not
 * registered. Discovery and hostapd reports call the UpdateToolState functions, which move a
 * registered tool between idle, busy, connecting and connected and queue Modbus connects, or add,
 * refresh or drop discovered entries. The KeepAlive calls age both tables by missed scans.
 * Registering moves an entry from the discovered table to the registered one, and releasing moves
 * it back, creating or removing its folder and telling the EW driver. InitTables must run first,
 * through LoadRegTools or LockRegTools. Any function that holds both locks takes the discovered
 * tools' lock first.
 */
#include "native/tools.h"

#include <glib/gstdio.h>
#include <modbus.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "native/common.h"
#include "native/debug.h"
#include "native/disco.h"
#include "native/edition.h"
#include "native/ew_driver.h"
#include "native/mbus.h"
#include "native/model.h"
#include "native/threads.h"

ToolTable_t regTools;
ToolTable_t discoTools;

namespace {

// -1 means no current tool; DismissLocked clears it when the tool it names is dismissed.
std::atomic<int32_t> currTDX{-1};
std::atomic<int32_t> ewCurrPage{0};
// Set once by InitTables; until then most public functions return -1, 0, 255 or null without
// touching the tables.
bool tablesReady = false;
// ToolManager_GetToolName_ByTdx returns this buffer, so each of its calls overwrites it.
char nameBuf[33];

void InitTables() {
  if (tablesReady) return;
  g_mutex_init(&regTools.mutex);
  g_mutex_init(&discoTools.mutex);
  regTools.array = g_array_new(FALSE, TRUE, sizeof(RegTool_t));
  discoTools.array = g_array_new(FALSE, TRUE, sizeof(DiscoTool_t));
  tablesReady = true;
}

// A null array gives 0, so loops and CheckTdxImpl run safely before initialisation.
int RegLen() { return regTools.array ? (int)regTools.array->len : 0; }
int DiscoLen() { return discoTools.array ? (int)discoTools.array->len : 0; }
// These helpers do no bounds check: callers check the index and hold the table's mutex.
RegTool_t* Reg(int i) { return &g_array_index(regTools.array, RegTool_t, i); }
DiscoTool_t* Disco(int i) { return &g_array_index(discoTools.array, DiscoTool_t, i); }

int FindRegLocked(const uint8_t* mac) {
  for (int i = 0; i < RegLen(); i++)
    if (memcmp(Reg(i)->mac, mac, 6) == 0) return i;
  return -1;
}

int FindDiscoLocked(const uint8_t* mac) {
  for (int i = 0; i < DiscoLen(); i++)
    if (memcmp(Disco(i)->info.mac, mac, 6) == 0) return i;
  return -1;
}

std::string FolderOf(const char* name) { return std::string(TOOLS_FOLDER) + "/" + name; }

void MakeFolder(const char* name) {
  if (!ToolManager_IsSafeName(name)) {
    LOG_ERR("no folder for tool name \"%s\"", name);
    return;
  }
  std::string path = FolderOf(name);
  if (g_mkdir_with_parents(path.c_str(), 0777) != 0) LOG_ERR("%s mkdir fail : %s", path.c_str(), g_strerror(errno));
}

void FreeBarcodes(RegTool_t* t) {
  if (t->barcodes) g_array_free(t->barcodes, TRUE);
  t->barcodes = nullptr;
}

GArray* NewBarcodeList() { return g_array_new(FALSE, TRUE, sizeof(BarcodeEntry_t)); }

// Appends the entries of a preset barcode file ("code~area~from~to~preset~").
void ReadBarcodeFile(const std::string& path, GArray* list) {
  FILE* f = Common_FopenRegular(path, "r");
  if (!f) return;
  char line[1002];
  while (fgets(line, sizeof line, f)) {
    line[strcspn(line, "\r\n")] = 0;
    BarcodeEntry_t e{};
    int field = 0;
    // Empty fields count, so split by hand rather than with strtok.
    char* p = line;
    // Entries are zeroed first, so missing fields stay 0 and fields past the fifth are ignored.
    // For example "AB~2~~" gives code AB, area 2, and 0 for from, to and preset, since strtol of
    // an empty field is 0. An empty line still appends an entry with an empty code.
    while (p && field <= 4) {
      char* tilde = strchr(p, '~');
      if (tilde) *tilde = 0;
      switch (field) {
        case 0: g_strlcpy(e.code, p, sizeof e.code); break;
        case 1: e.area = (int32_t)strtol(p, nullptr, 10); break;
        case 2: e.from = (int32_t)strtol(p, nullptr, 10); break;
        case 3: e.to = (int32_t)strtol(p, nullptr, 10); break;
        case 4: e.preset = (int32_t)strtol(p, nullptr, 10); break;
      }
      field++;
      p = tilde ? tilde + 1 : nullptr;
    }
    g_array_append_val(list, e);
  }
  fclose(f);
}

// Record layout: name at 0..32, reported name at 33..48, model number little-endian at 52..55, MAC
// at 56..61, default name from 62, and model type at 78.
void DecodeRecord(const uint8_t* rec, RegTool_t* t) {
  memcpy(t->name, rec, 33);
  t->name[32] = 0;
  memcpy(t->reportedName, rec + 33, 16);
  t->reportedName[16] = 0;
  // For example, the bytes 01 02 00 00 give 0x0201, which is 513.
  t->modelNumber = (uint32_t)rec[52] | (uint32_t)rec[53] << 8 | (uint32_t)rec[54] << 16 | (uint32_t)rec[55] << 24;
  memcpy(t->mac, rec + 56, 6);
  memcpy(t->defaultName, rec + 62, TOOL_DEFAULT_NAME_LEN);
  t->defaultName[TOOL_DEFAULT_NAME_LEN] = 0;
  t->modelType = rec[78];
  memcpy(t->macCopy, t->mac, 6);
}

void EncodeRecord(const RegTool_t* t, uint8_t* rec) {
  // Zero-filling first leaves the unused bytes and every string's end at 0; strnlen caps the name
  // at 32 bytes, so byte 32 stays 0 as DecodeRecord expects.
  memset(rec, 0, REGTOOL_RECORD_SIZE);
  memcpy(rec, t->name, strnlen(t->name, 32));
  memcpy(rec + 33, t->reportedName, strnlen(t->reportedName, 16));
  rec[52] = (uint8_t)t->modelNumber;
  rec[53] = (uint8_t)(t->modelNumber >> 8);
  rec[54] = (uint8_t)(t->modelNumber >> 16);
  rec[55] = (uint8_t)(t->modelNumber >> 24);
  memcpy(rec + 56, t->mac, 6);
  memcpy(rec + 62, t->defaultName, strnlen(t->defaultName, TOOL_DEFAULT_NAME_LEN));
  rec[78] = t->modelType;
}

// Caller holds regTools; the record stays in the table. It closes the watch and both connections
// and returns the tool to idle.
void DismissLocked(int tdx) {
  RegTool_t* t = Reg(tdx);
  bool hadCtx = t->mbCtx || t->evCtx;
  ToolManager_RemoveWatch(t);
  ToolManager_FreeCommandConn(t);
  ToolManager_FreeEventConn(t);
  t->state = TOOL_STATE_IDLE;
  t->missCnt = 0;
  int32_t expected = tdx;
  // The current tool is cleared only if it is still tdx, even when another thread changes it at
  // the same time.
  bool wasCurrent = currTDX.compare_exchange_strong(expected, -1);
  if (wasCurrent) EwDriver_PushMsgQ_UpdateCurrTdx();
  // The driver hears about the tool only when something visible changed: a connection was up or
  // the tool was the current one.
  if (hadCtx || wasCurrent) EwDriver_PushMsgQ_UpdateRegTools(tdx, TOOL_STATE_IDLE);
}

// Only the advertised fields are taken; the names chosen for the tool and its MAC stay as they
// are.
void TakeInfo(RegTool_t* t, const DiscoInfo_t* info, uint8_t cause) {
  t->cause = cause;
  t->fwVersion = info->fwVersion;
  g_strlcpy(t->reportedName, info->name, sizeof t->reportedName);
  t->modelNumber = info->modelNumber;
  t->ip = info->ip;
  t->port = info->port;
  t->busy = info->busy;
}

// With the registered tools' lock held.
bool RegNameTaken(const char* name) {
  for (int i = 0; i < RegLen(); i++)
    if (strcmp(Reg(i)->name, name) == 0) return true;
  return false;
}

}  // namespace

// ---- tables and file ------------------------------------------------------

int ToolManager_LoadRegTools(void) {
  InitTables();
  Modbus_InitConnectService();
  Common_RemoveLeftover(REGTOOL_FILE);
  GStatBuf st;
  // A file whose size is not a whole number of records is set aside and removed before it is
  // opened.
  if (g_stat(REGTOOL_FILE, &st) == 0 && S_ISREG(st.st_mode) && st.st_size % REGTOOL_RECORD_SIZE != 0) {
    Common_KeepDamaged(REGTOOL_FILE, "not a whole number of records");
    LOG_ERR("%s is damaged (%lld bytes), removed", REGTOOL_FILE, (long long)st.st_size);
    g_unlink(REGTOOL_FILE);
  }
  FILE* f = Common_FopenRegular(REGTOOL_FILE, "rb");
  if (!f) {
    // A missing file is created empty and counts as success. Any other error returns -1, and
    // EINVAL returns it without a log line.
    if (errno != ENOENT) {
      if (errno != EINVAL)
        Debug_WriteLog(1, "%s.%d : %s open fail : %s", __func__, __LINE__, REGTOOL_FILE, g_strerror(errno));
      return -1;
    }
    f = fopen(REGTOOL_FILE, "wb");
    if (!f) {
      Debug_WriteLog(1, "%s.%d : %s open fail : %s", __func__, __LINE__, REGTOOL_FILE, g_strerror(errno));
      return -1;
    }
    fclose(f);
    return 0;
  }
  uint8_t rec[REGTOOL_RECORD_SIZE];
  int loaded = 0;
  bool more = false;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
    while (fread(rec, 1, sizeof rec, f) == sizeof rec) {
      // One more whole record than the maximum sets more, and the records after it are not read.
      if (loaded == REGTOOLS_MAX) {  // no more tools can be registered
        more = true;
        break;
      }
      RegTool_t* t = g_new0(RegTool_t, 1);
      DecodeRecord(rec, t);
      t->barcodes = NewBarcodeList();
      t->link = ToolLink_New();
      // The array copies the struct by value, so the temporary is freed below; the barcode list
      // and link now belong to the array element.
      g_array_append_vals(regTools.array, t, 1);
      MakeFolder(t->name);
      g_free(t);
      loaded++;
    }
  }
  fclose(f);
  if (more) {
    // Written back with the tools that were taken.
    Common_KeepDamaged(REGTOOL_FILE, "more than 8 tools");
    // Called after the lock has been released, because saving takes regTools.mutex itself.
    ToolManager_SaveRegTools();
  }
  return 0;
}

int ToolManager_SaveRegTools(void) {
  if (!tablesReady) return -1;
  // Written to a temporary file, synced, then renamed over the real one, so a failure at any step
  // leaves the old file whole and removes the temporary.
  const char* tmp = REGTOOL_FILE ".new";
  FILE* f = fopen(tmp, "wb");
  if (!f) {
    Debug_WriteLog(1, "%s.%d : %s open fail : %s", __func__, __LINE__, tmp, g_strerror(errno));
    return -1;
  }
  int rc = 0;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
    for (int i = 0; i < RegLen(); i++) {
      uint8_t rec[REGTOOL_RECORD_SIZE];
      EncodeRecord(Reg(i), rec);
      size_t n = fwrite(rec, 1, sizeof rec, f);
      if (n != sizeof rec) {
        Debug_WriteLog(1, "%s.%d : fwrite fail, expect %d but %d", __func__, __LINE__, REGTOOL_RECORD_SIZE, (int)n);
        rc = -1;
        break;
      }
    }
  }
  if (fflush(f) != 0 || fsync(fileno(f)) != 0) rc = -1;
  if (fclose(f) != 0) rc = -1;
  // The old file stays until the new one is complete.
  if (rc == 0 && rename(tmp, REGTOOL_FILE) != 0) {
    LOG_ERR("rename %s fail : %s", tmp, g_strerror(errno));
    rc = -1;
  }
  if (rc != 0) g_unlink(tmp);
  return rc;
}

// Also initialises the tables; pair it with ToolManager_UnlockRegTools, and use the lock=0
// variants while the lock is held, because GMutex is not recursive.
void ToolManager_LockRegTools(void) {
  InitTables();
  g_mutex_lock(&regTools.mutex);
}

void ToolManager_UnlockRegTools(void) { g_mutex_unlock(&regTools.mutex); }

int ToolManager_GetRecvFrame(int32_t tdx, uint8_t* buf, size_t size, uint8_t* modelType, uint16_t* fwVersion) {
  if (!tablesReady) return -1;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  int len = -1;
  if (CheckTdx(tdx) == 0) {
    RegTool_t* t = Reg(tdx);
    len = t->recvLen;
    // At most size bytes are copied; a negative recvLen copies nothing and is returned as it is.
    if (buf && size) memcpy(buf, t->recvBuf, std::min(size, (size_t)std::max(len, 0)));
    if (modelType) *modelType = t->modelType;
    if (fwVersion) *fwVersion = t->fwVersion;
  }
  return len;
}

uint8_t ToolManager_GetToolType_ByTdx(int32_t tdx) {
  if (!tablesReady) return 255;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  uint8_t type = CheckTdx(tdx) == 0 ? Reg(tdx)->modelType : 255;
  return type;
}

const ToolModel_t* ToolManager_GetToolModel_ByTdx(int32_t tdx) {
  return ToolModel_Get(ToolManager_GetToolType_ByTdx(tdx));
}

int ToolManager_GetRegToolsLen(int lock) {
  if (!tablesReady) return 0;
  // With lock 0 the caller must already hold regTools.mutex.
  g_autoptr(GMutexLocker) locker = lock ? g_mutex_locker_new(&regTools.mutex) : nullptr;
  int n = RegLen();
  return n;
}

int ToolManager_GetDiscoToolsLen(void) {
  if (!tablesReady) return 0;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&discoTools.mutex);
  int n = DiscoLen();
  return n;
}

// The pointer points into the GArray; an append can move the elements and a removal shifts them,
// and no lock is taken here.
RegTool_t* ToolManager_GetRegTool(int tdx) {
  if (!tablesReady || tdx < 0 || tdx >= RegLen() || tdx >= REGTOOLS_MAX) return nullptr;
  return Reg(tdx);
}

DiscoTool_t* ToolManager_GetDiscoTool(int index) {
  if (!tablesReady || index < 0 || index >= DiscoLen()) return nullptr;
  return Disco(index);
}

// ---- registration, release, renaming --------------------------------------

int ToolManager_MoveTool_DiscoToReg(int discoIndex) {
  if (!tablesReady) return -1;
  g_autoptr(GMutexLocker) discoLocker = g_mutex_locker_new(&discoTools.mutex);
  g_autoptr(GMutexLocker) regLocker = g_mutex_locker_new(&regTools.mutex);
  if (discoIndex < 0 || discoIndex >= DiscoLen()) {
    Debug_WriteLog(1, "invalid disco_index : %d / %d \n", DiscoLen(), discoIndex);
    return -1;
  }
  const DiscoTool_t* d = Disco(discoIndex);
  RegTool_t* t = g_new0(RegTool_t, 1);
  // The name is the model's prefix followed by the reported name, cut to fit the name field.
  snprintf(t->name, sizeof t->name, "%s%s", ToolModel_Get(d->info.modelType)->regPrefix, d->info.name);
  // A reported name that cannot be a folder name (".", "..") is replaced by
  // the default name, so that no path built from the name leaves the folder.
  if (!ToolManager_IsSafeName(t->name)) g_strlcpy(t->name, d->defaultName, sizeof t->name);
  // A name a registered tool already has (renamed to it) would give the two
  // one folder and make each be found for the other by name: the default
  // name (from the MAC) is taken instead, numbered while that is taken too.
  if (RegNameTaken(t->name)) {
    g_strlcpy(t->name, d->defaultName, sizeof t->name);
    // For example, if the default name is taken, the tool gets "-2", then "-3" and so on; %.26s
    // keeps room for the dash and up to five digits within 32 characters.
    for (int n = 2; RegNameTaken(t->name); n++) snprintf(t->name, sizeof t->name, "%.26s-%d", d->defaultName, n);
  }
  g_strlcpy(t->reportedName, d->info.name, sizeof t->reportedName);
  t->modelNumber = d->info.modelNumber;
  memcpy(t->mac, d->info.mac, 6);
  memcpy(t->macCopy, d->info.mac, 6);
  memcpy(t->defaultName, d->defaultName, sizeof t->defaultName);
  t->modelType = d->info.modelType;
  t->ip = d->info.ip;
  t->port = d->info.port;
  t->busy = d->info.busy;
  t->netIf = d->netIf;
  t->cause = d->cause;
  t->fwVersion = d->info.fwVersion;
  t->state = TOOL_STATE_CONNECTING;
  t->barcodes = NewBarcodeList();
  t->link = ToolLink_New();
  g_array_append_vals(regTools.array, t, 1);
  // Later discovered entries shift down one place, so their old indexes no longer hold.
  g_array_remove_index(discoTools.array, discoIndex);
  // The tool was just appended, so its tdx is the last index, and the connect and update below
  // refer to it.
  int tdx = RegLen() - 1;
  Modbus_MsgQ_Push_Connect(tdx);
  EwDriver_PushMsgQ_UpdateRegTools(tdx, TOOL_STATE_CONNECTING);
  EwDriver_PushMsgQ_UpdateDiscoTools();
  MakeFolder(t->name);
  g_free(t);
  return 0;
}

int ToolManager_MoveTool_RegToDisco(int tdx) {
  if (!tablesReady) return -1;
  Modbus_FlushAcks();  // acknowledgements on their way go to the tools they are for
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  if (tdx < 0 || tdx >= RegLen()) {
    Debug_WriteLog(1, "invalid reg_index : %d / %d \n", RegLen(), tdx);
    return -1;
  }
  const uint16_t indexReg = Edition().toolLink->toolIndex;
  // The tool's index register is set to 0 before it is released, while its tdx is still valid.
  if (indexReg != TOOL_REG_NONE) Modbus_Write(tdx, indexReg, 0, 0);
  // The write may have dismissed the tool; the record is still there.
  RegTool_t* t = Reg(tdx);
  ToolManager_RemoveWatch(t);
  ToolManager_FreeCommandConn(t);
  ToolManager_FreeEventConn(t);
  if (ToolManager_IsSafeName(t->name)) g_rmdir(FolderOf(t->name).c_str());  // only when empty
  FreeBarcodes(t);
  ToolLink_Free(t->link);
  // Later tools shift down one place. For example, releasing tdx 0 of three makes the old tdx 1
  // into tdx 0, and the loop below writes it the index 1.
  g_array_remove_index(regTools.array, tdx);
  EwDriver_PushMsgQ_UpdateRegTools(-1, -1);
  Disco_Send_ScanReq(0);
  // Tools told their index learn the new one.
  for (int i = 0; i < RegLen() && indexReg != TOOL_REG_NONE; i++)
    if (ToolModel_Get(Reg(i)->modelType)->toldIndex) Modbus_Write(i, indexReg, (uint16_t)(i + 1), 0);
  return 0;
}

int ToolManager_SetToolName_ByTdx(int tdx, const char* name) {
  if (!tablesReady) return -1;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  if (tdx < 0 || tdx >= RegLen() || tdx >= REGTOOLS_MAX || !name) {
    Debug_WriteLog(1, "%s.%d : invalid parameters (%d,%d,%s)", __func__, __LINE__, tdx, RegLen(),
                   name ? name : "(null)");
    return -1;
  }
  char newName[33];
  // A longer name is cut to 32 characters before it is checked and compared.
  g_strlcpy(newName, name, sizeof newName);
  if (!ToolManager_IsSafeName(newName)) {
    LOG_ERR("tool name \"%s\" cannot be a folder name", newName);
    return -1;
  }
  RegTool_t* t = Reg(tdx);
  if (strcmp(newName, t->name) == 0) {  // same name: folder and barcodes stay as they are
    return 0;
  }
  std::string oldPath = FolderOf(t->name);
  std::string newPath = FolderOf(newName);
  bool oldSafe = ToolManager_IsSafeName(t->name);
  // With no folder of the new name, the old folder is renamed, or a new one is made when the old
  // name is unsafe or the rename fails. If the folder already exists, the old folder is removed
  // only when empty, and the existing folder's barcode.kj entries are appended to the tool's list.
  if (!g_file_test(newPath.c_str(), G_FILE_TEST_EXISTS)) {
    if (!oldSafe || rename(oldPath.c_str(), newPath.c_str()) != 0) MakeFolder(newName);
  } else {
    if (oldSafe) g_rmdir(oldPath.c_str());
    if (!t->barcodes) t->barcodes = NewBarcodeList();
    ReadBarcodeFile(newPath + "/barcode.kj", t->barcodes);
  }
  // Only the table changes here; ToolManager_SaveRegTools writes the name to the file.
  g_strlcpy(t->name, newName, sizeof t->name);
  return 0;
}

char* ToolManager_GetToolName_ByTdx(int32_t tdx) {
  if (!tablesReady || tdx < 0) return nullptr;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  char* r = nullptr;
  if (tdx < RegLen()) {
    g_strlcpy(nameBuf, Reg(tdx)->name, sizeof nameBuf);
    r = nameBuf;
  }
  return r;
}

// The first exact match wins.
int ToolManager_FindTdx_ByName(const char* name) {
  if (!name) {
    Debug_WriteLog(1, "%s.%d : invalid parameters : tname is null", __func__, __LINE__);
    return -1;
  }
  if (!tablesReady) return -1;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  int r = -1;
  for (int i = 0; i < RegLen(); i++)
    if (strcmp(Reg(i)->name, name) == 0) {
      r = i;
      break;
    }
  return r;
}

int ToolManager_FindRegTdx_ByMac(const uint8_t* mac) {
  if (!mac || !tablesReady) return -1;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  int r = FindRegLocked(mac);
  return r;
}

int ToolManager_FindDiscoTdx_ByMac(const uint8_t* mac) {
  if (!mac || !tablesReady) return -1;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&discoTools.mutex);
  int r = FindDiscoLocked(mac);
  return r;
}

// ---- presence ---------------------------------------------------------------

int ToolManager_UpdateToolState_ByDisco(const DiscoInfo_t* info, uint8_t cause, uint32_t netIf) {
  if (!info || !tablesReady) return -1;
  // Both tables are decided together, so a tool is never in both of them.
  g_autoptr(GMutexLocker) discoLocker = g_mutex_locker_new(&discoTools.mutex);
  g_autoptr(GMutexLocker) regLocker = g_mutex_locker_new(&regTools.mutex);
  int tdx = FindRegLocked(info->mac);
  // Cause 3 dismisses the registered tool and removes any discovered entry for the MAC.
  if (cause == 3) {
    if (tdx >= 0) DismissLocked(tdx);
    int di = FindDiscoLocked(info->mac);
    if (di >= 0) {
      g_array_remove_index(discoTools.array, di);
      EwDriver_PushMsgQ_UpdateDiscoTools();
    }
  } else if (cause == 5) {
    if (tdx >= 0) {
      RegTool_t* t = Reg(tdx);
      ToolManager_RemoveWatch(t);
      ToolManager_FreeEventConn(t);
      Modbus_MsgQ_Push_Connect(tdx);
    }
  } else if (tdx >= 0) {
    RegTool_t* t = Reg(tdx);
    t->netIf = netIf;
    t->missCnt = 0;
    // For example, an idle tool that is not busy queues a connect and becomes connecting, while a
    // busy one becomes busy and the driver is told. A busy tool gets connected once an
    // advertisement shows it free. A connecting tool is left alone. A connected tool at a new
    // address is dismissed and then reconnected there.
    switch (t->state) {
      case TOOL_STATE_IDLE:
        TakeInfo(t, info, cause);
        if (t->busy) {
          t->state = TOOL_STATE_BUSY;
          EwDriver_PushMsgQ_UpdateRegTools(tdx, TOOL_STATE_BUSY);
        } else {
          Modbus_MsgQ_Push_Connect(tdx);
          t->state = TOOL_STATE_CONNECTING;
        }
        break;
      case TOOL_STATE_BUSY:
        t->busy = info->busy;
        t->ip = info->ip;  // no connection yet: the next connect goes where the tool answers from
        t->port = info->port;
        if (!t->busy) {
          Modbus_MsgQ_Push_Connect(tdx);
          t->state = TOOL_STATE_CONNECTING;
        }
        break;
      case TOOL_STATE_CONNECTING: break;
      case TOOL_STATE_CONNECTED:
        if (t->ip != info->ip || t->port != info->port) {
          // DismissLocked leaves the state idle, so the new address and the connecting state are
          // set after it.
          DismissLocked(tdx);
          t->ip = info->ip;
          t->port = info->port;
          t->state = TOOL_STATE_CONNECTING;
          Modbus_MsgQ_Push_Connect(tdx);
        }
        break;
      default:
        // One or no connection up. A record that no longer matches the tool
        // (a stray advertisement, a tool that moved) would fail every connect.
        if (t->ip != info->ip || t->port != info->port) {
          ToolManager_RemoveWatch(t);
          ToolManager_FreeCommandConn(t);
          ToolManager_FreeEventConn(t);
          t->ip = info->ip;
          t->port = info->port;
        }
        Modbus_MsgQ_Push_Connect(tdx);
        break;
    }
  } else {
    // A tool that is not registered is listed only while it is not busy: a new free one is
    // appended with its default name, a listed one that turns busy is removed, and otherwise its
    // entry is refreshed.
    int di = FindDiscoLocked(info->mac);
    if (di < 0) {
      if (!info->busy) {
        DiscoTool_t d{};
        d.info = *info;
        ToolManager_MakeDefaultName(info->modelType, info->mac, d.defaultName);
        d.cause = cause;
        g_array_append_val(discoTools.array, d);
        EwDriver_PushMsgQ_UpdateDiscoTools();
      }
    } else if (info->busy) {
      g_array_remove_index(discoTools.array, di);
      EwDriver_PushMsgQ_UpdateDiscoTools();
    } else {
      DiscoTool_t* d = Disco(di);
      g_strlcpy(d->info.name, info->name, sizeof d->info.name);
      d->info.modelNumber = info->modelNumber;
      d->info.ip = info->ip;
      d->info.port = info->port;
      d->info.busy = info->busy;
      d->info.fwVersion = info->fwVersion;
      d->info.modelType = info->modelType;
      // A cause of 0 keeps the earlier cause.
      if (cause) d->cause = cause;
      d->netIf = netIf;
      d->missCnt = 0;
    }
  }
  return 0;
}

int ToolManager_UpdateToolState_ByHostapd(const uint8_t* mac) {
  if (!mac || !tablesReady) return -1;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
    int tdx = FindRegLocked(mac);
    // The registered tools' lock is released before the discovered tools' lock is taken, so this
    // function never holds both at once.
    if (tdx >= 0) DismissLocked(tdx);
  }
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&discoTools.mutex);
  int di = FindDiscoLocked(mac);
  if (di >= 0) {
    g_array_remove_index(discoTools.array, di);
    EwDriver_PushMsgQ_UpdateDiscoTools();
  }
  return 0;
}

int ToolManager_KeepAlive_RegTools(void) {
  if (!tablesReady) return -1;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  // Only connected tools age. Advertisements reset missCnt to 0, so the count goes 1, 2, 3, and
  // the fourth call without an advertisement in between dismisses the tool.
  for (int i = 0; i < RegLen() && i < REGTOOLS_MAX; i++) {
    RegTool_t* t = Reg(i);
    if (t->state != TOOL_STATE_CONNECTED) continue;
    if (t->missCnt > 2) {
      LOG_TRACE(DBG_DISCO, "tdx.%d missed %u scans, dismiss", i, t->missCnt);
      DismissLocked(i);
      t->missCnt = 0;
    } else {
      t->missCnt++;
    }
  }
  return 0;
}

int ToolManager_KeepAlive_DiscoTools(void) {
  if (!tablesReady) return -1;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&discoTools.mutex);
  // Walking backwards means a removal never skips the entry that follows it.
  for (int i = DiscoLen() - 1; i >= 0; i--) {
    DiscoTool_t* d = Disco(i);
    if (d->missCnt > 2) {
      g_array_remove_index(discoTools.array, i);
      EwDriver_PushMsgQ_UpdateDiscoTools();
    } else {
      d->missCnt++;
    }
  }
  return 0;
}

int ToolManager_DismissTool_ByTdx(int tdx, int lock) {
  if (!tablesReady) return -1;
  // With lock 0 the caller must already hold regTools.mutex.
  g_autoptr(GMutexLocker) locker = lock ? g_mutex_locker_new(&regTools.mutex) : nullptr;
  int rc = -1;
  if (CheckTdx(tdx) == 0) {
    DismissLocked(tdx);
    rc = 0;
  }
  return rc;
}

int ToolManager_DismissTool_ByNetIf(uint32_t netIf) {
  if (!tablesReady) return -1;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  for (int i = 0; i < RegLen() && i < REGTOOLS_MAX; i++)
    if (Reg(i)->netIf == netIf) DismissLocked(i);
  return 0;
}

int ToolManager_DismissTool_All(void) {
  if (!tablesReady) return -1;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  for (int i = 0; i < RegLen() && i < REGTOOLS_MAX; i++) DismissLocked(i);
  return 0;
}

int ToolManager_RemoveAll_DiscoTools(void) {
  if (!tablesReady) return -1;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&discoTools.mutex);
  g_array_set_size(discoTools.array, 0);
  return 0;
}

// ---- connections and watch ------------------------------------------------

int ToolManager_AddWatch(RegTool_t* t, int fd, int loop, GSourceFunc cb, int tdx) {
  GMainContext* ctx = Threads_GetContext(loop);
  if (!t || fd < 0 || !ctx) return -1;
  // The channel and source stay in t until ToolManager_RemoveWatch; the callback gets tdx as its
  // user data.
  t->watchChannel = g_io_channel_unix_new(fd);
  t->watchSource = g_io_create_watch(t->watchChannel, (GIOCondition)(G_IO_IN | G_IO_HUP | G_IO_ERR));
  g_source_set_callback(t->watchSource, cb, GINT_TO_POINTER(tdx), nullptr);
  g_source_attach(t->watchSource, ctx);
  return 0;
}

int ToolManager_FindTdx_ByWatch(GSource* source) {
  if (!source) return -1;
  // No lock is taken; the watch is found by comparing source pointers.
  for (int i = 0; i < RegLen() && i < REGTOOLS_MAX; i++)
    if (Reg(i)->watchSource == source) return i;
  return -1;
}

void ToolManager_RemoveWatch(RegTool_t* t) {
  if (!t) return;
  if (t->watchSource) {
    // Destroy detaches the source from its context, and the unref drops the reference held in t.
    g_source_destroy(t->watchSource);
    g_source_unref(t->watchSource);
    t->watchSource = nullptr;
  }
  if (t->watchChannel) {
    g_io_channel_unref(t->watchChannel);
    t->watchChannel = nullptr;
  }
}

namespace {

// Closes and frees a connection of t (regTools held). An exchange under way on
// it without regTools is cut short first (its socket shut down), so the close
// waits for nobody's time-out.
void FreeConn(RegTool_t* t, modbus_t*& ctx, uint32_t& connected, bool event) {
  ToolLink_t* link = t->link;
  GMutex* io = link ? (event ? &link->evIo : &link->cmdIo) : nullptr;
  // The interrupt comes before taking the connection's io mutex, so an exchange under way on it
  // ends early instead of holding that mutex until its time-out.
  if (link) ToolLink_Interrupt(link, ctx);
  g_autoptr(GMutexLocker) ioLocker = io ? g_mutex_locker_new(io) : nullptr;
  g_autoptr(GMutexLocker) fdLocker = link ? g_mutex_locker_new(&link->fdLock) : nullptr;
  modbus_close(ctx);  // also a socket that a connect under way made meanwhile
  modbus_free(ctx);
  ctx = nullptr;
  connected = 0;
}

}  // namespace

void ToolManager_FreeCommandConn(RegTool_t* t) {
  if (!t || !t->mbCtx) return;
  FreeConn(t, t->mbCtx, t->mbConnected, false);
}

void ToolManager_FreeEventConn(RegTool_t* t) {
  if (!t || !t->evCtx) return;
  FreeConn(t, t->evCtx, t->evConnected, true);
}

// ---- small helpers ----------------------------------------------------------

void ToolManager_MakeDefaultName(uint8_t modelType, const uint8_t* mac, char* out) {
  const char* word = ToolModel_Get(modelType)->nameWord;
  // The name is the model's word followed by the MAC's 12 hex digits, cut to TOOL_DEFAULT_NAME_LEN
  // characters.
  snprintf(out, TOOL_DEFAULT_NAME_LEN + 1, "%s%02x%02x%02x%02x%02x%02x", word, mac[0], mac[1], mac[2], mac[3],
           mac[4], mac[5]);
}

bool ToolManager_IsSafeName(const char* name) {
  // Rejects null, empty, "." and "..", slashes, control characters and DEL; other bytes, including
  // non-ASCII ones, pass.
  if (!name || !*name || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
  for (const unsigned char* p = (const unsigned char*)name; *p; p++)
    if (*p == '/' || *p < 0x20 || *p == 0x7f) return false;
  return true;
}

int CheckTdxImpl(int tdx, const char* func, int line) {
  int count = RegLen();
  if (tdx >= 0 && tdx < count && tdx < REGTOOLS_MAX) return 0;
  // -1, which marks no tool, is rejected without a log line.
  if (tdx != -1) Debug_WriteLog(1, "%s.%d : invalid regtdx %d/%d", func, line, tdx, count);
  return 1;
}

int CheckMbusAddrImpl(int addr, int count, const char* func, int line) {
  // For example, addr 10 with count 5 passes when 15 is at most MBUS_REG_COUNT.
  if (addr >= 0 && addr + count <= MBUS_REG_COUNT) return 0;
  Debug_WriteLog(1, "%s.%d : addr out of range, %d-%d", func, line, addr, count);
  return 1;
}

int MacAddr_Atoi(const char* text, uint8_t* mac) {
  unsigned v[6];
  // mac is written only when all six parts parse; otherwise it keeps its bytes.
  if (text && mac && sscanf(text, "%x:%x:%x:%x:%x:%x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6)
    for (int i = 0; i < 6; i++) mac[i] = (uint8_t)v[i];
  return 0;
}

// These are atomics that any thread reads and writes without the table lock.
int32_t ToolManager_GetCurrTdx(void) { return currTDX.load(); }
void ToolManager_SetCurrTdx(int32_t tdx) { currTDX.store(tdx); }

void ToolManager_SetEwCurrPage(int32_t page) { ewCurrPage.store(page); }
int32_t ToolManager_GetEwCurrPage(void) { return ewCurrPage.load(); }
