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
#include "native/edition.h"
#include "native/ew_driver.h"
#include "native/barcode.h"
#include "native/bef.h"
#include "native/model.h"
#include "native/operation.h"
#include "native/result_status.h"
#include "native/tools.h"
#include "native/setting.h"
#include "native/threads.h"

uint16_t mBusReadBuf[8][MBUS_REG_COUNT];

namespace {

std::atomic<GAsyncQueue*> modbus_MsgQ{nullptr};

int ConnectCtx(modbus_t* ctx, uint32_t ip, int port, int timeoutMs, GMutex* fdLock);

uint16_t Be16(const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }

// errno values that mean the connection itself is gone.
bool IsLinkError(int err) {
  return err == ECONNRESET || err == EPIPE || err == ENOTCONN || err == EBADF || err == ECONNABORTED ||
         err == ESHUTDOWN || err == ENETUNREACH || err == EHOSTUNREACH;
}

// Receives exactly n bytes before the deadline (monotonic µs): n, 0 when the
// peer closed the connection, -1 on error or time-out (errno). *got: the bytes
// that came.
int RecvAll(int fd, uint8_t* buf, int n, gint64 deadline, int* gotOut) {
  int& got = *gotOut;
  got = 0;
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

const ToolLinkRegs_t* LinkRegs() { return Edition().toolLink; }

RegTool_t* Reg(int tdx) { return ToolManager_GetRegTool(tdx); }

// True when tool tdx still has the link it had (regTools held): after an
// exchange without regTools, the tool may have been released meanwhile.
bool StillTool(int tdx, const ToolLink_t* link) {
  RegTool_t* t = ToolManager_GetRegTool(tdx);
  return t && t->link == link;
}

// One exchange on the command connection of tool tdx (regTools held, tool
// connected). With release, regTools is let go while fn talks to the tool and
// taken again after; other tools' traffic goes on meanwhile. *same tells
// whether the connection fn used is still the tool's afterwards.
template <class F>
void CommandExchange(int tdx, bool release, bool* same, F fn) {
  RegTool_t* t = Reg(tdx);
  ToolLink_t* link = t->link;
  modbus_t* ctx = t->mbCtx;
  if (!link) {  // not made by the tool table (never so in the program): under regTools
    fn(ctx);
    *same = true;
    return;
  }
  uint32_t gen = link->cmdGen;
  g_mutex_lock(&link->cmdIo);
  if (release) g_mutex_unlock(&regTools.mutex);
  fn(ctx);
  g_mutex_unlock(&link->cmdIo);
  if (release) g_mutex_lock(&regTools.mutex);
  *same = StillTool(tdx, link) && link->cmdGen == gen && Reg(tdx)->mbCtx == ctx && Reg(tdx)->mbConnected;
}

int ReadImpl(int tdx, int addr, int count, bool release) {
  if (CheckTdx(tdx)) return MBUS_ERR_TDX;
  if (CheckMbusAddr(addr, count)) return MBUS_ERR_RANGE;
  if (count < 1) {
    LOG_ERR("invalid register count %d", count);
    return MBUS_ERR_RANGE;
  }
  RegTool_t* t = Reg(tdx);
  uint16_t* cache = &mBusReadBuf[tdx][addr];
  if (!t->mbCtx || !t->mbConnected) {
    memset(cache, 0, sizeof(uint16_t) * (size_t)count);
    return MBUS_ERR_NOTCONN;
  }
  bool input = addr >= 3000 && addr <= 4999;
  int err = 0;
  bool ok = true, same = false;
  CommandExchange(tdx, release, &same, [&](modbus_t* ctx) {
    // One request reads at most 125 registers; longer reads go in pieces.
    for (int off = 0; off < count; off += MODBUS_MAX_READ_REGISTERS) {
      int n = std::min(count - off, MODBUS_MAX_READ_REGISTERS);
      int got = ReadRegs(ctx, input, addr + off, n, cache + off);
      if (got != n) {
        LOG_TRACE(DBG_MODBUS, "failed to read (%s), %d.%d-%d, do retry", modbus_strerror(errno), tdx, addr, count);
        Modbus_FlushInput(ctx);  // a late answer must not be taken for the retry's
        got = ReadRegs(ctx, input, addr + off, n, cache + off);
      }
      if (got != n) {
        err = errno;
        ok = false;
        return;
      }
    }
  });
  if (ok) return MBUS_OK;
  Debug_WriteLog(1, "%s.%d : failed to read (%s), %d.%d-%d", "Modbus_Read", __LINE__, modbus_strerror(err), tdx, addr,
                 count);
  memset(cache, 0, sizeof(uint16_t) * (size_t)count);
  if (same) ToolManager_DismissTool_ByTdx(tdx, 0);  // else it is gone already
  return MBUS_ERR_DISMISSED;
}

// A single-register write whose answer counts when it is 12 bytes long,
// whatever its function code: 1, or -1 (errno set).
int WriteAnyAnswer(modbus_t* ctx, int addr, uint16_t value) {
  static std::atomic<uint16_t> lastTid{0};
  const uint16_t tid = ++lastTid;
  // MBAP header (6 bytes follow), unit, write single register, address, value.
  const uint8_t req[] = {(uint8_t)(tid >> 8),  (uint8_t)tid, 0, 0, 0, 6, (uint8_t)modbus_get_slave(ctx), 6,
                         (uint8_t)(addr >> 8), (uint8_t)addr, (uint8_t)(value >> 8), (uint8_t)value};
  if (Modbus_SendFrame(ctx, req, (int)sizeof req) != (int)sizeof req) return -1;
  uint8_t rsp[MODBUS_TCP_MAX_ADU_LENGTH];
  int len = Modbus_RecvResponse(ctx, tid, rsp, (int)sizeof rsp, MBUS_RESPONSE_TIMEOUT_MS);
  if (len == (int)sizeof req) return 1;
  if (len >= 0) errno = len == 0 ? ECONNRESET : EMBBADDATA;
  return -1;
}

int WriteImpl(int tdx, int addr, uint16_t value, bool release) {
  if (CheckTdx(tdx)) return MBUS_ERR_TDX;
  RegTool_t* t = Reg(tdx);
  if (!t->mbCtx || !t->mbConnected) return MBUS_ERR_NOTCONN;
  // The graph enable request's bytes: the edition may take any answer to them.
  const bool anyAnswer = Edition().graphAnswerAnyFunction && addr == LinkRegs()->graphTrigger && value == 1;
  auto write = [&](modbus_t* ctx) {
    return anyAnswer ? WriteAnyAnswer(ctx, addr, value) : modbus_write_register(ctx, addr, value);
  };
  int rc = -1, err = 0;
  bool same = false;
  CommandExchange(tdx, release, &same, [&](modbus_t* ctx) {
    rc = write(ctx);
    if (rc != 1) {
      LOG_TRACE(DBG_MODBUS, "failed to write (%s), %d.%d-%d, do retry", modbus_strerror(errno), tdx, addr, value);
      Modbus_FlushInput(ctx);
      rc = write(ctx);
    }
    err = errno;
  });
  if (rc == 1) return MBUS_OK;
  // No answer, or no connection any more: the tool is dismissed and will be
  // connected again through discovery.
  if (err == ETIMEDOUT || IsLinkError(err) || !same) {
    Debug_WriteLog(Debug_GetFlag()[DBG_MODBUS], "%s.%d : failed to write (%s), %d.%d-%d, do dismiss", "Modbus_Write",
                   __LINE__, modbus_strerror(err), tdx, addr, value);
    if (same) ToolManager_DismissTool_ByTdx(tdx, 0);
    return MBUS_ERR_DISMISSED;
  }
  return MBUS_ERR_WRITE;
}

// ---- results on their way: each reaches the screens once -------------------
//
// A tool keeps a result until it is acknowledged (4016 := 1) on the event
// connection the result came on; when that connection goes first, the tool
// sends the result again after the next connect, as a stored one. The link
// keeps each result taken from a tool until the tool has its acknowledgement,
// so that such a result is recognised: it is acknowledged here and not handed
// to the screens a second time. Acknowledgements are counted by the tool, so
// one is sent on a connection only for a result taken on that connection.

ToolResult_t* FindResult(ToolLink_t* link, uint32_t id) {
  for (auto& r : link->results)
    if (r.id == id) return &r;
  return nullptr;
}

// Drops what is done with. The rest the tool may still hold: kept while it is
// registered, up to TOOL_RESULTS_KEPT; past that the oldest of those the
// screens have taken go first, said once until none is left.
void PruneResults(int tdx, ToolLink_t* link) {
  auto& q = link->results;
  for (auto it = q.begin(); it != q.end();)
    it = (!it->guiPending && !it->onTool) ? q.erase(it) : it + 1;
  if (q.empty()) link->resultsFull = false;
  if (q.size() > TOOL_RESULTS_KEPT && !link->resultsFull) {
    LOG_ERR("tdx.%d : more than %d results kept, the oldest are forgotten", tdx, TOOL_RESULTS_KEPT);
    link->resultsFull = true;
  }
  while (q.size() > TOOL_RESULTS_KEPT) {
    auto it = std::find_if(q.begin(), q.end(), [](const ToolResult_t& r) { return !r.guiPending; });
    if (it == q.end()) it = q.begin();
    q.erase(it);
  }
}

// A whole frame came from tool tdx (regTools held). False when it is one the
// tool sends again; its acknowledgement then goes to the GUI thread in the
// place of its fastening event, since the tool counts acknowledgements in the
// order it sent the results.
bool TakeResult(int tdx, RegTool_t* t, const uint8_t* f, int len) {
  ToolLink_t* link = t->link;
  if (!link) return true;
  for (auto& r : link->results) {
    if (!r.onTool || r.evGen == link->evGen || r.frame.size() != (size_t)len || memcmp(r.frame.data(), f, len) != 0)
      continue;
    Debug_WriteLog(1, "%s.%d : tdx.%d sent a result again that was taken before: acknowledged, not passed on",
                   "fastening_event_cb", __LINE__, tdx);
    r.evGen = link->evGen;
    r.ackQueued = true;
    EwDriver_PushMsgQ_AckAgain(tdx, r.id, link->evGen);
    return false;
  }
  uint32_t id = link->nextId++;
  if (link->nextId == 0) link->nextId = 1;
  link->results.push_back(ToolResult_t{id, std::vector<uint8_t>(f, f + len), link->evGen, true, true, false});
  PruneResults(tdx, link);
  return true;
}

// The screens acknowledge the oldest result of tdx that they were handed
// (regTools held; let go for the round trip with release).
int AckFromScreens(int tdx, bool release) {
  if (CheckTdx(tdx)) return MBUS_ERR_TDX;
  RegTool_t* t = Reg(tdx);
  ToolLink_t* link = t->link;
  ToolResult_t* r = nullptr;
  if (link)
    for (auto& x : link->results)
      if (x.guiPending) {
        r = &x;
        break;
      }
  if (!r) return WriteImpl(tdx, LinkRegs()->resultAck, 1, release);
  r->guiPending = false;
  uint32_t id = r->id;
  if (!r->onTool || r->ackQueued) {  // sent again, and acknowledged as such
    PruneResults(tdx, link);
    return MBUS_OK;
  }
  if (!t->evConnected || r->evGen != link->evGen) {
    // Its connection is gone: the tool sends it again, and it is acknowledged then.
    LOG_TRACE(DBG_MODBUS, "tdx.%d : result of an earlier event connection, acknowledged when sent again", tdx);
    return MBUS_ERR_NOTCONN;
  }
  int rc = WriteImpl(tdx, LinkRegs()->resultAck, 1, release);
  if (StillTool(tdx, link) && (r = FindResult(link, id)) != nullptr) {
    if (rc == MBUS_OK) r->onTool = false;
    PruneResults(tdx, link);
  }
  return rc;
}

// Connects one of the tool's connections within the connect time-out, with
// regTools let go meanwhile (held on entry and on return).
bool ConnectUnlocked(ToolLink_t* link, bool event, modbus_t* ctx, uint32_t ip, int port) {
  GMutex* io = event ? &link->evIo : &link->cmdIo;
  g_mutex_lock(io);
  g_mutex_unlock(&regTools.mutex);
  int rc = ConnectCtx(ctx, ip, port, MBUS_CONNECT_TIMEOUT_MS, &link->fdLock);
  g_mutex_unlock(io);
  g_mutex_lock(&regTools.mutex);
  return rc == 0;
}

}  // namespace

// ---- connect service ------------------------------------------------------

void Modbus_SetMsgQ(GAsyncQueue* queue) { modbus_MsgQ.store(queue); }
GAsyncQueue* Modbus_GetMsgQ(void) { return modbus_MsgQ.load(); }

void Modbus_InitConnectService(void) {
  Modbus_SetMsgQ(Threads_GetQueue(LOOP_MODBUS));
  Threads_SetConsumer(LOOP_MODBUS, Modbus_MsgQ_Pop);
}

namespace {

void Push(ModbusMsg_t* m) {
  GAsyncQueue* q = Modbus_GetMsgQ();
  if (!q) {
    Modbus_InitConnectService();
    q = Modbus_GetMsgQ();
  }
  g_async_queue_push(q, m);
  Threads_Wake(LOOP_MODBUS);
}

}  // namespace

void Modbus_MsgQ_Push_Connect(int tdx) {
  LOG_TRACE(DBG_MODBUS, "Push connect msg");
  ModbusMsg_t* m = g_new0(ModbusMsg_t, 1);
  m->kind = MODBUS_MSG_CONNECT;
  m->tdx = (uint32_t)tdx;
  Push(m);
}

// Connects what is not connected of tool tdx. regTools is let go while a
// connect or a connect-time round trip waits for the tool, so that one slow
// tool does not hold up the others.
void Modbus_MsgQProc_Connect(int tdx) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  if (CheckTdx(tdx)) return;
  RegTool_t* t = Reg(tdx);
  ToolLink_t* link = t->link;
  if (!link) return;
  LOG_TRACE(DBG_MODBUS, "Tdx.%d, %d.%d.%d.%d:%d", tdx, (int)(t->ip >> 24) & 255, (int)(t->ip >> 16) & 255,
            (int)(t->ip >> 8) & 255, (int)t->ip & 255, t->port);
  if (!t->mbCtx) {
    LOG_TRACE(DBG_MODBUS, "Create new ctx for mbus");
    t->mbCtx = Modbus_NewTcpCtx(t->ip, t->port);
  }
  if (t->mbCtx && !t->mbConnected) {
    LOG_TRACE(DBG_MODBUS, "Establish a Modbus connection");
    modbus_t* ctx = t->mbCtx;
    bool ok = ConnectUnlocked(link, false, ctx, t->ip, t->port);
    if (!StillTool(tdx, link)) return;
    t = Reg(tdx);
    if (t->mbCtx != ctx) return;  // dismissed meanwhile; the dismissal told the GUI
    if (!ok) {
      Debug_WriteLog(1, "%s.%d : Failed to connect (modbus)", __func__, __LINE__);
      t->mbConnected = 0;
    } else {
      t->mbConnected = 1;
      link->cmdGen++;
      int32_t page = ToolManager_GetEwCurrPage();
      uint16_t lockValue = (page == 3 || page == 4) ? 0 : 1;
      LOG_TRACE(DBG_MODBUS, "Lock control %d", lockValue);
      // Each round trip lets regTools go: the tool is looked up again before each.
      const ToolLinkRegs_t* regs = LinkRegs();
      const ToolModel_t* model = ToolModel_Get(t->modelType);
      const struct {
        int addr;
        uint16_t value;
        bool used;
      } writes[] = {{regs->lock, lockValue, true},
                    {model->regs.clear, 0, true},
                    {regs->graphTrigger, 0, true},
                    {regs->eventMode, 0, true},
                    {regs->toolIndex, (uint16_t)(tdx + 1), model->toldIndex && regs->toolIndex != TOOL_REG_NONE}};
      for (auto& w : writes) {
        if (!StillTool(tdx, link)) return;
        if (w.used) WriteImpl(tdx, w.addr, w.value, true);
      }
      const int reads[] = {model->regs.torqueUnit, regs->torqueMin, regs->torqueMax};
      bool read[3] = {};
      for (int i = 0; i < 3; i++) {
        if (!StillTool(tdx, link)) return;
        read[i] = ReadImpl(tdx, reads[i], 1, true) == MBUS_OK;
      }
      if (!StillTool(tdx, link)) return;
      t = Reg(tdx);
      if (read[0]) t->torqueUnit = mBusReadBuf[tdx][reads[0]];
      if (read[1]) t->targetTorqueMin = mBusReadBuf[tdx][reads[1]];
      if (read[2]) t->targetTorqueMax = mBusReadBuf[tdx][reads[2]];
      if (!t->mbCtx) return;  // a failed access above dismissed the tool
    }
  }
  if (!t->evCtx) {
    LOG_TRACE(DBG_MODBUS, "Create new ctx for event");
    t->evCtx = Modbus_NewTcpCtx(t->ip, t->port + 1);
  }
  if (t->evCtx && !t->evConnected) {
    LOG_TRACE(DBG_MODBUS, "Establish a Event connection");
    modbus_t* ctx = t->evCtx;
    bool ok = ConnectUnlocked(link, true, ctx, t->ip, t->port + 1);
    if (!StillTool(tdx, link)) return;
    t = Reg(tdx);
    if (t->evCtx != ctx) return;  // dismissed meanwhile; the dismissal told the GUI
    if (!ok) {
      Debug_WriteLog(1, "%s.%d : Failed to connect (event)", __func__, __LINE__);
      t->evConnected = 0;
    } else {
      t->evConnected = 1;
      link->evGen++;
    }
  }
  int up = (t->mbConnected ? 1 : 0) + (t->evConnected ? 1 : 0);
  t->state = up == 2 ? TOOL_STATE_CONNECTED : up == 1 ? TOOL_STATE_HALF : TOOL_STATE_NOCONN;
  LOG_TRACE(DBG_MODBUS, "Notify to EwGUI");
  EwDriver_PushMsgQ_UpdateRegTools(tdx, (int32_t)t->state);
}

void Modbus_MsgQ_Pop(gpointer record) {
  ModbusMsg_t* m = static_cast<ModbusMsg_t*>(record);
  if (!m) return;
  if (m->kind == MODBUS_MSG_CONNECT) Modbus_MsgQProc_Connect((int)m->tdx);
  g_free(m);
}

// ---- acknowledgements off the GUI thread -------------------------------------

namespace {

// One acknowledgement for the acknowledging thread (result 0: the screens'
// one), or a fence that tells when all before it are done.
struct AckJob {
  int tdx = -1;
  ToolLink_t* link = nullptr;
  uint32_t result = 0, evGen = 0;
  bool fence = false;
  GMutex* doneLock = nullptr;
  GCond* doneCond = nullptr;
  bool* done = nullptr;
};

GAsyncQueue* ackQueue = nullptr;
GCond acksSent;  // with regTools: a link's queued count went down
thread_local bool onAckThread = false;

// The index of the tool with this link (regTools held): tdx when it is still
// there, else wherever it is now; -1 when it is gone.
int FindLink(const ToolLink_t* link, int tdx) {
  if (StillTool(tdx, link)) return tdx;
  int n = ToolManager_GetRegToolsLen(0);
  for (int i = 0; i < n; i++)
    if (StillTool(i, link)) return i;
  return -1;
}

gpointer AckThread(gpointer) {
  onAckThread = true;
  for (;;) {
    auto* j = static_cast<AckJob*>(g_async_queue_pop(ackQueue));
    if (j->fence) {
      g_mutex_lock(j->doneLock);
      *j->done = true;
      g_cond_broadcast(j->doneCond);
      g_mutex_unlock(j->doneLock);
      delete j;
      continue;
    }
    g_mutex_lock(&regTools.mutex);
    int tdx = FindLink(j->link, j->tdx);
    g_mutex_unlock(&regTools.mutex);
    if (tdx >= 0) {
      if (j->result == 0) Modbus_Write(tdx, LinkRegs()->resultAck, 1, 1);
      else fastening_result_ack_again(tdx, j->result, j->evGen);
    }
    g_mutex_lock(&regTools.mutex);
    if (FindLink(j->link, tdx) >= 0) j->link->acksQueued--;
    g_cond_broadcast(&acksSent);
    g_mutex_unlock(&regTools.mutex);
    delete j;
  }
  return nullptr;
}

void PushAck(AckJob* j) {
  static gsize started = 0;
  if (g_once_init_enter(&started)) {
    ackQueue = g_async_queue_new();
    g_thread_unref(g_thread_new("ack", AckThread, nullptr));
    g_once_init_leave(&started, 1);
  }
  g_async_queue_push(ackQueue, j);
}

// Hands an acknowledgement of tdx to the acknowledging thread; done at once
// for a tool without a link (never so in the program).
void AckLater(int tdx, uint32_t result, uint32_t evGen) {
  g_mutex_lock(&regTools.mutex);
  RegTool_t* t = Reg(tdx);
  ToolLink_t* link = t ? t->link : nullptr;
  if (link) link->acksQueued++;
  g_mutex_unlock(&regTools.mutex);
  if (!link) {
    if (result == 0) Modbus_Write(tdx, LinkRegs()->resultAck, 1, 1);
    else fastening_result_ack_again(tdx, result, evGen);
    return;
  }
  auto* j = new AckJob;
  j->tdx = tdx;
  j->link = link;
  j->result = result;
  j->evGen = evGen;
  PushAck(j);
}

// A request of another thread waits for the tool's acknowledgements handed
// over before it (regTools held; let go while waiting).
void WaitQueuedAcks(int tdx) {
  if (onAckThread) return;
  for (RegTool_t* t; (t = Reg(tdx)) != nullptr && t->link && t->link->acksQueued > 0;)
    g_cond_wait(&acksSent, &regTools.mutex);
}

}  // namespace

void Modbus_AckLater(int tdx) { AckLater(tdx, 0, 0); }

void Modbus_AckAgainLater(int tdx, uint32_t result, uint32_t evGen) {
  if (result != 0) AckLater(tdx, result, evGen);
}

void Modbus_FlushAcks(void) {
  if (onAckThread) return;
  GMutex lock;
  GCond cond;
  bool done = false;
  g_mutex_init(&lock);
  g_cond_init(&cond);
  auto* j = new AckJob;
  j->fence = true;
  j->doneLock = &lock;
  j->doneCond = &cond;
  j->done = &done;
  PushAck(j);
  g_mutex_lock(&lock);
  while (!done) g_cond_wait(&cond, &lock);
  g_mutex_unlock(&lock);
  g_mutex_clear(&lock);
  g_cond_clear(&cond);
}

// ---- register access --------------------------------------------------------

// With lock 1 regTools is taken for the call and let go while the request
// waits for the tool; with lock 0 the caller holds it throughout.
int Modbus_Read(int tdx, int addr, int count, int lock) {
  LOG_TRACE(DBG_MODBUS, "%d.%d-%d", tdx, addr, count);
  g_autoptr(GMutexLocker) locker = lock ? g_mutex_locker_new(&regTools.mutex) : nullptr;
  if (lock) WaitQueuedAcks(tdx);
  return ReadImpl(tdx, addr, count, lock != 0);
}

int Modbus_Write(int32_t tdx, int32_t addr, uint16_t value, int lock) {
  LOG_TRACE(DBG_MODBUS, "%d.%d-%d", tdx, addr, value);
  g_autoptr(GMutexLocker) locker = lock ? g_mutex_locker_new(&regTools.mutex) : nullptr;
  if (lock) WaitQueuedAcks(tdx);
  if (addr == LinkRegs()->resultAck && value == 1) return AckFromScreens(tdx, lock != 0);
  return WriteImpl(tdx, addr, value, lock != 0);
}

uint16_t Modbus_GetData(int tdx, int addr) {
  if (tdx == -1) return 0;
  int t = ((tdx % 8) + 8) % 8;
  int a = ((addr % MBUS_REG_COUNT) + MBUS_REG_COUNT) % MBUS_REG_COUNT;
  return mBusReadBuf[t][a];
}

// ---- tool links -------------------------------------------------------------

ToolLink_t* ToolLink_New(void) {
  ToolLink_t* link = new ToolLink_t;
  g_mutex_init(&link->cmdIo);
  g_mutex_init(&link->evIo);
  g_mutex_init(&link->fdLock);
  return link;
}

void ToolLink_Free(ToolLink_t* link) {
  if (!link) return;
  // Nobody holds its locks: exchanges hold regTools when they take one.
  g_mutex_clear(&link->cmdIo);
  g_mutex_clear(&link->evIo);
  g_mutex_clear(&link->fdLock);
  delete link;
}

void ToolLink_Interrupt(ToolLink_t* link, modbus_t* ctx) {
  if (!link || !ctx) return;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&link->fdLock);
  int fd = modbus_get_socket(ctx);
  if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

ToolCommandHold::ToolCommandHold(RegTool_t* t) : io_(t && t->link ? &t->link->cmdIo : nullptr) {
  if (io_) g_mutex_lock(io_);
}

ToolCommandHold::~ToolCommandHold() {
  if (io_) g_mutex_unlock(io_);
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
  return ConnectCtx(ctx, ip, port, timeoutMs, nullptr);
}

namespace {

int ConnectCtx(modbus_t* ctx, uint32_t ip, int port, int timeoutMs, GMutex* fdLock) {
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
  g_autoptr(GMutexLocker) locker = fdLock ? g_mutex_locker_new(fdLock) : nullptr;
  modbus_close(ctx);  // drops a socket left from before
  modbus_set_socket(ctx, s);
  return 0;
}

}  // namespace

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

int RecvFrameImpl(modbus_t* ctx, uint8_t* buf, int size, int timeoutMs, bool response, int* received) {
  int head = 0, body = 0;
  auto done = [&](int rc) {
    if (received) *received = head + body;
    return rc;
  };
  int fd = ctx ? modbus_get_socket(ctx) : -1;
  if (fd < 0 || !buf) {
    errno = EBADF;
    return done(-1);
  }
  int limit = std::min(size, TOOL_FRAME_MAX);
  gint64 deadline = g_get_monotonic_time() + (gint64)timeoutMs * 1000;
  int rc = RecvAll(fd, buf, MBUS_MBAP_LEN, deadline, &head);
  if (rc < 0) {
    int err = errno;
    Modbus_FlushInput(ctx);  // a torn header
    errno = err;
  }
  if (rc <= 0) return done(rc);
  int length = Be16(buf + 4);  // bytes from the unit identifier on
  int total = 6 + length;
  if (length < 2 || total > limit) {
    Modbus_FlushInput(ctx);
    errno = EMBBADDATA;
    return done(-1);
  }
  rc = RecvAll(fd, buf + MBUS_MBAP_LEN, total - MBUS_MBAP_LEN, deadline, &body);
  if (rc <= 0) {
    int err = errno;
    if (rc < 0) Modbus_FlushInput(ctx);  // drop the rest of a torn frame
    errno = err;
    return done(rc);
  }
  // The byte count must agree with the frame: one byte for reads (3, 4), two
  // bytes for the tools' long responses (100 to 102).
  if (!response || !Edition().frameByteCountChecked) return done(total);
  uint8_t fn = buf[7];
  bool bad = false;
  if (fn == 3 || fn == 4) bad = total < 9 || buf[8] != total - 9;
  if (fn >= 100 && fn <= 102) bad = total < 10 || Be16(buf + 8) != total - 10;
  if (bad) {
    errno = EMBBADDATA;
    return done(-1);
  }
  return done(total);
}

}  // namespace

int Modbus_RecvFrame(modbus_t* ctx, uint8_t* buf, int size, int timeoutMs, int* received) {
  return RecvFrameImpl(ctx, buf, size, timeoutMs, true, received);
}

int Modbus_RecvRequest(modbus_t* ctx, uint8_t* buf, int size, int timeoutMs) {
  return RecvFrameImpl(ctx, buf, size, timeoutMs, false, nullptr);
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
  return ToolModel_ResultFrameLen(ToolModel_Get(modelType), fwVersion);
}

int fastening_event_enable(int tdx, int mode) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  if (CheckTdx(tdx) == 0) {
    RegTool_t* t = ToolManager_GetRegTool(tdx);
    if (t->mbConnected && t->evConnected) {
      if (!t->watchSource)
        ToolManager_AddWatch(t, modbus_get_socket(t->evCtx), LOOP_DATABACKUP, (GSourceFunc)(void*)fastening_event_cb,
                             tdx);
      Modbus_Write(tdx, LinkRegs()->eventMode, mode ? 2 : 1, 0);
    }
  }
  return 0;
}

int fastening_event_disable(int tdx) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  if (CheckTdx(tdx) == 0) {
    ToolManager_RemoveWatch(ToolManager_GetRegTool(tdx));
    Modbus_Write(tdx, LinkRegs()->eventMode, 0, 0);
  }
  return 0;
}

namespace {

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

// One result frame of tdx from the event connection into buf (regTools held):
// its length, or 0 when nothing whole came (logged), -1 when the connection is gone.
int ReceiveResult(int tdx, RegTool_t* t, uint8_t* buf, int size) {
  int got = 0;
  int len = Modbus_RecvFrame(t->evCtx, buf, size, MBUS_RESPONSE_TIMEOUT_MS, &got);
  int err = errno;
  if (len == 0 || (len < 0 && IsLinkError(err))) return -1;
  const ToolModel_t* model = ToolModel_Get(t->modelType);
  int min = ToolModel_ResultFrameLen(model, t->fwVersion);
  if (len < 0 && Edition().resultCutLogged) {
    // Flushed already; the length its header announced, when it came.
    int expect = got >= MBUS_MBAP_LEN ? 6 + Be16(buf + 4) : min;
    Debug_WriteLog(1, "%s.%d : invalid data len from tdx.%d, expect %d but %d, %s\n", "fastening_event_cb", __LINE__,
                   tdx, expect, got, modbus_strerror(err));
    return 0;
  }
  if (len < 0) {
    if (err == EMBBADDATA) LOG_ERR("malformed frame from tdx.%d dropped", tdx);
    return 0;
  }
  if (len < min) {
    Modbus_FlushInput(t->evCtx);
    Debug_WriteLog(1, "%s.%d : invalid data len from tdx.%d, expect %d but %d, %s\n", "fastening_event_cb", __LINE__,
                   tdx, min, len, modbus_strerror(err));
    return 0;
  }
  // A trailing barcode, packed to bytes as the model sends it.
  int packed = ToolModel_PackResult(model, t->fwVersion, buf, len);
  if (packed < 0) {
    Debug_WriteLog(1, "%s.%d : invalid data len from tdx.%d, expect %d or %d but %d\n", "fastening_event_cb",
                   __LINE__, tdx, min, min + 2 * TOOL_BARCODE_BLOCK_REGS, len);
    return 0;
  }
  buf[packed] = 0;
  return packed;
}

}  // namespace

gboolean fastening_event_cb(GIOChannel*, GIOCondition, gpointer) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  // Indexes move when a tool is released: the watch finds its tool by itself.
  int tdx = ToolManager_FindTdx_ByWatch(g_main_current_source());
  if (tdx < 0) return G_SOURCE_REMOVE;
  RegTool_t* t = ToolManager_GetRegTool(tdx);
  if (!t->mbCtx || !t->mbConnected || !t->evCtx) {
    Debug_WriteLog(1, "%s.%d : invalid status (%p/%d)", __func__, __LINE__, (void*)t->mbCtx, t->mbConnected);
    ToolManager_RemoveWatch(t);  // nothing will read this connection: do not spin on it
    return G_SOURCE_REMOVE;
  }
  // Read into a buffer of its own: only a whole, checked frame goes on, and
  // each one goes on with a copy of its own, so none replaces another.
  uint8_t f[TOOL_FRAME_MAX + 2];
  int len = ReceiveResult(tdx, t, f, (int)sizeof f - 1);
  if (len < 0) {
    EventLinkLost(tdx, t);
    return G_SOURCE_REMOVE;
  }
  if (len == 0 || !TakeResult(tdx, t, f, len)) return G_SOURCE_CONTINUE;
  memcpy(t->recvBuf, f, (size_t)len);
  t->recvBuf[len] = 0;
  t->recvLen = len;
  if (get_setting()->operation.opmode == 0 && Be16(f + 33) == uint16_t(FetStatus::Barcode)) {
    char code[64];
    ToolModel_ResultBarcode(ToolModel_Get(t->modelType), t->fwVersion, f, (size_t)len, code, sizeof code);
    Barcode_SetCurrCode(code);
  }
  const ResultSink_t* sink = Edition().results;
  if (sink->received) sink->received(tdx, t);
  EwDriver_PushMsgQ_RecvFastenFrame(tdx, t->mac, f, (uint32_t)len);
  if (get_setting()->share.bef_enable) Bef_PushMsgQ(tdx, f, (uint32_t)len);
  return G_SOURCE_CONTINUE;
}

int fastening_result_ack_again(int tdx, uint32_t result, uint32_t evGen) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
  if (CheckTdx(tdx)) return MBUS_ERR_TDX;
  RegTool_t* t = Reg(tdx);
  ToolLink_t* link = t->link;
  ToolResult_t* r = link ? FindResult(link, result) : nullptr;
  if (!r || !r->ackQueued) return MBUS_OK;
  if (!t->evConnected || link->evGen != evGen) {
    r->ackQueued = false;  // that connection is gone: the tool sends it once more
    return MBUS_ERR_NOTCONN;
  }
  int rc = WriteImpl(tdx, LinkRegs()->resultAck, 1, true);
  if (StillTool(tdx, link) && (r = FindResult(link, result)) != nullptr) {
    r->ackQueued = false;
    if (rc == MBUS_OK) r->onTool = false;
    PruneResults(tdx, link);
  }
  return rc;
}

// Each write takes regTools for that tool alone, so that a tool that does not
// answer holds up only its own write.
int tool_lock_all(void) {
  int n = ToolManager_GetRegToolsLen(1);
  for (int i = 0; i < n && i < REGTOOLS_MAX; i++) Modbus_Write(i, LinkRegs()->lock, 1, 1);
  return 0;
}

int tool_unlock_all(void) {
  int n = ToolManager_GetRegToolsLen(1);
  for (int i = 0; i < n && i < REGTOOLS_MAX; i++) Modbus_Write(i, LinkRegs()->lock, 0, 1);
  return 0;
}

int tool_lock_all_except_tdx(int tdx) {
  int n = ToolManager_GetRegToolsLen(1);
  for (int i = 0; i < n && i < REGTOOLS_MAX; i++) Modbus_Write(i, LinkRegs()->lock, i == tdx ? 0 : 1, 1);
  return 0;
}

int autolock_off_all(void) {
  int n = ToolManager_GetRegToolsLen(1);
  for (int i = 0; i < n && i < REGTOOLS_MAX; i++) Modbus_Write(i, ToolManager_GetToolModel_ByTdx(i)->regs.autoLock, 0, 1);
  return 0;
}
