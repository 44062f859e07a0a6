// Backup event forwarding: every fastening frame goes to a TCP server, marked
// with the tool index the edition's way; a timer reconnects when the link drops.
#pragma once

#include <gio/gio.h>

#include <cstdint>

#include "native/tools.h"

// A frame is forwarded whole, up to the largest frame a tool's receive buffer takes.
#define BEF_FRAME_MAX TOOL_FRAME_MAX
#define BEF_CONNECT_PERIOD_MS 5000
#define BEF_SOCKET_TIMEOUT_S 3

struct BefCtx_t {
  GSocket* socket;          // connection to the server, null when none
  guint timer;              // reconnect timer on the default context, 0 when none
  GSocketAddress* address;  // built from the settings at the next connect when null
  GSource* watch;           // input watch on thread "L"
  uint32_t connected;       // 1 while connected
};

struct BefMsg_t {
  uint32_t length;
  uint8_t frame[BEF_FRAME_MAX];
};

void Bef_init(void);
// Queues the edition's forwarded frame (Edition().forwardFrame) of a result
// frame; nothing for a null frame, length 0 or a frame the edition refuses.
void Bef_PushMsgQ(int32_t tdx, const uint8_t* frame, uint32_t length);
// The current edition's forwarded frame: the frame as received, its unit
// identifier replaced by the tool index; 0 for a frame longer than size.
uint32_t Bef_FrameUnitIsTool(int32_t tdx, const uint8_t* frame, uint32_t length, uint8_t* out, uint32_t size);
// One step of thread "L": sends at most one waiting frame while connected (the
// thread's queue takes frames likewise, one per step, as they are pushed).
gboolean Bef_ProcMsgQ(gpointer data);
void Bef_ConnectTimerAdd(void);
gboolean Bef_ConnectTimerCallback(gpointer data);
void Bef_ConnectTimerDel(void);
gboolean Bef_SocketRecvCallback(GSocket* socket, GIOCondition condition, gpointer data);
void Bef_CloseServerStream(const char* reason);
BefCtx_t* Bef_GetCtx(void);
void Bef_SetMsgQ(GAsyncQueue* queue);
GAsyncQueue* Bef_GetMsgQ(void);
// 1 while connected to the server.
int Bef_IsConnected(void);
