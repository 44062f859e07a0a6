#include "native/bef.h"

#include <netinet/in.h>
#include <netinet/tcp.h>

#include <atomic>
#include <cstring>

#include "native/debug.h"
#include "native/edition.h"
#include "native/setting.h"
#include "native/threads.h"

namespace {

// The context is used from thread "0" (connect), "L" (send, receive), "G" and
// the GUI thread (closes); the lock makes each step see a whole state.
GMutex befLock;
BefCtx_t bef_ctx;
std::atomic<GAsyncQueue*> bef_MsgQ{nullptr};

GSocket* NewSocket(void) {
  GError* err = nullptr;
  GSocket* s = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, &err);
  if (!s) {
    LOG_ERR("bef socket create fail : %s", err ? err->message : "");
    g_clear_error(&err);
    return nullptr;
  }
  g_socket_set_timeout(s, BEF_SOCKET_TIMEOUT_S);
  g_socket_set_option(s, IPPROTO_TCP, TCP_USER_TIMEOUT, BEF_SOCKET_TIMEOUT_S * 1000, nullptr);
  g_socket_set_option(s, IPPROTO_TCP, TCP_NODELAY, 1, nullptr);
  return s;
}

GSocketAddress* ServerAddress(void) {
  uint32_t ip = setting.share.bef_server_ip;
  guint8 bytes[4] = {(guint8)(ip >> 24), (guint8)(ip >> 16), (guint8)(ip >> 8), (guint8)ip};
  GInetAddress* in = g_inet_address_new_from_bytes(bytes, G_SOCKET_FAMILY_IPV4);
  GSocketAddress* a = g_inet_socket_address_new(in, (guint16)setting.share.bef_port);
  g_object_unref(in);
  return a;
}

// Closes the connection when it is still the one given (null: whatever is open).
void CloseStream(GSocket* only, const char* reason) {
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&befLock);
    if (only && bef_ctx.socket != only) return;
    LOG_TRACE(DBG_BEF, "Close server stream (%s).", reason);
    bef_ctx.connected = 0;
    g_clear_object(&bef_ctx.address);
    if (bef_ctx.watch) {
      g_source_destroy(bef_ctx.watch);
      g_source_unref(bef_ctx.watch);
      bef_ctx.watch = nullptr;
    }
    if (bef_ctx.socket) {
      // A send or connect on another thread may still hold the socket: shut it
      // down here, the last reference closes it.
      g_socket_shutdown(bef_ctx.socket, TRUE, TRUE, nullptr);
      g_clear_object(&bef_ctx.socket);
    }
  }
  if (setting.share.bef_enable) Bef_ConnectTimerAdd();
}

// Sends the whole frame; a failed send call is tried once more. 0, or -1.
int SendFrame(GSocket* s, const BefMsg_t* m) {
  uint32_t off = 0;
  int failures = 0;
  while (off < m->length) {
    GError* err = nullptr;
    gssize n = g_socket_send(s, (const gchar*)m->frame + off, m->length - off, nullptr, &err);
    g_clear_error(&err);
    if (n <= 0) {
      if (++failures >= 2) return -1;
      continue;
    }
    off += (uint32_t)n;
  }
  return 0;
}

// The connection's socket while connected, with a reference for the caller; else null.
GSocket* ConnectedSocket(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&befLock);
  return bef_ctx.connected && bef_ctx.socket ? G_SOCKET(g_object_ref(bef_ctx.socket)) : nullptr;
}

void Send(GSocket* s, BefMsg_t* m) {
  LOG_TRACE(DBG_BEF, "Pop asyncQ, send ...");
  if (SendFrame(s, m) != 0) CloseStream(s, "Send error");
  g_free(m);
}

bool Connected(void) { return Bef_IsConnected() != 0; }

// The queue's consumer on thread "L", taken only while connected.
void Forward(gpointer record) {
  GSocket* s = ConnectedSocket();
  if (!s) {  // closed since the gate was looked at: the frame waits, first in line
    g_async_queue_push_front(Threads_GetQueue(LOOP_BEF), record);
    return;
  }
  Send(s, static_cast<BefMsg_t*>(record));
  g_object_unref(s);
}

void StartBef(GMainContext*) {
  Bef_SetMsgQ(Threads_GetQueue(LOOP_BEF));
  Threads_SetGate(LOOP_BEF, Connected);
  Threads_SetConsumer(LOOP_BEF, Forward);
  if (setting.share.bef_enable) Bef_ConnectTimerAdd();
}

}  // namespace

void Bef_init(void) {
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&befLock);
    memset(&bef_ctx, 0, sizeof bef_ctx);
  }
  Threads_SetStartHook(LOOP_BEF, StartBef);
}

BefCtx_t* Bef_GetCtx(void) { return &bef_ctx; }
void Bef_SetMsgQ(GAsyncQueue* queue) { bef_MsgQ.store(queue); }

GAsyncQueue* Bef_GetMsgQ(void) {
  GAsyncQueue* q = bef_MsgQ.load();
  return q ? q : Threads_GetQueue(LOOP_BEF);
}

int Bef_IsConnected(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&befLock);
  return (int)bef_ctx.connected;
}

uint32_t Bef_FrameUnitIsTool(int32_t tdx, const uint8_t* frame, uint32_t length, uint8_t* out, uint32_t size) {
  if (length > size) {
    LOG_ERR("frame of tdx %d too long to forward (%u bytes)", tdx, length);
    return 0;
  }
  memcpy(out, frame, length);
  if (length > 6) out[6] = (uint8_t)tdx;  // Modbus TCP unit identifier
  return length;
}

void Bef_PushMsgQ(int32_t tdx, const uint8_t* frame, uint32_t length) {
  if (!frame || length == 0) return;
  LOG_TRACE(DBG_BEF, "Push asyncQ, on TDX,%d. ", tdx);
  BefMsg_t* m = g_new(BefMsg_t, 1);
  m->length = Edition().forwardFrame(tdx, frame, length, m->frame, sizeof m->frame);
  if (m->length == 0) {
    g_free(m);
    return;
  }
  g_async_queue_push(Bef_GetMsgQ(), m);
  Threads_Wake(LOOP_BEF);
}

gboolean Bef_ProcMsgQ(gpointer) {
  GSocket* s = ConnectedSocket();
  if (!s) return G_SOURCE_CONTINUE;  // frames wait while not connected
  if (BefMsg_t* m = static_cast<BefMsg_t*>(g_async_queue_try_pop(Bef_GetMsgQ()))) Send(s, m);
  g_object_unref(s);
  return G_SOURCE_CONTINUE;
}

void Bef_ConnectTimerAdd(void) {
  LOG_TRACE(DBG_BEF, "Add timer for server connection. ");
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&befLock);
  if (!bef_ctx.timer) {
    GSource* src = g_timeout_source_new(BEF_CONNECT_PERIOD_MS);
    g_source_set_callback(src, Bef_ConnectTimerCallback, nullptr, nullptr);
    bef_ctx.timer = g_source_attach(src, nullptr);  // default context, thread "0"
    g_source_unref(src);
  }
}

void Bef_ConnectTimerDel(void) {
  LOG_TRACE(DBG_BEF, "Delete timer due to connect success. ");
  guint id;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&befLock);
    id = bef_ctx.timer;
    bef_ctx.timer = 0;
  }
  if (id) g_source_remove(id);
}

gboolean Bef_ConnectTimerCallback(gpointer) {
  LOG_TRACE(DBG_BEF, "Try to connect server ... ");
  GSocket* s;
  GSocketAddress* a;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&befLock);
    if (bef_ctx.connected) return G_SOURCE_CONTINUE;
    if (!bef_ctx.socket) bef_ctx.socket = NewSocket();
    if (!bef_ctx.address) bef_ctx.address = ServerAddress();
    if (!bef_ctx.socket || !bef_ctx.address) return G_SOURCE_CONTINUE;
    s = G_SOCKET(g_object_ref(bef_ctx.socket));
    a = G_SOCKET_ADDRESS(g_object_ref(bef_ctx.address));
  }

  GError* err = nullptr;
  gboolean ok = g_socket_connect(s, a, nullptr, &err);  // bounded by the socket's time-out
  g_clear_error(&err);

  guint timer = 0;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&befLock);
    if (bef_ctx.socket == s) {
      if (!ok) {
        // A socket whose connect failed is not reused; the next try starts afresh.
        g_clear_object(&bef_ctx.socket);
      } else {
        LOG_TRACE(DBG_BEF, "Connect success !! ");
        bef_ctx.watch = g_socket_create_source(s, G_IO_IN, nullptr);
        g_source_set_callback(bef_ctx.watch, (GSourceFunc)(void*)Bef_SocketRecvCallback, nullptr, nullptr);
        g_source_attach(bef_ctx.watch, Threads_GetContext(LOOP_BEF));
        bef_ctx.connected = 1;
        // Disarmed together with the state change, so that a close right after
        // this arms a new timer.
        timer = bef_ctx.timer;
        bef_ctx.timer = 0;
      }
    }
  }
  g_object_unref(s);
  g_object_unref(a);
  if (ok) Threads_Wake(LOOP_BEF);  // frames that waited for the connection go now
  if (timer) {
    LOG_TRACE(DBG_BEF, "Delete timer due to connect success. ");
    GSource* current = g_main_current_source();
    if (current && g_source_get_id(current) == timer) return G_SOURCE_REMOVE;
    g_source_remove(timer);
  }
  return G_SOURCE_CONTINUE;
}

gboolean Bef_SocketRecvCallback(GSocket* socket, GIOCondition, gpointer) {
  LOG_TRACE(DBG_BEF, "Recv callback on server stream ???");
  gchar buf[256];
  GError* err = nullptr;
  gssize n = g_socket_receive(socket, buf, sizeof buf, nullptr, &err);
  LOG_TRACE(DBG_BEF, "Rlen is %d \n", (int)n);
  if (n == 0) {
    LOG_TRACE(DBG_BEF, "Read len 0");
    CloseStream(socket, "Recv FIN");
  } else if (n < 0 && !g_error_matches(err, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK) &&
             !g_error_matches(err, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
    // A reset connection would wake the watch for ever.
    CloseStream(socket, "Recv error");
  }
  g_clear_error(&err);
  return G_SOURCE_CONTINUE;
}

void Bef_CloseServerStream(const char* reason) { CloseStream(nullptr, reason ? reason : ""); }
