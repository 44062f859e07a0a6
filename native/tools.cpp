#include "native/tools.h"

#include <atomic>

namespace {
std::atomic<int32_t> currTDX{-1};
}

int32_t ToolManager_GetCurrTdx(void) { return currTDX.load(); }
void ToolManager_SetCurrTdx(int32_t tdx) { currTDX.store(tdx); }
