/*
 * Looks up a tool's model record in the edition's table and derives, from that record and the
 * firmware version, the size of a result frame and of a graph header. It then repacks and reads
 * the barcode that a result frame carries behind its values. Packing rewrites the frame in place
 * and keeps its MBAP length and byte count in step with the bytes removed.
 */
#include "native/model.h"

#include <algorithm>

#include "native/edition.h"

const ToolModel_t* ToolModel_Get(int type) {
  const EditionProfile& e = Edition();
  // Types outside 1 .. TOOL_MODEL_MAX, or at or past the edition's modelCount, fall back to record
  // 0, so the result is never null.
  return type >= 1 && type <= TOOL_MODEL_MAX && type < e.modelCount ? &e.models[type] : &e.models[0];
}

bool ToolModel_ExtendedFrame(const ToolModel_t* model, uint16_t fwVersion) { return fwVersion >= model->extendedFw; }

int ToolModel_ResultFrameLen(const ToolModel_t* model, uint16_t fwVersion) {
  return ToolModel_ExtendedFrame(model, fwVersion) ? FASTEN_FRAME_EXTENDED : FASTEN_FRAME_BASIC;
}

int ToolModel_GraphHeader(const ToolModel_t* model, uint16_t fwVersion) {
  return ToolModel_ExtendedFrame(model, fwVersion) ? GRAPH_HEADER_EXTENDED : GRAPH_HEADER_BASIC;
}

namespace {

void Put16(uint8_t* p, uint16_t v) {
  p[0] = (uint8_t)(v >> 8);
  p[1] = (uint8_t)v;
}

// Takes n bytes off the frame's MBAP length (offset 4) and byte count (8).
void Shorten(uint8_t* frame, int n) {
  // Both fields drop by the same n: an MBAP length of 0x0045 with n = 5 becomes 0x0040.
  Put16(frame + 4, (uint16_t)(((frame[4] << 8) | frame[5]) - n));
  frame[8] = (uint8_t)(frame[8] - n);
}

}  // namespace

int ToolModel_PackResult(const ToolModel_t* model, uint16_t fwVersion, uint8_t* frame, int len) {
  const int min = ToolModel_ResultFrameLen(model, fwVersion);
  if (len <= min) return len;
  switch (model->barcodeForm) {
    case TOOL_BARCODE_REGISTERS: {
      // Each register's low byte holds one character: 10 bytes past min give n = 5 characters and
      // a frame 5 bytes shorter.
      int n = (len - min) / 2;
      for (int i = 0; i < n; i++) frame[min + i] = frame[min + 2 * i + 1];
      frame[min + n] = 0;
      Shorten(frame, n);
      return len - n;
    }
    case TOOL_BARCODE_BLOCK: {
      const int block = 2 * TOOL_BARCODE_BLOCK_REGS;
      if (len != min + block) return -1;
      int text = 0;
      for (int i = 0; i < TOOL_BARCODE_BLOCK_REGS; i++) frame[min + i] = frame[min + 2 * i + 1];
      while (text < TOOL_BARCODE_BLOCK_REGS && frame[min + text]) text++;
      // With "AB12" in the block, text is 4, so the frame loses 60 bytes and its new length is min
      // + 4.
      Shorten(frame, block - text);
      return min + text;
    }
    default:
      return len;
  }
}

size_t ToolModel_ResultBarcode(const ToolModel_t* model, uint16_t fwVersion, const uint8_t* frame, size_t len,
                               char* out, size_t size) {
  const size_t min = (size_t)ToolModel_ResultFrameLen(model, fwVersion);
  // One byte is held back for the NUL, so size must be at least 1.
  size_t most = size - 1;
  if (model->barcodeForm != TOOL_BARCODE_REGISTERS) most = std::min<size_t>(most, TOOL_BARCODE_MAX);
  size_t n = 0;
  // A null frame gives an empty string.
  for (size_t i = min; frame && i < len && frame[i] && n < most; i++) out[n++] = (char)frame[i];
  out[n] = 0;
  return n;
}
