/*
 * Handles graph frames on a tool's command connection. Graph_EnableCB_ByTdx replaces the tool's
 * watch with one on its Modbus socket in LOOP_GRAPH that calls Graph_RecvCB.
 * Modbus_WriteRaw_EnableGraphTrigger sends a raw write of the graph trigger register and counts
 * requests that have had no answer. Graph_RecvCB reads each frame into the tool's receive buffer,
 * resets that count when it sees the 12-byte answer, and checks other frames with Graph_CheckFrame
 * before pushing them to the driver queue. Each member that touches a tool holds regTools.mutex.
 */
#include "native/graph.h"

#include <modbus.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "native/debug.h"
#include "native/edition.h"
#include "native/ew_driver.h"
#include "native/mbus.h"
#include "native/model.h"
#include "native/setting.h"
#include "native/threads.h"
#include "native/tools.h"

namespace {

// Enable requests sent since the last answer. Once it exceeds 2, the next enable call dismisses
// the tool instead of sending.
std::atomic<int32_t> Graph_EnableTrigger_RefCnt{0};

// Reads a big-endian 16-bit field; for example {0x01, 0x02} gives 258.
uint16_t Be16(const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }

}  // namespace

int32_t Graph_GetEnableTriggerRefCnt(void) { return Graph_EnableTrigger_RefCnt.load(); }
void Graph_SetEnableTriggerRefCnt(int32_t count) { Graph_EnableTrigger_RefCnt.store(count); }

namespace {

// The tool whose watch slot is to change (regTools held): null with *rc 2 for
// a bad index, 3 (and a log line naming func) without a command connection.
RegTool_t* WatchedTool(int tdx, int* rc, const char* func, int line) {
  *rc = 0;
  if (CheckTdx(tdx)) {
    *rc = 2;
    return nullptr;
  }
  RegTool_t* t = ToolManager_GetRegTool(tdx);
  if (!t->mbCtx || !t->mbConnected) {
    Debug_WriteLog(1, "%s.%d : invalid status (%p/%d)", func, line, (void*)t->mbCtx, t->mbConnected);
    *rc = 3;
    return nullptr;
  }
  return t;
}

}  // namespace

int Graph_EnableCB_ByTdx(int tdx) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  int rc;
  RegTool_t* t = WatchedTool(tdx, &rc, __func__, __LINE__);
  if (!t) return rc;
  if (get_setting()->share.proxy_enable && !ToolModel_Get(t->modelType)->chunkedGraph) {
    // The proxy shares this connection; its replies must not be read as graphs.
    LOG_ERR("graph of tdx.%d refused while the proxy server is enabled", tdx);
    return 3;
  }
  // The old watch is removed first so the tool never has two. The tdx passed in is only used for
  // tracing: the callback finds the tool from its current source.
  ToolManager_RemoveWatch(t);
  ToolManager_AddWatch(t, modbus_get_socket(t->mbCtx), LOOP_GRAPH, (GSourceFunc)(void*)Graph_RecvCB, tdx);
  return 0;
}

int Graph_DisableCB_ByTdx(int tdx) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  int rc;
  RegTool_t* t = WatchedTool(tdx, &rc, __func__, __LINE__);
  if (!t) return rc;
  ToolManager_RemoveWatch(t);
  return 0;
}

int Graph_DisableCB_All(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  int n = ToolManager_GetRegToolsLen(0);
  // The count is capped at REGTOOLS_MAX, so no slot beyond the table is touched.
  for (int i = 0; i < n && i < REGTOOLS_MAX; i++) ToolManager_RemoveWatch(ToolManager_GetRegTool(i));
  return 0;
}

int Modbus_WriteRaw_EnableGraphTrigger(int tdx) {
  LOG_TRACE(DBG_MODBUS, "tdx.%d", tdx);
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  if (CheckTdx(tdx)) return 2;
  RegTool_t* t = ToolManager_GetRegTool(tdx);
  if (!t->mbCtx || !t->mbConnected) return 3;
  // Three requests without an answer make the fourth call dismiss the tool; it still returns 0.
  if (Graph_EnableTrigger_RefCnt.load() > 2) {
    Debug_WriteLog(1, "%s.%d : Fail to enable graph triggger", __func__, __LINE__);
    ToolManager_DismissTool_ByTdx(tdx, 0);
    return 0;
  }
  // Unit 255, write single register: graph trigger := 1.
  const uint16_t trigger = Edition().toolLink->graphTrigger;
  // A write-single-register request body (unit, function 6, address, value) in big-endian order;
  // libmodbus adds the framing around this raw request.
  const uint8_t req[] = {0xFF, 0x06, (uint8_t)(trigger >> 8), (uint8_t)trigger, 0x00, 0x01};
  Graph_EnableTrigger_RefCnt++;
  ToolCommandHold hold(t);
  modbus_send_raw_request(t->mbCtx, req, sizeof req);
  return 0;
}

namespace {

void LogTooShort(int len) {
  char line[64];
  snprintf(line, sizeof line, Edition().graphLines->tooShort, len);
  Debug_WriteLog(1, "%s", line);
}

}  // namespace

// Chunked models: byte 7, the function code after the 7-byte Modbus TCP header, must be 100 (at
// least 16 bytes) or 101 (at least 44). Other models: the header length comes from model and
// firmware, bytes 18..19 give the sample count n, and a non-zero field at bytes 12..13 doubles the
// data. For example, header 40, n 100 and a second channel give 40+200+200 = 440. Only chunked
// frames set *copy.
int Graph_CheckFrame(const uint8_t* f, int len, uint8_t modelType, uint16_t fwVersion, bool* copy) {
  *copy = false;
  // Checked before any byte of the frame is read.
  if (len < 10) {
    LogTooShort(len);
    return -1;
  }
  const ToolModel_t* model = ToolModel_Get(modelType);
  if (model->chunkedGraph) {
    uint8_t fn = f[7];
    if (fn != 100 && fn != 101) return -1;  // not a graph frame: ignored
    if (len < (fn == 100 ? 16 : 44)) {
      LogTooShort(len);
      return -1;
    }
    *copy = true;
    return 0;
  }
  int header = ToolModel_GraphHeader(model, fwVersion);
  if (len < header) {
    LogTooShort(len);
    return -1;
  }
  int n = Be16(f + 18);
  if (n >= 512) {
    Debug_WriteLog(1, "graph data too big (%d)", n);
    return -1;
  }
  int expect = header + 2 * n + (Be16(f + 12) != 0 ? 2 * n : 0);
  if (len != expect) {
    Debug_WriteLog(1, "graph data len mismatch (%d, %d)", len, n);
    return -1;
  }
  return 0;
}

gboolean Graph_RecvCB(GIOChannel*, GIOCondition, gpointer data) {
  LOG_TRACE(DBG_MODBUS, "trigger event by tdx.%d", GPOINTER_TO_INT(data));
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  // The tool is found by the watch source now running. None means no tool owns this watch any
  // more, so the source is dropped.
  int tdx = ToolManager_FindTdx_ByWatch(g_main_current_source());
  if (tdx < 0) return G_SOURCE_REMOVE;
  RegTool_t* t = ToolManager_GetRegTool(tdx);
  int len, err;
  {
    ToolCommandHold hold(t);  // let go before a dismissal, which takes it
    len = Modbus_RecvFrame(t->mbCtx, t->recvBuf, (int)sizeof t->recvBuf, MBUS_RESPONSE_TIMEOUT_MS);
    // errno is saved before the hold is released and later calls can overwrite it.
    err = errno;
  }
  // A zero-length read means the peer closed the connection; any error other than a timeout or bad
  // data is treated the same way.
  if (len == 0 || (len < 0 && err != ETIMEDOUT && err != EMBBADDATA)) {
    // The command connection is gone: the tool is dismissed (watch included).
    LOG_ERR("command connection of tdx.%d lost", tdx);
    ToolManager_DismissTool_ByTdx(tdx, 0);
    return G_SOURCE_REMOVE;
  }
  // A timeout or malformed frame keeps the watch alive for the next frame.
  if (len < 0) {
    if (err == EMBBADDATA) LOG_ERR("malformed frame from tdx.%d dropped", tdx);
    return G_SOURCE_CONTINUE;
  }
  t->recvLen = len;
  const EditionProfile& e = Edition();
  LOG_TRACE(DBG_MODBUS, "%s", e.graphLines->received);
  // 12 bytes is the echo of a write-single-register request (7-byte header, function, address,
  // value). It acknowledges the enable request, so the pending count restarts at 0.
  if (len == 12 && (t->recvBuf[7] == 6 || e.graphAnswerAnyFunction)) {
    LOG_TRACE(DBG_MODBUS, "%s", e.graphLines->answer);
    Graph_EnableTrigger_RefCnt.store(0);
    return G_SOURCE_CONTINUE;
  }
  char trace[64];
  snprintf(trace, sizeof trace, e.graphLines->data, len);
  LOG_TRACE(DBG_MODBUS, "%s", trace);
  bool copy = false;
  if (Graph_CheckFrame(t->recvBuf, len, t->modelType, t->fwVersion, &copy) == 0)
    EwDriver_PushMsgQ_RecvGraphData(tdx, copy ? g_memdup2(t->recvBuf, (gsize)len) : nullptr);
  return G_SOURCE_CONTINUE;
}
