// Stand-ins for services that are not built yet. Each does nothing and reports
// failure or nothing; the work that builds a service deletes its stand-in here.
#include "native/pending_services.h"

void ToolManager_LockRegTools(void) {}
void ToolManager_UnlockRegTools(void) {}
int ToolManager_GetRegToolsLen(int) { return 0; }
int ToolManager_GetRecvFrame(int32_t, uint8_t*, size_t, uint8_t*, uint16_t*) { return -1; }
char* ToolManager_GetToolName_ByTdx(int32_t) { return nullptr; }
int Modbus_Write(int32_t, int32_t, uint16_t, int) { return 2; }
int tool_lock_all(void) { return 0; }
char* Barcode_GetCurrCode(void) {
  static char none[1];
  return none;
}
