/*
 * Keeps the tray's Modbus RTU link and its last read values in one shared context, and runs the
 * tray's state machine from a periodic callback on thread "M". Hotplug callbacks only set the
 * atomic status; bst_main acts on it, opening the link on arrival, calling the edition's poller
 * while open and closing the link on removal. The lock serialises every use of the libmodbus
 * context across polls, queued writes and edition pollers, while the GUI reads the values as
 * atomics without it. Poll reads all four registers at once and reports changes and communication
 * failure through the driver's message queue.
 */
#include "native/bst.h"

#include <modbus.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "native/common.h"
#include "native/debug.h"
#include "native/edition.h"
#include "native/ew_driver.h"
#include "native/threads.h"
#include "native/usb.h"

namespace {

struct BstCtx_t {
  std::atomic<int> status{BST_NONE};  // hotplug callbacks (GUI thread) and thread "M"
  GMutex lock;                        // guards context
  modbus_t* context = nullptr;
  std::atomic<int32_t> preset{-1};  // register 3203
  std::atomic<int32_t> alarm{-1};   // register 3201
  std::atomic<int32_t> opmode{-1};  // register 3202
  std::atomic<int32_t> no_socket{-1};  // register 3204
};

BstCtx_t bst_ctx;
// Counts failed reads in a row: the first two failures leave it at 1 and 2, the third makes it 3
// and it is set to kCommFailed at once, so later failures push nothing more until a read succeeds.
uint32_t read_fail_cnt = 0;  // thread "M" only; 4 marks a failed communication
const uint32_t kCommFailed = 4;
// 150 ms, shorter than the 200 ms poll period.
const uint32_t kResponseTimeoutUs = 150000;

void CloseContext() {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&bst_ctx.lock);
  if (bst_ctx.context) {
    modbus_close(bst_ctx.context);
    modbus_free(bst_ctx.context);
    bst_ctx.context = nullptr;
  }
}

std::atomic<int32_t>& Held(int which) {
  switch (which) {
    case BST_VALUE_PRESET: return bst_ctx.preset;
    case BST_VALUE_ALARM: return bst_ctx.alarm;
    case BST_VALUE_OPMODE: return bst_ctx.opmode;
    default: return bst_ctx.no_socket;
  }
}

void Poll() {
  uint16_t alarm, opmode, preset, noSocket;
  if (bst_read(&alarm, &opmode, &preset, &noSocket) != 0) {
    // The failure is reported and the values forgotten only once, on the third failure in a row; a
    // success before that resets the count without any message.
    if (read_fail_cnt != kCommFailed && ++read_fail_cnt == 3) {
      read_fail_cnt = kCommFailed;
      bst_ctx.preset = bst_ctx.alarm = bst_ctx.opmode = bst_ctx.no_socket = -1;
      EwDriver_PushMsgQ_BstCommFail(1);
      LOG_TRACE(DBG_BST, "BST comm fail set TRUE");
    }
    return;
  }
  // Only a recovery from a reported failure, or from the state LeftBlock sets, is pushed.
  if (read_fail_cnt == kCommFailed) {
    EwDriver_PushMsgQ_BstCommFail(0);
    LOG_TRACE(DBG_BST, "BST comm fail set FALSE");
  }
  read_fail_cnt = 0;
  uint32_t mask = 0;
  bst_take_value(BST_VALUE_PRESET, preset, &mask);
  bst_take_value(BST_VALUE_ALARM, alarm, &mask);
  bst_take_value(BST_VALUE_OPMODE, opmode, &mask);
  bst_take_value(BST_VALUE_NO_SOCKET, noSocket, &mask);
  bst_push_changes(mask);
}

// Marks the link as failed, so the first good read after the tray returns pushes the recovery.
void LeftBlock() {
  EwDriver_PushMsgQ_BstCommFail(1);
  read_fail_cnt = kCommFailed;
}

}  // namespace

const BstPoller_t bst_poller_block = {Poll, nullptr, LeftBlock, nullptr};

modbus_t* bst_lock(void) {
  g_mutex_lock(&bst_ctx.lock);
  return bst_ctx.context;
}

void bst_unlock(void) { g_mutex_unlock(&bst_ctx.lock); }

bool bst_trylock(modbus_t** context) {
  // Returns false at once when another thread holds the lock, so a caller can skip its work
  // instead of waiting.
  if (!g_mutex_trylock(&bst_ctx.lock)) return false;
  *context = bst_ctx.context;
  return true;
}

void bst_take_value(int which, int32_t value, uint32_t* mask) {
  static const char* const kNames[] = {"preset", "alarm", "opmode", "no_socket"};
  // no_socket has bit 0, so its change is stored and traced but does not by itself make
  // bst_push_changes send an event.
  static const uint32_t kBits[] = {1, 2, 4, 0};
  // The range check guards the indexing of kNames and kBits; Held would map any other index to
  // no_socket.
  if (which < BST_VALUE_PRESET || which > BST_VALUE_NO_SOCKET) return;
  std::atomic<int32_t>& held = Held(which);
  int32_t old = held.load();
  if (old == value) return;
  LOG_TRACE(DBG_BST, "%s change 0x%x to 0x%x", kNames[which], (unsigned)old, (unsigned)value);
  held = value;
  *mask |= kBits[which];
}

void bst_push_changes(uint32_t mask) {
  // The event carries the values as stored at the moment of the push; a forgotten value of -1
  // arrives as 0xFFFFFFFF.
  if (mask)
    EwDriver_PushMsgQ_BstEvent(mask, (uint32_t)bst_ctx.preset.load(), (uint32_t)bst_ctx.alarm.load(),
                               (uint32_t)bst_ctx.opmode.load());
}

int bst_init(void) {
  bst_ctx.status = BST_NONE;
  CloseContext();
  bst_ctx.preset = bst_ctx.alarm = bst_ctx.opmode = bst_ctx.no_socket = -1;
  // The USB check lets a tray plugged in before start be opened by the first poll without any
  // hotplug arrival.
  if (usb_search_vpid(BST_VID, BST_PID)) bst_ctx.status = BST_ARRIVED;
  Threads_SetConsumer(LOOP_BST, bst_msgq_proc);
  return 0;
}

void bst_thread_start(GMainContext* context) {
  bst_init();
  GSource* src = g_timeout_source_new(BST_POLL_MS);
  g_source_set_callback(src, bst_main, nullptr, nullptr);
  g_source_attach(src, context);
  g_source_unref(src);
}

void bst_arrive_proc(void) {
  // Sleeps 100 ms in the caller's thread before the status lets bst_main open the adapter.
  g_usleep(100000);
  bst_ctx.status = BST_ARRIVED;
}

void bst_left_proc(void) { bst_ctx.status = BST_LEFT; }

int bst_open(void) {
  int n = -1;
  std::string path;
  // Takes the lowest-numbered device from ttyUSB0 to ttyUSB9 that exists; the first match ends the
  // loop.
  for (int i = 0; i < 10 && n < 0; i++) {
    std::string p = Common_Path("/dev/ttyUSB" + std::to_string(i));
    if (g_file_test(p.c_str(), G_FILE_TEST_EXISTS)) {
      n = i;
      path = p;
    }
  }
  LOG_TRACE(DBG_BST, "BST dev_no is %d", n);
  if (n < 0) return 0;
  modbus_t* ctx = modbus_new_rtu(path.c_str(), 115200, 'N', 8, 1);
  if (!ctx) return 0;
  // Only a failed slave setting or connect returns -1, after freeing the new context.
  if (modbus_set_slave(ctx, 1) == -1 || modbus_connect(ctx) == -1) {
    modbus_free(ctx);
    return -1;
  }
  modbus_set_response_timeout(ctx, 0, kResponseTimeoutUs);
  modbus_t* old;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&bst_ctx.lock);
    old = bst_ctx.context;  // an adapter that left and came back between two polls
    bst_ctx.context = ctx;
  }
  // The old context is closed outside the lock; after the swap no other thread can reach it.
  if (old) {
    modbus_close(old);
    modbus_free(old);
  }
  EwDriver_PushMsgQ_BstHotplug(1);
  return 0;
}

gboolean bst_main(gpointer) {
  const BstPoller_t* poller = Edition().tray;
  int expected;
  switch (bst_ctx.status.load()) {
    case BST_ARRIVED:
      LOG_TRACE(DBG_BST, "bst arrive");
      expected = BST_ARRIVED;
      if (bst_open() == -1) {
        LOG_TRACE(DBG_BST, "bst open fail");
        // The compare-exchange keeps a removal that a hotplug callback set during the open instead
        // of overwriting it with NONE.
        bst_ctx.status.compare_exchange_strong(expected, BST_NONE);
      } else {
        LOG_TRACE(DBG_BST, "bst open success");
        // A removal meanwhile stays for the next poll.
        if (bst_ctx.status.compare_exchange_strong(expected, BST_OPEN)) {
          EwDriver_PushMsgQ_BstHotplug(1);
          if (poller->opened) poller->opened();
        }
      }
      break;
    case BST_OPEN:
      poller->poll();
      break;
    case BST_LEFT:
      LOG_TRACE(DBG_BST, "bst left");
      CloseContext();
      expected = BST_LEFT;
      // Only LEFT becomes NONE, so an arrival signalled while closing stays for the next poll.
      bst_ctx.status.compare_exchange_strong(expected, BST_NONE);
      bst_ctx.preset = bst_ctx.alarm = bst_ctx.opmode = -1;
      EwDriver_PushMsgQ_BstHotplug(0);
      if (poller->left) poller->left();
      break;
    default:
      break;
  }
  return G_SOURCE_CONTINUE;
}

int bst_read(uint16_t* alarm, uint16_t* opmode, uint16_t* preset, uint16_t* noSocket) {
  uint16_t regs[4];
  int r, err;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&bst_ctx.lock);
    if (!bst_ctx.context) return -1;
    r = modbus_read_input_registers(bst_ctx.context, BST_REG_ALARM, 4, regs);
    // errno is saved inside the lock, right after the read, before the trace or another call can
    // change it.
    err = errno;
  }
  if (r == -1) LOG_TRACE(DBG_BST, "BST read err : %s", modbus_strerror(err));
  // Fewer than four registers, including -1 on error, counts as a failed read.
  if (r < 4) return -1;
  *alarm = regs[0];
  *opmode = regs[1];
  *preset = regs[2];
  *noSocket = regs[3];
  return 0;
}

int bst_write(int reg, int value) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&bst_ctx.lock);
  // Holding the lock keeps a write from interleaving with a poll's read on the serial link.
  return bst_ctx.context ? modbus_write_register(bst_ctx.context, reg, (uint16_t)value) : -1;
}

void bst_msgq_push(uint32_t reg, uint32_t value) {
  GAsyncQueue* q = Threads_GetQueue(LOOP_BST);
  // Without a queue on thread "M" the write runs at once in the caller's thread.
  if (!q) {
    bst_write((int)reg, (int)value);
    LOG_TRACE(DBG_BST, "bst write %d = %d", (int)reg, (int)value);
    return;
  }
  // The message is allocated with g_new and freed with g_free by bst_msgq_proc after its write.
  BstMsg_t* m = g_new(BstMsg_t, 1);
  m->reg = reg;
  m->value = value;
  g_async_queue_push(q, m);
  Threads_Wake(LOOP_BST);
}

void bst_msgq_proc(gpointer record) {
  BstMsg_t* m = static_cast<BstMsg_t*>(record);
  bst_write((int)m->reg, (int)m->value);
  g_free(m);
}

int get_bst_status(void) { return bst_ctx.status.load(); }
int32_t get_bst_preset(void) { return bst_ctx.preset.load(); }
int32_t get_bst_alarm(void) { return bst_ctx.alarm.load(); }
int32_t get_bst_opmode(void) { return bst_ctx.opmode.load(); }
int32_t get_bst_no_socket(void) { return bst_ctx.no_socket.load(); }
void set_bst_status(int status) { bst_ctx.status = status; }
void set_bst_alarm(int32_t value) { bst_ctx.alarm = value; }
