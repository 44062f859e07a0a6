// Functions of services that other work is building (tool tables, Modbus
// access, event connection). Declared here with the names those services use,
// so that callers build now; native/pending_services.cpp holds stand-ins until
// the real functions land, then the declarations move to their own headers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "native/mbus.h"
#include "native/tools.h"

// Barcode reader: the current code (empty when none); a text of at most 32
// characters becomes the current code.
char* Barcode_GetCurrCode(void);
void Barcode_SetCurrCode(const char* text);

// Backup event forwarding: one fastening frame for the forwarding service
// (thread "L"), the unit identifier replaced by the tool index. The record
// holds the whole frame, barcode included.
struct BefMsg_t {
  uint32_t length;
  uint8_t frame[TOOL_FRAME_MAX + 2];
};
void Bef_PushMsgQ(int32_t tdx, const uint8_t* frame, uint32_t length);
