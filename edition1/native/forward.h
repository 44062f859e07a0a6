// The earlier edition's forwarded result frame: the frame as received with the
// tool index and a zero byte inserted behind its byte count.
#pragma once

#include <cstdint>

namespace ed1 {

// Builds the forwarded frame of a result frame of length bytes into out (size
// bytes): MBAP length and byte count each 2 more (the byte count wrapping in
// its 8 bits), the unit identifier as it came, bytes 9 and 10 the tool index
// and 0, then the frame's bytes from 9 on. Its length (length + 2), or 0,
// logged, for a frame too short to hold a byte count or one longer than out
// holds.
uint32_t Bef_FrameIndexInserted(int32_t tdx, const uint8_t* frame, uint32_t length, uint8_t* out, uint32_t size);

}  // namespace ed1
