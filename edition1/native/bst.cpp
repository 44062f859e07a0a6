#include "edition1/native/bst.h"

#include <modbus.h>

#include <atomic>
#include <cerrno>

#include "native/debug.h"
#include "native/ew_driver.h"
#include "native/threads.h"

namespace ed1 {

namespace {

// The sixth failed read reports the failure; the first good read after it
// clears it. Failures below that add up until then; the count stops at six.
constexpr int32_t kReportedAt = 6;

std::atomic<int32_t> read_fail_cnt{0};  // written by thread "M"
std::atomic<bool> lastReadOk{true};    // the tray answered the last read
std::atomic<int32_t> handedOver{0};    // writes handed to thread "M", not made yet

struct Write {
  uint32_t reg, value;
};

gboolean WriteOnThreadM(gpointer data) {
  auto* w = static_cast<Write*>(data);
  if (bst_write((int)w->reg, (int)w->value) != 1) LOG_ERR("tray write %u := %u failed", w->reg, w->value);
  delete w;
  handedOver--;
  return G_SOURCE_REMOVE;
}

void Poll() {
  struct Read {
    int reg;
    int value;  // BstValue
  };
  static const Read kReads[] = {{BST_REG_PRESET, BST_VALUE_PRESET},
                                {BST_REG_ALARM, BST_VALUE_ALARM},
                                {BST_REG_OPMODE, BST_VALUE_OPMODE},
                                {BST_REG_NO_SOCKET, BST_VALUE_NO_SOCKET}};
  uint32_t mask = 0;
  modbus_t* ctx = bst_lock();
  for (const Read& r : kReads) {
    // A failed read says nothing about the tray: the value read before stays.
    int32_t v = bst_read(ctx, r.reg);
    if (v >= 0) bst_take_value(r.value, v, &mask);
  }
  bst_unlock();
  bst_push_changes(mask);
}

void ResetCount() {
  read_fail_cnt = 0;
  lastReadOk = true;
}

}  // namespace

const BstPoller_t bst_poller_each = {Poll, ResetCount, ResetCount, bst_write_from_gui};

int32_t bst_read(modbus_t* context, int reg) {
  if (!context) return -1;
  uint16_t value = 0;
  lastReadOk = modbus_read_input_registers(context, reg, 1, &value) == 1;
  if (!lastReadOk) {
    LOG_TRACE(DBG_BST, "BST read %d err : %s", reg, modbus_strerror(errno));
    if (read_fail_cnt < kReportedAt && ++read_fail_cnt == kReportedAt) {
      EwDriver_PushMsgQ_BstCommFail(1);
      LOG_TRACE(DBG_BST, "BST comm fail set TRUE");
    }
    return -1;
  }
  if (read_fail_cnt >= kReportedAt) {
    read_fail_cnt = 0;
    EwDriver_PushMsgQ_BstCommFail(0);
    LOG_TRACE(DBG_BST, "BST comm fail set FALSE");
  }
  return value;
}

int32_t bst_read_fail_count(void) { return read_fail_cnt; }

}  // namespace ed1

namespace ed1 {

int32_t bst_write_from_gui(uint32_t reg, uint32_t value) {
  if (get_bst_status() != BST_OPEN) return -1;
  modbus_t* ctx = nullptr;
  if (handedOver.load() == 0 && lastReadOk.load() && bst_trylock(&ctx)) {
    int rc = ctx ? modbus_write_register(ctx, (int)reg, (uint16_t)value) : -1;
    bst_unlock();
    LOG_TRACE(DBG_BST, "bst write %u = %u : %d", reg, value, rc);
    return rc == 1 ? 1 : -1;
  }
  if (!Threads_GetContext(LOOP_BST)) return bst_write((int)reg, (int)value) == 1 ? 1 : -1;
  handedOver++;
  Threads_AddTimeout(LOOP_BST, 0, WriteOnThreadM, new Write{reg, value});
  return 0;
}

}  // namespace ed1
