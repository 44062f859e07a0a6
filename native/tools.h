// Tool tables: registered and discovered tools, the registered-tool file, tool
// presence (discovery replies, keep-alive, dismissal) and the current tool.
#pragma once

#include <glib.h>

#include <cstddef>
#include <cstdint>

typedef struct _modbus modbus_t;
struct ToolLink_t;   // native/mbus.h
struct ToolModel_t;  // native/model.h

#define REGTOOLS_MAX 8
#define REGTOOL_FILE "./regtools"
#define REGTOOL_RECORD_SIZE 80
#define TOOLS_FOLDER "./files/tools"
// The largest Modbus TCP frame a tool link accepts (graph frames).
#define TOOL_FRAME_MAX 5120
// A default name: a model word and the 12 hex digits of the MAC, at most 16
// characters (16 bytes in the registered-tool file, without a NUL there).
#define TOOL_DEFAULT_NAME_LEN 16

enum ToolState : uint32_t {
  TOOL_STATE_IDLE = 0,
  TOOL_STATE_BUSY = 1,
  TOOL_STATE_CONNECTING = 2,
  TOOL_STATE_CONNECTED = 3,  // both connections up
  TOOL_STATE_HALF = 4,       // one connection up
  TOOL_STATE_NOCONN = 5,     // no connection up
};

enum ToolNetIf : uint32_t { NETIF_NONE = 0, NETIF_ETH = 1, NETIF_WLAN = 2 };

// A tool as a discovery reply describes it, in host order. The reported name
// holds at most 16 characters and is always NUL-terminated here.
struct DiscoInfo_t {
  char name[17];
  uint32_t modelNumber;
  uint32_t ip;  // host order
  uint16_t port;
  uint8_t mac[6];
  uint8_t busy;
  uint16_t fwVersion;
  uint8_t modelType;
};

struct DiscoTool_t {
  DiscoInfo_t info;
  char defaultName[TOOL_DEFAULT_NAME_LEN + 1];
  uint8_t cause;
  uint32_t missCnt;
  uint32_t netIf;
};

// One entry of a barcode table (job barcodes and per-tool preset barcodes).
struct BarcodeEntry_t {
  char code[33];
  int32_t area;
  int32_t from;
  int32_t to;
  char job[128];
  int32_t preset;
  uint32_t select;
};

struct RegTool_t {
  char name[33];          // registered name, also the folder name under ./files/tools
  char reportedName[17];  // the name the tool reports (16 characters at most)
  uint32_t modelNumber;
  uint8_t mac[6];
  char defaultName[TOOL_DEFAULT_NAME_LEN + 1];
  uint8_t modelType;
  uint32_t ip;  // host order
  uint16_t port;
  uint8_t macCopy[6];
  uint8_t busy;
  modbus_t* mbCtx;  // command connection (tool port)
  uint32_t mbConnected;
  modbus_t* evCtx;  // event connection (port + 1)
  uint32_t evConnected;
  GIOChannel* watchChannel;  // the one receive watch: graph or fastening
  GSource* watchSource;
  uint32_t netIf;
  uint32_t state;
  uint8_t cause;
  uint16_t fwVersion;
  uint32_t missCnt;
  uint16_t torqueUnit;
  uint16_t targetTorqueMin;
  uint16_t targetTorqueMax;
  uint8_t recvBuf[TOOL_FRAME_MAX + 2];  // the last frame read from the tool
  int32_t recvLen;
  GArray* barcodes;  // of BarcodeEntry_t
  // The locks of the two connections and the results on their way to the
  // screens; on the heap, so that it stays put when records move. Made with
  // the record, freed with its release.
  ToolLink_t* link;
};

// A mutex and a growable array of records.
struct ToolTable_t {
  GMutex mutex;
  GArray* array;
};

extern ToolTable_t regTools;    // RegTool_t records; index = tool index (tdx)
extern ToolTable_t discoTools;  // DiscoTool_t records

int ToolManager_LoadRegTools(void);
int ToolManager_SaveRegTools(void);
int ToolManager_MoveTool_DiscoToReg(int discoIndex);
int ToolManager_MoveTool_RegToDisco(int tdx);
int ToolManager_SetToolName_ByTdx(int tdx, const char* name);
char* ToolManager_GetToolName_ByTdx(int32_t tdx);
int ToolManager_FindTdx_ByName(const char* name);
int ToolManager_FindRegTdx_ByMac(const uint8_t* mac);
int ToolManager_FindDiscoTdx_ByMac(const uint8_t* mac);
int ToolManager_UpdateToolState_ByDisco(const DiscoInfo_t* info, uint8_t cause, uint32_t netIf);
int ToolManager_UpdateToolState_ByHostapd(const uint8_t* mac);
int ToolManager_KeepAlive_RegTools(void);
int ToolManager_KeepAlive_DiscoTools(void);
int ToolManager_DismissTool_ByTdx(int tdx, int lock);
int ToolManager_DismissTool_ByNetIf(uint32_t netIf);
int ToolManager_DismissTool_All(void);
int ToolManager_RemoveAll_DiscoTools(void);

// The native current tool index (-1: none).
int32_t ToolManager_GetCurrTdx(void);
void ToolManager_SetCurrTdx(int32_t tdx);

// The regTools mutex, for callers that read tool records or talk to tools.
// Lock order: regTools, then one connection lock of a tool (ToolLink_t), then
// its socket lock. A thread holding a connection lock never takes regTools.
void ToolManager_LockRegTools(void);
void ToolManager_UnlockRegTools(void);
// Copies the last frame received from tool tdx (its receive buffer) with the
// tool's model type and firmware version, under the regTools mutex. Returns the
// frame length (at most size bytes copied), or -1 for a bad index.
int ToolManager_GetRecvFrame(int32_t tdx, uint8_t* buf, size_t size, uint8_t* modelType, uint16_t* fwVersion);
// Model type of tool tdx (255 for a bad index).
uint8_t ToolManager_GetToolType_ByTdx(int32_t tdx);
// The model record of tool tdx (the record of unknown types for a bad index).
const ToolModel_t* ToolManager_GetToolModel_ByTdx(int32_t tdx);
// Number of records; lock 1 takes the table's mutex, 0: the caller holds it.
int ToolManager_GetRegToolsLen(int lock);
int ToolManager_GetDiscoToolsLen(void);
// The record of a tool; the caller holds the table's mutex. Null for a bad index.
RegTool_t* ToolManager_GetRegTool(int tdx);
DiscoTool_t* ToolManager_GetDiscoTool(int index);

// Puts a read watch on fd into the tool's watch slot, dispatched on the given
// service loop (LOOP_*) with cb and the tool index as argument. The caller
// holds regTools and has emptied the slot. 0, or -1 without that loop.
int ToolManager_AddWatch(RegTool_t* tool, int fd, int loop, GSourceFunc cb, int tdx);
// Index of the tool whose watch slot holds source (the caller holds regTools);
// -1 when the source is no longer any tool's watch. Watch callbacks use it, as
// indexes move down when a tool is released.
int ToolManager_FindTdx_ByWatch(GSource* source);
// Removes the tool's receive watch (graph or fastening) and releases its channel.
void ToolManager_RemoveWatch(RegTool_t* tool);
// Closes (when connected) and frees the command or the event connection.
void ToolManager_FreeCommandConn(RegTool_t* tool);
void ToolManager_FreeEventConn(RegTool_t* tool);

// The default name of a tool: its model's word and the 12 hex digits of its MAC
// (out holds TOOL_DEFAULT_NAME_LEN + 1 bytes).
void ToolManager_MakeDefaultName(uint8_t modelType, const uint8_t* mac, char* out);
// True when the name can be used as one folder name under ./files/tools.
bool ToolManager_IsSafeName(const char* name);

// 0 when 0 <= tdx < count and tdx < 8; else 1 with a log line (none for -1).
int CheckTdxImpl(int tdx, const char* func, int line);
#define CheckTdx(tdx) CheckTdxImpl((tdx), __func__, __LINE__)
// 0 when address >= 0 and address + count <= 6000; else 1 with a log line.
int CheckMbusAddrImpl(int addr, int count, const char* func, int line);
#define CheckMbusAddr(addr, count) CheckMbusAddrImpl((addr), (count), __func__, __LINE__)
int MacAddr_Atoi(const char* text, uint8_t* mac);

// The GUI's screen in front (the device object's CurrPage), as the connect
// service needs it: 3 without-job operation and 4 monitor leave tools unlocked.
void ToolManager_SetEwCurrPage(int32_t page);
int32_t ToolManager_GetEwCurrPage(void);

