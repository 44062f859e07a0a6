// Tool tables: registered and discovered tools.
#pragma once

#include <cstdint>

// The native current tool index (-1: none).
int32_t ToolManager_GetCurrTdx(void);
void ToolManager_SetCurrTdx(int32_t tdx);
