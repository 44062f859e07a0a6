// Bit socket tray of the earlier edition: polled one register at a time, with
// a failure count that reports a communication failure at the sixth failed
// read. Writes go straight to the tray (thread "M" owns no queue in this
// edition), from the GUI thread unless that would make it wait.
#pragma once

#include <cstdint>

#include "native/bst.h"

namespace ed1 {

// The poll of an open tray: 3203, 3201, 3202 and 3204 in this order under
// the tray lock; the changes go to the GUI in one tray event.
extern const BstPoller_t bst_poller_each;

// Reads one input register: its value (0 to 65535), or -1 when the read
// failed or there is no context. Counts failures (thread "M" only).
int32_t bst_read(modbus_t* context, int reg);

// Failed reads counted since the tray opened or the last reported failure cleared.
int32_t bst_read_fail_count(void);

// A tray write for the GUI thread, made there only when it waits for nobody:
// with the tray free and answering its reads, written at once (1 done, -1
// failed); without a tray -1 at once; else handed to thread "M", which writes
// it after its poll, behind any write handed over before (0; a failure there
// is logged).
int32_t bst_write_from_gui(uint32_t reg, uint32_t value);

}  // namespace ed1
