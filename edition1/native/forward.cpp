/*
 * Copies a received result frame into out with the tool index and a zero byte inserted behind its
 * byte count, raising the MBAP length and the byte count by two to match.
 */
#include "edition1/native/forward.h"

#include <cstring>

#include "native/debug.h"

namespace ed1 {

uint32_t Bef_FrameIndexInserted(int32_t tdx, const uint8_t* frame, uint32_t length, uint8_t* out, uint32_t size) {
  const uint32_t kCount = 8;  // the byte count; the data from 9 on
  if (length <= kCount || length + 2 > size) {
    LOG_ERR("result frame of tdx %d (%u bytes) cannot be forwarded with its tool index", tdx, length);
    return 0;
  }
  memcpy(out, frame, kCount + 1);
  // The MBAP length is big-endian at bytes 4 and 5, so 29 (0x001D) becomes 31.
  uint32_t mbapLength = (uint32_t)(frame[4] << 8 | frame[5]) + 2;
  out[4] = (uint8_t)(mbapLength >> 8);
  out[5] = (uint8_t)mbapLength;
  out[kCount] = (uint8_t)(frame[kCount] + 2);  // 8 bits: 254 and 255 wrap to 0 and 1
  out[9] = (uint8_t)tdx;
  out[10] = 0;
  memcpy(out + 11, frame + kCount + 1, length - kCount - 1);
  return length + 2;
}

}  // namespace ed1
