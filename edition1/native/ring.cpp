/*
 * Keeps a fixed-size ring of recent fastening results in memory, guarded by one mutex. The sink's
 * receive hook passes a result on only in without-job mode and while the tool's bit is set in
 * fet_enable. add_fet_item builds the row before locking, appends it until the array holds
 * FET_RING_ITEMS, then overwrites the slot at the write index. Readers get rows oldest-first by
 * offsetting from that index; clearing resets count, write index and length.
 */
#include "edition1/native/ring.h"

#include <cstring>
#include <ctime>

#include "native/barcode.h"
#include "native/model.h"
#include "native/setting.h"
#include "native/tools.h"

namespace ed1 {

FetStore_t fet;
std::atomic<uint32_t> fet_enable{0xFF};

namespace {

constexpr uint32_t kWithoutJob = 1;
constexpr uint32_t kBarcodeRemote = 1;
constexpr int kFirstValue = 11;  // frame offset of register 1

void Empty() {
  fet.count = 0;
  fet.write = 0;
  // The array is made on first use; callers that lock either come through here or check for null.
  if (!fet.items) fet.items = g_array_sized_new(FALSE, TRUE, sizeof(FetRingItem_t), FET_RING_ITEMS);
  g_array_set_size(fet.items, 0);
}

void Received(int tdx, const RegTool_t* tool) {
  if (setting.operation.opmode != kWithoutJob) return;
  // Only tdx 0 to 31 fit the 32-bit gate; gate 0x05 lets tools 0 and 2 in.
  if (tdx < 0 || tdx >= 32 || !(fet_enable.load() >> tdx & 1)) return;
  add_fet_item(tdx, tool);
}

}  // namespace

const ResultSink_t fet_sink = {Operation_Init, Received, nullptr, get_fet_len, clear_fet};

void Operation_Init(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&fet.mutex);
  Empty();
}

void add_fet_item(int tdx, const RegTool_t* t) {
  FetRingItem_t item{};
  time_t now = time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  fet_time_text(tm, item.time, sizeof item.time);
  g_strlcpy(item.tool_name, t->name, sizeof item.tool_name);
  const uint8_t* f = t->recvBuf;
  size_t len = t->recvLen > 0 ? (size_t)t->recvLen : 0;
  if (setting.operation.barcode_if == kBarcodeRemote)
    ToolModel_ResultBarcode(ToolModel_Get(t->modelType), t->fwVersion, f, len, item.barcode, sizeof item.barcode);
  else
    g_strlcpy(item.barcode, Barcode_GetCurrCode(), sizeof item.barcode);
  for (int i = 0; i < FET_RING_VALUES; i++) {
    size_t at = (size_t)(kFirstValue + 2 * i);
    // Register i sits big-endian at offset 11 + 2i, and a frame too short leaves it 0: value 12 is
    // at offset 35 and needs at least 37 bytes.
    item.values[i] = at + 1 < len ? (uint16_t)(f[at] << 8 | f[at + 1]) : 0;
  }
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&fet.mutex);
  if (!fet.items) Empty();
  item.sequence = ++fet.count;
  if (fet.items->len < FET_RING_ITEMS) {
    g_array_append_val(fet.items, item);
  } else {
    g_array_index(fet.items, FetRingItem_t, fet.write) = item;
    fet.write = (fet.write + 1) % FET_RING_ITEMS;
  }
}

int get_fet_len(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&fet.mutex);
  return fet.items ? (int)fet.items->len : 0;
}

void clear_fet(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&fet.mutex);
  Empty();
}

bool fet_get_row(int k, FetRingItem_t* out) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&fet.mutex);
  if (!fet.items || k < 0 || (guint)k >= fet.items->len) return false;
  *out = g_array_index(fet.items, FetRingItem_t, (k + fet.write) % FET_RING_ITEMS);
  return true;
}

}  // namespace ed1
