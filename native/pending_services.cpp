// Stand-ins for services that are not built yet. Each does nothing and reports
// failure or nothing; the work that builds a service deletes its stand-in here.
#include "native/pending_services.h"

#include "native/io.h"

void ToolManager_LockRegTools(void) {}
void ToolManager_UnlockRegTools(void) {}
int ToolManager_GetRegToolsLen(int) { return 0; }
int ToolManager_GetRecvFrame(int32_t, uint8_t*, size_t, uint8_t*, uint16_t*) { return -1; }
char* ToolManager_GetToolName_ByTdx(int32_t) { return nullptr; }
uint8_t ToolManager_GetToolType_ByTdx(int32_t) { return 255; }
int Modbus_Write(int32_t, int32_t, uint16_t, int) { return 2; }
int tool_lock_all(void) { return 0; }
char* Barcode_GetCurrCode(void) {
  static char none[1];
  return none;
}

// GPIO (io.cpp)
const uint32_t gpio_out_no[GPIO_PORTS] = {4, 3, 2, 1, 147, 146, 149, 148, 158, 159, 160, 161, 162, 163, 164, 165};
const uint32_t gpio_in_no[GPIO_PORTS] = {106, 104, 102, 111, 107, 105, 103, 101, 205, 204, 203, 9, 8, 7, 6, 5};
uint8_t in_val[GPIO_PORTS];
uint8_t out_val[GPIO_PORTS];
void Gpio_Init(void) {}
void export_gpio(uint32_t) {}
void set_gpio_dir(uint32_t, int) {}
void set_gpio_edge(uint32_t, int) {}
void set_gpio_out_val(int, int) {}
int get_gpio_in_val(int) { return 0; }
