// Modbus link to the tools: the connect service (thread "C"), register reads and
// writes with one retry, the register cache, and the helpers the link needs
// beyond the Modbus library: a connect bounded in milliseconds, frames of up to
// 5120 bytes and responses with a two-byte byte count (function codes 100-102).
#pragma once

#include <glib.h>
#include <modbus.h>

#include <cstdint>
#include <deque>
#include <vector>

struct RegTool_t;

#define MBUS_REG_COUNT 6000
#define MBUS_RESPONSE_TIMEOUT_MS 1000
#define MBUS_CONNECT_TIMEOUT_MS 2000
#define MBUS_MBAP_LEN 7

enum ModbusMsgKind : uint32_t { MODBUS_MSG_CONNECT = 0 };

struct ModbusMsg_t {
  uint32_t kind;
  uint32_t tdx;
};

// A result frame taken from a tool, until the tool is known to have its
// acknowledgement and the screens have taken it.
struct ToolResult_t {
  uint32_t id;  // never 0
  std::vector<uint8_t> frame;  // as packed for the screens
  uint32_t evGen;              // the event connection it came on last
  bool guiPending;             // handed to the screens, their acknowledgement still to come
  bool onTool;                 // the tool may still hold it unacknowledged and send it again
  bool ackQueued;              // sent again: its acknowledgement is on its way to the GUI thread
};

// Per registered tool (RegTool_t::link): a lock per connection, held for every
// exchange on it, so that a round trip to one tool does not hold regTools;
// the numbers of the connections; the results on their way.
struct ToolLink_t {
  GMutex cmdIo;   // command connection: one exchange at a time
  GMutex evIo;    // event connection: its connect against its close
  GMutex fdLock;  // a socket is replaced or closed only under it (shutdown from other threads)
  uint32_t cmdGen = 0;  // +1 per command connection made
  uint32_t evGen = 0;   // +1 per event connection made
  uint32_t nextId = 1;
  std::deque<ToolResult_t> results;
  bool resultsFull = false;  // results were forgotten since it was last empty (said once)
  int acksQueued = 0;  // acknowledgements handed to the acknowledging thread, not sent yet
};

ToolLink_t* ToolLink_New(void);
// The caller holds regTools and has freed both connections.
void ToolLink_Free(ToolLink_t* link);
// Ends any exchange on the connection at once (shutdown of its socket), so
// that it can be closed without waiting for a peer that does not answer.
void ToolLink_Interrupt(ToolLink_t* link, modbus_t* ctx);
// Holds tool t's command connection for an exchange of the holder's own, for
// its life (regTools held): the graph watch and the proxy.
class ToolCommandHold {
 public:
  explicit ToolCommandHold(RegTool_t* t);
  ~ToolCommandHold();
  ToolCommandHold(const ToolCommandHold&) = delete;
  ToolCommandHold& operator=(const ToolCommandHold&) = delete;

 private:
  GMutex* io_;
};

// Access results of register reads and writes.
enum ModbusResult {
  MBUS_OK = 0,
  MBUS_ERR_RANGE = 1,      // register range outside 0..5999
  MBUS_ERR_TDX = 2,        // bad tool index
  MBUS_ERR_NOTCONN = 3,    // tool not connected
  MBUS_ERR_DISMISSED = 4,  // failed twice (read) or timed out / link lost (write): tool dismissed
  MBUS_ERR_WRITE = 5,      // write failed twice without a time-out
};

// The register cache: last value read of every register of every tool.
extern uint16_t mBusReadBuf[8][MBUS_REG_COUNT];

void Modbus_SetMsgQ(GAsyncQueue* queue);
GAsyncQueue* Modbus_GetMsgQ(void);
// Makes the connect queue of thread "C" this module's queue and its consumer.
void Modbus_InitConnectService(void);
// Queues a connect request; any thread, also with regTools held.
void Modbus_MsgQ_Push_Connect(int tdx);
// The consumer: handles one request record (and frees it).
void Modbus_MsgQ_Pop(gpointer record);

// lock 1: regTools is taken for the call, and let go while the request waits
// for the tool; lock 0: the caller holds it throughout. A write of 1 to 4016
// acknowledges the oldest result handed to the screens that they have not
// acknowledged yet; one that came on an event connection that is gone is not
// acknowledged (the tool sends it again): 3, or 0 when that happened already.
int Modbus_Read(int tdx, int addr, int count, int lock);
int Modbus_Write(int32_t tdx, int32_t addr, uint16_t value, int lock);
uint16_t Modbus_GetData(int tdx, int addr);

// A TCP context for the address (host order) and port with the link settings:
// 1 s response time-out, no library debug output, no library error recovery.
modbus_t* Modbus_NewTcpCtx(uint32_t ip, int port);
// Connects the context to ip:port within timeoutMs (a socket of our own handed
// to the library); 0 or -1 (errno set).
int Modbus_ConnectTimeout(modbus_t* ctx, uint32_t ip, int port, int timeoutMs);
// Sends bytes as they are on the context's socket; returns the count or -1.
int Modbus_SendFrame(modbus_t* ctx, const uint8_t* frame, int length);
// Receives one Modbus TCP frame (header and body, at most size bytes and at
// most 5120) within timeoutMs. Returns its length, 0 when the peer closed the
// connection, or -1 (errno: ETIMEDOUT, EMBBADDATA for a malformed frame, or the
// socket's error). After a malformed or oversized frame the pending input is
// flushed. *received (when given): the bytes that came, whole frame or not.
int Modbus_RecvFrame(modbus_t* ctx, uint8_t* buf, int size, int timeoutMs, int* received = nullptr);
// Receives one request frame (no byte-count check); same results.
int Modbus_RecvRequest(modbus_t* ctx, uint8_t* buf, int size, int timeoutMs);
// Waits for the response whose transaction identifier is tid, dropping other
// frames; same results as Modbus_RecvFrame.
int Modbus_RecvResponse(modbus_t* ctx, uint16_t tid, uint8_t* buf, int size, int timeoutMs);
// Discards whatever the socket holds unread.
void Modbus_FlushInput(modbus_t* ctx);

// ---- Event connection: fastening results ------------------------------------

// Smallest result frame of a tool by its model's frame rule: 45 bytes for
// extended frames, else 37.
int Modbus_ResultFrameLen(uint8_t modelType, uint16_t fwVersion);
// Most results of one tool kept for recognising ones it sends again: as many
// as a tool can hold unacknowledged, which its stored-result counters count
// (they wrap at 65032 at most).
#define TOOL_RESULTS_KEPT 65032

// Watches the event connection (thread "D") when both connections are up and
// the watch slot is free, and writes 4015 := 2 (mode non-zero: live results
// only) or 1 (live and stored results). Result 0.
int fastening_event_enable(int tdx, int mode);
// Removes the slot's watch and writes 4015 := 0. Result 0.
int fastening_event_disable(int tdx);
gboolean fastening_event_cb(GIOChannel* channel, GIOCondition condition, gpointer data);
// Acknowledges a result that tool tdx sent again, recognised on its event
// connection number evGen (GUI thread: in the order of the results, with the
// screens' acknowledgements, as the tool counts them). Result as Modbus_Write.
int fastening_result_ack_again(int tdx, uint32_t result, uint32_t evGen);
// The same two acknowledgements (the screens' 4016 := 1 for the oldest result
// of tdx handed to them, and fastening_result_ack_again) sent by the
// acknowledging thread, in the order they are handed over, so that the GUI
// thread does not wait for the round trip. A read or write of the same tool
// from another thread waits until they are sent, so the tool sees the
// requests in the order they were made; releasing a tool waits for all.
void Modbus_AckLater(int tdx);
void Modbus_AckAgainLater(int tdx, uint32_t result, uint32_t evGen);
// Waits until every acknowledgement handed over is sent (or found useless).
void Modbus_FlushAcks(void);
// Lock register := 1 / 0 on every registered tool; all but tdx locked; the
// model's auto-lock register := 0.
int tool_lock_all(void);
int tool_unlock_all(void);
int tool_lock_all_except_tdx(int tdx);
int autolock_off_all(void);
