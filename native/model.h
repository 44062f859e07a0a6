// Tool models: what differs between the model types of the tools (names,
// pictures, frame rules, registers), one record per type in the edition's
// model table, and the registers of the tool link that every model shares.
#pragma once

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
