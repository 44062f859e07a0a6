// Stand-ins for services that are not built yet; the work that builds a
// service deletes its stand-in here.
#include "native/pending_services.h"

#include <glib.h>

#include <cstring>

#include "native/debug.h"
#include "native/threads.h"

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

int Net_Init(void) { return 0; }
void ifconfig_eth0_up(void) {}
void ifconfig_eth0_down(void) {}
void Hostapd_Ifup_Down(void) {}
