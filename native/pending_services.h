// Functions of services that other work is building (tool tables, Modbus
// access, event connection). Declared here with the names those services use,
// so that callers build now; native/pending_services.cpp holds stand-ins until
// the real functions land, then the declarations move to their own headers.
#pragma once

#include <cstddef>
#include <cstdint>

// Tool tables: the regTools mutex and the number of registered tools.
void ToolManager_LockRegTools(void);
void ToolManager_UnlockRegTools(void);
// lock 1 takes the regTools mutex for the call, 0: the caller holds it.
int ToolManager_GetRegToolsLen(int lock);
// Copies the last frame received from tool tdx (its receive buffer) with the
// tool's model type and firmware version, under the regTools mutex. Returns the
// frame length, or -1 for a bad index.
int ToolManager_GetRecvFrame(int32_t tdx, uint8_t* buf, size_t size, uint8_t* modelType, uint16_t* fwVersion);
// Copies the tool's name into one static buffer (null for a bad index).
char* ToolManager_GetToolName_ByTdx(int32_t tdx);
// Model type of tool tdx (255 for a bad index).
uint8_t ToolManager_GetToolType_ByTdx(int32_t tdx);

// Register access: one register write; access result 0..5.
int Modbus_Write(int32_t tdx, int32_t address, uint16_t value, int lock);

// Event connection helpers: register 4001 := 1 on every registered tool.
int tool_lock_all(void);

// Barcode reader: the current code (empty when none).
char* Barcode_GetCurrCode(void);
