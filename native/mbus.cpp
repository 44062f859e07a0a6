#include "native/mbus.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "native/debug.h"
#include "native/ew_driver.h"
#include "native/barcode.h"
#include "native/bef.h"
#include "native/tools.h"
#include "native/setting.h"
#include "native/threads.h"

uint16_t mBusReadBuf[8][MBUS_REG_COUNT];

namespace {

std::atomic<GAsyncQueue*> modbus_MsgQ{nullptr};

uint16_t Be16(const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }

// errno values that mean the connection itself is gone.
bool IsLinkError(int err) {
  return err == ECONNRESET || err == EPIPE || err == ENOTCONN || err == EBADF || err == ECONNABORTED ||
         err == ESHUTDOWN || err == ENETUNREACH || err == EHOSTUNREACH;
}

// Receives exactly n bytes before the deadline (monotonic µs): n, 0 when the
// peer closed the connection, -1 on error or time-out (errno).
int RecvAll(int fd, uint8_t* buf, int n, gint64 deadline) {
  int got = 0;
  while (got < n) {
    gint64 left = deadline - g_get_monotonic_time();
    struct pollfd p = {fd, POLLIN, 0};
    int rc = poll(&p, 1, left > 0 ? (int)((left + 999) / 1000) : 0);
    if (rc < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (rc == 0) {
      errno = ETIMEDOUT;
      return -1;
    }
    ssize_t r = recv(fd, buf + got, (size_t)(n - got), 0);
    if (r == 0) return 0;
    if (r < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return -1;
    }
    got += (int)r;
  }
  return got;
}

int ReadRegs(modbus_t* ctx, bool input, int addr, int n, uint16_t* dst) {
  return input ? modbus_read_input_registers(ctx, addr, n, dst) : modbus_read_registers(ctx, addr, n, dst);
}

int ReadLocked(int tdx, int addr, int count) {
  if (CheckTdx(tdx)) return MBUS_ERR_TDX;
  if (CheckMbusAddr(addr, count)) return MBUS_ERR_RANGE;
  if (count < 1) {
    LOG_ERR("invalid register count %d", count);
    return MBUS_ERR_RANGE;
  }
  RegTool_t* t = ToolManager_GetRegTool(tdx);
  uint16_t* cache = &mBusReadBuf[tdx][addr];
  if (!t->mbCtx || !t->mbConnected) {
    memset(cache, 0, sizeof(uint16_t) * (size_t)count);
    return MBUS_ERR_NOTCONN;
  }
  bool input = addr >= 3000 && addr <= 4999;
  // One request reads at most 125 registers; longer reads go in pieces.
  for (int off = 0; off < count; off += MODBUS_MAX_READ_REGISTERS) {
    int n = std::min(count - off, MODBUS_MAX_READ_REGISTERS);
    int got = ReadRegs(t->mbCtx, input, addr + off, n, cache + off);
    if (got != n) {
      int err = errno;
      LOG_TRACE(DBG_MODBUS, "failed to read (%s), %d.%d-%d, do retry", modbus_strerror(err), tdx, addr, count);
      Modbus_FlushInput(t->mbCtx);  // a late answer must not be taken for the retry's
      got = ReadRegs(t->mbCtx, input, addr + off, n, cache + off);
    }
    if (got != n) {
      int err = errno;
      Debug_WriteLog(1, "%s.%d : failed to read (%s), %d.%d-%d", "Modbus_Read", __LINE__, modbus_strerror(err), tdx,
                     addr, count);
      memset(cache, 0, sizeof(uint16_t) * (size_t)count);
      ToolManager_DismissTool_ByTdx(tdx, 0);
      return MBUS_ERR_DISMISSED;
    }
  }
  return MBUS_OK;
}

int WriteLocked(int tdx, int addr, uint16_t value) {
  if (CheckTdx(tdx)) return MBUS_ERR_TDX;
  RegTool_t* t = ToolManager_GetRegTool(tdx);
  if (!t->mbCtx || !t->mbConnected) return MBUS_ERR_NOTCONN;
  int rc = modbus_write_register(t->mbCtx, addr, (uint16_t)value);
  if (rc != 1) {
    int err = errno;
    LOG_TRACE(DBG_MODBUS, "failed to write (%s), %d.%d-%d, do retry", modbus_strerror(err), tdx, addr, value);
    Modbus_FlushInput(t->mbCtx);
    rc = modbus_write_register(t->mbCtx, addr, (uint16_t)value);
  }
  if (rc == 1) return MBUS_OK;
  int err = errno;
  // No answer, or no connection any more: the tool is dismissed and will be
  // connected again through discovery.
  if (err == ETIMEDOUT || IsLinkError(err)) {
    Debug_WriteLog(Debug_GetFlag()[DBG_MODBUS], "%s.%d : failed to write (%s), %d.%d-%d, do dismiss", "Modbus_Write",
                   __LINE__, modbus_strerror(err), tdx, addr, value);
    ToolManager_DismissTool_ByTdx(tdx, 0);
    return MBUS_ERR_DISMISSED;
  }
  return MBUS_ERR_WRITE;
}

}  // namespace

// ---- connect service ------------------------------------------------------

void Modbus_SetMsgQ(GAsyncQueue* queue) { modbus_MsgQ.store(queue); }
GAsyncQueue* Modbus_GetMsgQ(void) { return modbus_MsgQ.load(); }

void Modbus_InitConnectService(void) {
  Modbus_SetMsgQ(Threads_GetQueue(LOOP_MODBUS));
  Threads_SetConsumer(LOOP_MODBUS, Modbus_MsgQ_Pop);
}

void Modbus_MsgQ_Push_Connect(int tdx) {
  LOG_TRACE(DBG_MODBUS, "Push connect msg");
  GAsyncQueue* q = Modbus_GetMsgQ();
  if (!q) {
    Modbus_InitConnectService();
    q = Modbus_GetMsgQ();
  }
  ModbusMsg_t* m = g_new0(ModbusMsg_t, 1);
  m->kind = MODBUS_MSG_CONNECT;
  m->tdx = (uint32_t)tdx;
  g_async_queue_push(q, m);
}

void Modbus_MsgQProc_Connect(int tdx) {
  g_mutex_lock(&regTools.mutex);
  if (CheckTdx(tdx)) {
    g_mutex_unlock(&regTools.mutex);
    return;
  }
  RegTool_t* t = ToolManager_GetRegTool(tdx);
  LOG_TRACE(DBG_MODBUS, "Tdx.%d, %d.%d.%d.%d:%d", tdx, (int)(t->ip >> 24) & 255, (int)(t->ip >> 16) & 255,
            (int)(t->ip >> 8) & 255, (int)t->ip & 255, t->port);
  if (!t->mbCtx) {
    LOG_TRACE(DBG_MODBUS, "Create new ctx for mbus");
    t->mbCtx = Modbus_NewTcpCtx(t->ip, t->port);
  }
  if (t->mbCtx && !t->mbConnected) {
    LOG_TRACE(DBG_MODBUS, "Establish a Modbus connection");
    if (Modbus_ConnectTimeout(t->mbCtx, t->ip, t->port, MBUS_CONNECT_TIMEOUT_MS) != 0) {
      Debug_WriteLog(1, "%s.%d : Failed to connect (modbus)", __func__, __LINE__);
      t->mbConnected = 0;
    } else {
      t->mbConnected = 1;
      int32_t page = ToolManager_GetEwCurrPage();
      int lockValue = (page == 3 || page == 4) ? 0 : 1;
      LOG_TRACE(DBG_MODBUS, "Lock control %d", lockValue);
      Modbus_Write(tdx, 4001, lockValue, 0);
      Modbus_Write(tdx, 277, 0, 0);
      Modbus_Write(tdx, 4100, 0, 0);
      Modbus_Write(tdx, 4015, 0, 0);
      if (t->modelType == 5) Modbus_Write(tdx, 4120, tdx + 1, 0);
      if (Modbus_Read(tdx, 252, 1, 0) == MBUS_OK) t->torqueUnit = mBusReadBuf[tdx][252];
      if (Modbus_Read(tdx, 1002, 1, 0) == MBUS_OK) t->targetTorqueMin = mBusReadBuf[tdx][1002];
      if (Modbus_Read(tdx, 2002, 1, 0) == MBUS_OK) t->targetTorqueMax = mBusReadBuf[tdx][2002];
      if (!t->mbCtx) {  // a failed access above dismissed the tool
        g_mutex_unlock(&regTools.mutex);
        return;
      }
    }
  }
  if (!t->evCtx) {
    LOG_TRACE(DBG_MODBUS, "Create new ctx for event");
    t->evCtx = Modbus_NewTcpCtx(t->ip, t->port + 1);
  }
  if (t->evCtx && !t->evConnected) {
    LOG_TRACE(DBG_MODBUS, "Establish a Event connection");
    if (Modbus_ConnectTimeout(t->evCtx, t->ip, t->port + 1, MBUS_CONNECT_TIMEOUT_MS) != 0) {
      Debug_WriteLog(1, "%s.%d : Failed to connect (event)", __func__, __LINE__);
      t->evConnected = 0;
    } else {
      t->evConnected = 1;
    }
  }
  int up = (t->mbConnected ? 1 : 0) + (t->evConnected ? 1 : 0);
  t->state = up == 2 ? TOOL_STATE_CONNECTED : up == 1 ? TOOL_STATE_HALF : TOOL_STATE_NOCONN;
  LOG_TRACE(DBG_MODBUS, "Notify to EwGUI");
  EwDriver_PushMsgQ_UpdateRegTools(tdx, (int32_t)t->state);
  g_mutex_unlock(&regTools.mutex);
}

void Modbus_MsgQ_Pop(gpointer record) {
  ModbusMsg_t* m = static_cast<ModbusMsg_t*>(record);
  if (!m) return;
  if (m->kind == MODBUS_MSG_CONNECT) Modbus_MsgQProc_Connect((int)m->tdx);
  g_free(m);
}

// ---- register access --------------------------------------------------------

int Modbus_Read(int tdx, int addr, int count, int lock) {
  LOG_TRACE(DBG_MODBUS, "%d.%d-%d", tdx, addr, count);
  if (lock) g_mutex_lock(&regTools.mutex);
  int rc = ReadLocked(tdx, addr, count);
  if (lock) g_mutex_unlock(&regTools.mutex);
  return rc;
}

int Modbus_Write(int32_t tdx, int32_t addr, uint16_t value, int lock) {
  LOG_TRACE(DBG_MODBUS, "%d.%d-%d", tdx, addr, value);
  if (lock) g_mutex_lock(&regTools.mutex);
  int rc = WriteLocked(tdx, addr, value);
  if (lock) g_mutex_unlock(&regTools.mutex);
  return rc;
}

uint16_t Modbus_GetData(int tdx, int addr) {
  if (tdx == -1) return 0;
  int t = ((tdx % 8) + 8) % 8;
  int a = ((addr % MBUS_REG_COUNT) + MBUS_REG_COUNT) % MBUS_REG_COUNT;
  return mBusReadBuf[t][a];
}

// ---- link helpers -----------------------------------------------------------

modbus_t* Modbus_NewTcpCtx(uint32_t ip, int port) {
  char text[INET_ADDRSTRLEN];
  struct in_addr a;
  a.s_addr = htonl(ip);
  inet_ntop(AF_INET, &a, text, sizeof text);
  modbus_t* ctx = modbus_new_tcp(text, port);
  if (!ctx) {
    LOG_ERR("modbus_new_tcp %s:%d fail : %s", text, port, modbus_strerror(errno));
    return nullptr;
  }
  modbus_set_response_timeout(ctx, MBUS_RESPONSE_TIMEOUT_MS / 1000, (MBUS_RESPONSE_TIMEOUT_MS % 1000) * 1000);
  modbus_set_debug(ctx, FALSE);
  // The library's recovery modes would reconnect and sleep inside calls; the
  // retry and the dismissal are ours.
  modbus_set_error_recovery(ctx, MODBUS_ERROR_RECOVERY_NONE);
  return ctx;
}

int Modbus_ConnectTimeout(modbus_t* ctx, uint32_t ip, int port, int timeoutMs) {
  if (!ctx) {
    errno = EINVAL;
    return -1;
  }
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) return -1;
  struct sockaddr_in addr {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons((uint16_t)port);
  addr.sin_addr.s_addr = htonl(ip);
  int rc = connect(s, reinterpret_cast<struct sockaddr*>(&addr), sizeof addr);
  if (rc < 0 && errno == EINPROGRESS) {
    gint64 deadline = g_get_monotonic_time() + (gint64)timeoutMs * 1000;
    for (;;) {
      gint64 left = deadline - g_get_monotonic_time();
      struct pollfd p = {s, POLLOUT, 0};
      rc = poll(&p, 1, left > 0 ? (int)((left + 999) / 1000) : 0);
      if (rc < 0 && errno == EINTR) continue;
      break;
    }
    if (rc == 0) {
      close(s);
      errno = ETIMEDOUT;
      return -1;
    }
    if (rc < 0) {
      int err = errno;
      close(s);
      errno = err;
      return -1;
    }
    int err = 0;
    socklen_t len = sizeof err;
    getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len);
    if (err) {
      close(s);
      errno = err;
      return -1;
    }
  } else if (rc < 0) {
    int err = errno;
    close(s);
    errno = err;
    return -1;
  }
  fcntl(s, F_SETFL, fcntl(s, F_GETFL) & ~O_NONBLOCK);
  int one = 1;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  modbus_close(ctx);  // drops a socket left from before
  modbus_set_socket(ctx, s);
  return 0;
}

int Modbus_SendFrame(modbus_t* ctx, const uint8_t* frame, int length) {
  int fd = ctx ? modbus_get_socket(ctx) : -1;
  if (fd < 0) {
    errno = EBADF;
    return -1;
  }
  int sent = 0;
  while (sent < length) {
    ssize_t r = send(fd, frame + sent, (size_t)(length - sent), MSG_NOSIGNAL);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    sent += (int)r;
  }
  return sent;
}

namespace {

int RecvFrameImpl(modbus_t* ctx, uint8_t* buf, int size, int timeoutMs, bool response) {
  int fd = ctx ? modbus_get_socket(ctx) : -1;
  if (fd < 0 || !buf) {
    errno = EBADF;
    return -1;
  }
  int limit = std::min(size, TOOL_FRAME_MAX);
  gint64 deadline = g_get_monotonic_time() + (gint64)timeoutMs * 1000;
  int rc = RecvAll(fd, buf, MBUS_MBAP_LEN, deadline);
  if (rc < 0) {
    int err = errno;
    Modbus_FlushInput(ctx);  // a torn header
    errno = err;
  }
  if (rc <= 0) return rc;
  int length = Be16(buf + 4);  // bytes from the unit identifier on
  int total = 6 + length;
  if (length < 2 || total > limit) {
    Modbus_FlushInput(ctx);
    errno = EMBBADDATA;
    return -1;
  }
  rc = RecvAll(fd, buf + MBUS_MBAP_LEN, total - MBUS_MBAP_LEN, deadline);
  if (rc <= 0) {
    int err = errno;
    if (rc < 0) Modbus_FlushInput(ctx);  // drop the rest of a torn frame
    errno = err;
    return rc;
  }
  // The byte count must agree with the frame: one byte for reads (3, 4), two
  // bytes for the tools' long responses (100 to 102).
  if (!response) return total;
  uint8_t fn = buf[7];
  bool bad = false;
  if (fn == 3 || fn == 4) bad = total < 9 || buf[8] != total - 9;
  if (fn >= 100 && fn <= 102) bad = total < 10 || Be16(buf + 8) != total - 10;
  if (bad) {
    errno = EMBBADDATA;
    return -1;
  }
  return total;
}

}  // namespace

int Modbus_RecvFrame(modbus_t* ctx, uint8_t* buf, int size, int timeoutMs) {
  return RecvFrameImpl(ctx, buf, size, timeoutMs, true);
}

int Modbus_RecvRequest(modbus_t* ctx, uint8_t* buf, int size, int timeoutMs) {
  return RecvFrameImpl(ctx, buf, size, timeoutMs, false);
}

int Modbus_RecvResponse(modbus_t* ctx, uint16_t tid, uint8_t* buf, int size, int timeoutMs) {
  gint64 deadline = g_get_monotonic_time() + (gint64)timeoutMs * 1000;
  for (;;) {
    gint64 left = deadline - g_get_monotonic_time();
    if (left <= 0) {
      errno = ETIMEDOUT;
      return -1;
    }
    int rc = Modbus_RecvFrame(ctx, buf, size, (int)((left + 999) / 1000));
    if (rc <= 0) return rc;
    if (Be16(buf) == tid) return rc;
    LOG_TRACE(DBG_MODBUS, "drop frame of transaction %d, waiting for %d", Be16(buf), tid);
  }
}

void Modbus_FlushInput(modbus_t* ctx) {
  int fd = ctx ? modbus_get_socket(ctx) : -1;
  if (fd < 0) return;
  uint8_t junk[1024];
  while (recv(fd, junk, sizeof junk, MSG_DONTWAIT) > 0) {
  }
}

// ---- Event connection: fastening results ------------------------------------

int Modbus_ResultFrameLen(uint8_t modelType, uint16_t fwVersion) {
  return (modelType == 4 || modelType == 6 || (modelType == 3 && fwVersion >= 1400)) ? 45 : 37;
}

int fastening_event_enable(int tdx, int mode) {
  g_mutex_lock(&regTools.mutex);
  if (CheckTdx(tdx) == 0) {
    RegTool_t* t = ToolManager_GetRegTool(tdx);
    if (t->mbConnected && t->evConnected) {
      if (!t->watchSource)
        ToolManager_AddWatch(t, modbus_get_socket(t->evCtx), LOOP_DATABACKUP, (GSourceFunc)(void*)fastening_event_cb,
                             tdx);
      Modbus_Write(tdx, 4015, mode ? 2 : 1, 0);
    }
  }
  g_mutex_unlock(&regTools.mutex);
  return 0;
}

int fastening_event_disable(int tdx) {
  g_mutex_lock(&regTools.mutex);
  if (CheckTdx(tdx) == 0) {
    ToolManager_RemoveWatch(ToolManager_GetRegTool(tdx));
    Modbus_Write(tdx, 4015, 0, 0);
  }
  g_mutex_unlock(&regTools.mutex);
  return 0;
}

namespace {

// The event connection is gone: the watch goes with it and the tool is left
// with one connection, which the next discovery reply connects again.
// The tool closed its event connection: it stopped or restarted, and its
// command connection is as good as gone. Both are closed, so the next discovery
// reply runs the whole connect again, connect-time writes included.
void EventLinkLost(int tdx, RegTool_t* t) {
  LOG_ERR("event connection of tdx.%d lost", tdx);
  ToolManager_RemoveWatch(t);
  ToolManager_FreeEventConn(t);
  ToolManager_FreeCommandConn(t);
  t->state = TOOL_STATE_NOCONN;
  EwDriver_PushMsgQ_UpdateRegTools(tdx, (int32_t)t->state);
}

}  // namespace

gboolean fastening_event_cb(GIOChannel*, GIOCondition, gpointer) {
  g_mutex_lock(&regTools.mutex);
  // Indexes move when a tool is released: the watch finds its tool by itself.
  int tdx = ToolManager_FindTdx_ByWatch(g_main_current_source());
  if (tdx < 0) {
    g_mutex_unlock(&regTools.mutex);
    return G_SOURCE_REMOVE;
  }
  RegTool_t* t = ToolManager_GetRegTool(tdx);
  if (!t->mbCtx || !t->mbConnected || !t->evCtx) {
    Debug_WriteLog(1, "%s.%d : invalid status (%p/%d)", __func__, __LINE__, (void*)t->mbCtx, t->mbConnected);
    ToolManager_RemoveWatch(t);  // nothing will read this connection: do not spin on it
    g_mutex_unlock(&regTools.mutex);
    return G_SOURCE_REMOVE;
  }
  memset(t->recvBuf, 0, 70);
  int len = Modbus_RecvFrame(t->evCtx, t->recvBuf, (int)sizeof t->recvBuf, MBUS_RESPONSE_TIMEOUT_MS);
  int err = errno;
  if (len == 0 || (len < 0 && IsLinkError(err))) {
    EventLinkLost(tdx, t);
    g_mutex_unlock(&regTools.mutex);
    return G_SOURCE_REMOVE;
  }
  if (len < 0) {
    if (err == EMBBADDATA) LOG_ERR("malformed frame from tdx.%d dropped", tdx);
    g_mutex_unlock(&regTools.mutex);
    return G_SOURCE_CONTINUE;
  }
  int min = Modbus_ResultFrameLen(t->modelType, t->fwVersion);
  if (len < min) {
    Modbus_FlushInput(t->evCtx);
    Debug_WriteLog(1, "%s.%d : invalid data len from tdx.%d, expect %d but %d, %s\n", __func__, __LINE__, tdx, min,
                   len, modbus_strerror(err));
    g_mutex_unlock(&regTools.mutex);
    return G_SOURCE_CONTINUE;
  }
  uint8_t* f = t->recvBuf;
  if (len > min) {  // a trailing barcode: one character per register, packed to bytes
    int n = (len - min) / 2;
    for (int i = 0; i < n; i++) f[min + i] = f[min + 2 * i + 1];
    f[min + n] = 0;
    f[8] = (uint8_t)(f[8] - n);
    uint16_t l = (uint16_t)(Be16(f + 4) - n);
    f[4] = (uint8_t)(l >> 8);
    f[5] = (uint8_t)l;
    len -= n;
  }
  t->recvLen = len;
  if (get_setting()->operation.opmode == 0 && Be16(f + 33) == 7)
    Barcode_SetCurrCode(reinterpret_cast<const char*>(f + min));
  EwDriver_PushMsgQ_RecvBackupData(tdx);
  if (get_setting()->share.bef_enable) Bef_PushMsgQ(tdx, f, (uint32_t)len);
  g_mutex_unlock(&regTools.mutex);
  return G_SOURCE_CONTINUE;
}

namespace {

int WriteAll(int addr, int valueFor(int tdx)) {
  g_mutex_lock(&regTools.mutex);
  int n = ToolManager_GetRegToolsLen(0);
  for (int i = 0; i < n && i < REGTOOLS_MAX; i++) Modbus_Write(i, addr, (uint16_t)valueFor(i), 0);
  g_mutex_unlock(&regTools.mutex);
  return 0;
}

}  // namespace

int tool_lock_all(void) {
  return WriteAll(4001, [](int) { return 1; });
}

int tool_unlock_all(void) {
  return WriteAll(4001, [](int) { return 0; });
}

int tool_lock_all_except_tdx(int tdx) {
  g_mutex_lock(&regTools.mutex);
  int n = ToolManager_GetRegToolsLen(0);
  for (int i = 0; i < n && i < REGTOOLS_MAX; i++) Modbus_Write(i, 4001, i == tdx ? 0 : 1, 0);
  g_mutex_unlock(&regTools.mutex);
  return 0;
}

int autolock_off_all(void) {
  return WriteAll(283, [](int) { return 0; });
}
