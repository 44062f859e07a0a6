// The earlier edition's result ring: the last 1024 fastening results taken in
// without-job mode from the tools whose bit is set in the gate, kept in memory
// for the without-job screen's list. Logged rows are not kept here.
#pragma once

#include <glib.h>

#include <atomic>
#include <cstdint>

#include "native/operation.h"

struct RegTool_t;

namespace ed1 {

#define FET_RING_ITEMS 1024
#define FET_RING_VALUES 13

struct FetRingItem_t {
  uint32_t sequence;  // 1 for the first result kept since start or the last clear
  char time[20];      // local time when kept, "2024-01-02 03:04:05"
  char tool_name[33];
  char barcode[33];
  uint16_t values[FET_RING_VALUES];  // frame registers 1 to 13: fastening time .. snug, host order
};

struct FetStore_t {
  uint32_t count;  // results kept since start or the last clear
  uint32_t write;  // when full: the oldest item, overwritten next
  GMutex mutex;
  GArray* items;  // FetRingItem_t, at most FET_RING_ITEMS, room for all made once
};

extern FetStore_t fet;

// The gate: bit n lets the results of tool n in; 0xFF at start. Set by the
// GUI thread, read by thread "D".
extern std::atomic<uint32_t> fet_enable;

// Empties the ring (count and write index 0).
void Operation_Init(void);
// Keeps the result in the tool's receive buffer (thread "D", regTools held,
// then the ring mutex): sequence and time now, the tool's name, the barcode
// (the frame's with the barcode interface "remote", else the scanner's) and
// the 13 values.
void add_fet_item(int tdx, const RegTool_t* tool);
int get_fet_len(void);
void clear_fet(void);
// Row k of the list, 0 the oldest kept: item (k + write index) mod 1024,
// copied under the ring mutex; false when there is no such row.
bool fet_get_row(int k, FetRingItem_t* out);

// Where results go: a result a tool sends for the first time enters the ring
// in without-job mode while the tool's bit is set in the gate.
extern const ResultSink_t fet_sink;

}  // namespace ed1
