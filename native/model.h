// Tool models: what differs between the model types of the tools (names,
// pictures, frame rules, registers), one record per type in the edition's
// model table, and the registers of the tool link that every model shares.
#pragma once

#include <cstddef>
#include <cstdint>

// Model types 1 .. TOOL_MODEL_MAX come in discovery replies.
#define TOOL_MODEL_MAX 6

// Smallest result frame: basic, or with the four extended torques.
#define FASTEN_FRAME_BASIC 37
#define FASTEN_FRAME_EXTENDED 45
// Header of a whole graph frame: basic, or with the four extended torques.
#define GRAPH_HEADER_BASIC 40
#define GRAPH_HEADER_EXTENDED 48

// A firmware version no tool reaches: never extended.
#define TOOL_FW_NEVER 0x10000u
// A register the edition does not use.
#define TOOL_REG_NONE 0xFFFFu

// Model families: the parameter menu and the default-name word follow them.
enum ToolFamily : uint8_t {
  TOOL_FAMILY_NONE = 0,
  TOOL_FAMILY_LN = 1,
  TOOL_FAMILY_KJ = 2,
  TOOL_FAMILY_KW = 3,
};

// Frames of the tool pictures.
enum ToolIcon : int32_t {
  TOOL_ICON_KJ = 3,
  TOOL_ICON_LN = 73,
  TOOL_ICON_NONE = 255,
};

// How a result frame carries a barcode behind its values.
enum ToolBarcodeForm : uint8_t {
  TOOL_BARCODE_REGISTERS = 0,  // one character a register, as many as the frame holds
  TOOL_BARCODE_BLOCK = 1,      // 32 registers, one character in the low byte, zero-padded
  TOOL_BARCODE_BYTES = 2,      // the bytes as they come
};
// Registers of a barcode block; the most characters a block or bytes barcode gives.
#define TOOL_BARCODE_BLOCK_REGS 32
#define TOOL_BARCODE_MAX 32

// Mode groups of the advanced parameter page.
enum ToolModeGroups : uint8_t {
  TOOL_MODES_NONE = 0,
  TOOL_MODES_ALWAYS = 1,
  TOOL_MODES_NEWER_MAPS = 2,  // only with a parameter map past its first versions
};

// Registers that a model has at its own numbers.
struct ToolModelRegs_t {
  uint16_t clear;       // := 0 at connect
  uint16_t torqueUnit;  // read at connect
  uint16_t screwCount;
  uint16_t autoLock;
};

struct ToolModel_t {
  uint8_t type;            // the record's model type; 0: the record of any type the table lacks
  uint8_t family;          // ToolFamily
  const char* nameWord;    // default name: this word and the 12 hex digits of the MAC
  const char* regPrefix;   // put before the reported name at registration
  const char* modelText;   // tool lists: this word and the model number
  const char* backupWord;  // model line of a parameter backup file; null: no backup format
  int32_t icon;            // ToolIcon
  uint32_t extendedFw;     // extended result frames and graph headers from this firmware on
  bool chunkedGraph;       // graphs come as sample chunks and a result frame (function codes 100, 101)
  bool barcodeTable;       // keeps a preset barcode table, saved with its parameters
  uint8_t modeGroups;      // ToolModeGroups
  bool toldIndex;          // told its tool index (ToolLinkRegs_t::toolIndex := tdx + 1)
  uint16_t pendingWrap;    // where the stored-result counters wrap
  uint8_t barcodeForm;     // ToolBarcodeForm
  ToolModelRegs_t regs;
};

// Registers of the tool link that do not depend on the model.
struct ToolLinkRegs_t {
  uint16_t lock;          // 1 locked, 0 free
  uint16_t graphTrigger;  // := 0 at connect; the raw graph enable request writes 1
  uint16_t eventMode;     // event connection: 0 off, 1 live and stored results, 2 live only
  uint16_t resultAck;     // := 1 acknowledges the oldest result
  uint16_t toolIndex;     // := 0 on release; TOOL_REG_NONE when not used
  uint16_t torqueMin;     // target torque minimum, read at connect
  uint16_t torqueMax;     // target torque maximum, read at connect
  uint16_t toolInit;      // := toolInitCommand re-initialises the tool's parameters
  uint16_t toolInitCommand;
  uint16_t ssid;          // the tool's Wi-Fi name: 16 registers, two characters each, the first in the high byte
  uint16_t psk;           // its passphrase, the same way
};

// The record of a model type; the table's record for unknown types for any
// type outside 1 .. TOOL_MODEL_MAX. Never null.
const ToolModel_t* ToolModel_Get(int type);
// Result frames and graph headers with the four extended torques.
bool ToolModel_ExtendedFrame(const ToolModel_t* model, uint16_t fwVersion);
// Smallest result frame: FASTEN_FRAME_EXTENDED or FASTEN_FRAME_BASIC.
int ToolModel_ResultFrameLen(const ToolModel_t* model, uint16_t fwVersion);
// Header of a whole graph frame (models without chunked graphs).
int ToolModel_GraphHeader(const ToolModel_t* model, uint16_t fwVersion);
// Packs the barcode behind the values of a result frame of len bytes (at
// least the smallest) in place, as the model's form says, the MBAP length and
// the byte count following: the new length, or -1 when the form takes no
// frame of that length (a block form frame neither the smallest nor a whole
// block longer). Never reads past len.
int ToolModel_PackResult(const ToolModel_t* model, uint16_t fwVersion, uint8_t* frame, int len);
// The barcode of a packed frame of len bytes into out (NUL-terminated, size
// > 0): the bytes from the smallest length on, up to len, the first zero byte
// and, for the block and bytes forms, TOOL_BARCODE_MAX characters. Its length.
size_t ToolModel_ResultBarcode(const ToolModel_t* model, uint16_t fwVersion, const uint8_t* frame, size_t len,
                               char* out, size_t size);
