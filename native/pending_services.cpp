// Stand-ins for services that are not built yet. Each does nothing and reports
// failure or nothing; the work that builds a service deletes its stand-in here.
#include "native/pending_services.h"

#include "native/io.h"

#include <glib.h>

#include <cstring>

#include "native/debug.h"
#include "native/threads.h"

static char currCode[36];
char* Barcode_GetCurrCode(void) { return currCode; }
void Barcode_SetCurrCode(const char* text) {
  if (text && strlen(text) <= 32) g_strlcpy(currCode, text, sizeof currCode);
}

// Queued for the forwarding service, which is not built yet.
void Bef_PushMsgQ(int32_t tdx, const uint8_t* frame, uint32_t length) {
  if (!frame || length == 0 || length > TOOL_FRAME_MAX) return;
  LOG_TRACE(DBG_BEF, "Push asyncQ, on TDX,%d. ", tdx);
  BefMsg_t* m = g_new0(BefMsg_t, 1);
  m->length = length;
  memcpy(m->frame, frame, length);
  if (length > 6) m->frame[6] = (uint8_t)tdx;
  g_async_queue_push(Threads_GetQueue(LOOP_BEF), m);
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
