/*
 * Runs a Modbus TCP proxy on thread "N" with two listening ports, the proxy port and the one after
 * it, each taking a single client. Requests from the proxy port's client go to the registered tool
 * whose index is the request's unit identifier, and the answer comes back with that identifier put
 * back. The event port accepts a client but never reads from it. start_proxy and stop_proxy run
 * their work on thread "N" and wait for it, so the port state and buffers are used on that thread
 * alone; only `listening` is read from other threads.
 */
#include "native/mbus_proxy.h"

#include <modbus.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "native/debug.h"
#include "native/mbus.h"
#include "native/setting.h"
#include "native/threads.h"
#include "native/tools.h"

namespace {

// One listening port and its one client. Used on thread "N" only.
struct ProxyPort {
  modbus_t* ctx = nullptr;  // server context; its socket is the client's
  // -1 while the port is not listening.
  int listenSock = -1;
  GSource* listenWatch = nullptr;
  // Set only on the relaying port; the event port's client socket is held open without a watch.
  GSource* clientWatch = nullptr;
  bool relays = false;  // the proxy port relays; the event port does not
};

ProxyPort m_ctx{nullptr, -1, nullptr, nullptr, true};
ProxyPort e_ctx;
// Set when either port opens and cleared only by destroy_proxy; atomic because Proxy_IsListening
// reads it from any thread.
std::atomic<bool> listening{false};
uint8_t inBuf[TOOL_FRAME_MAX + 2];
uint8_t outBuf[TOOL_FRAME_MAX + 2];

uint32_t ProxyFlag() { return Debug_GetFlag()[DBG_PROXY]; }

// Destroy detaches the source from its context, and unref drops the reference g_io_create_watch
// gave. Nulling the pointer makes a second call do nothing.
void DropSource(GSource*& s) {
  if (!s) return;
  g_source_destroy(s);
  g_source_unref(s);
  s = nullptr;
}

GSource* Watch(int fd, GSourceFunc cb, gpointer data) {
  GIOChannel* ch = g_io_channel_unix_new(fd);
  GSource* s = g_io_create_watch(ch, (GIOCondition)(G_IO_IN | G_IO_HUP | G_IO_ERR));
  g_io_channel_unref(ch);  // the watch keeps it
  g_source_set_callback(s, cb, data, nullptr);
  g_source_attach(s, Threads_GetContext(LOOP_PROXY));
  return s;
}

void CloseClient(ProxyPort& p) {
  DropSource(p.clientWatch);
  if (p.ctx) modbus_close(p.ctx);  // the client's socket; the listening one stays
}

void close_proxy() {
  Debug_WriteLog(ProxyFlag(), "close proxy session");
  CloseClient(m_ctx);
  CloseClient(e_ctx);
}

gboolean inbound_proc(GIOChannel*, GIOCondition, gpointer) {
  Debug_WriteLog(ProxyFlag(), "relay inbound proc");
  int len = Modbus_RecvRequest(m_ctx.ctx, inBuf, (int)sizeof inBuf, MBUS_RESPONSE_TIMEOUT_MS);
  if (len <= 0) {
    Debug_WriteLog(ProxyFlag(), "errno : %s \n", len == 0 ? "connection closed" : modbus_strerror(errno));
    close_proxy();
    return G_SOURCE_REMOVE;
  }
  Debug_WriteLog(ProxyFlag(), "recv length %d", len);
  // Byte 6 of the MBAP header is the unit identifier, taken as the tool index. Bytes 0-1 are the
  // big-endian transaction identifier, e.g. 0x00 0x2A gives 42.
  int tdx = inBuf[6];
  uint16_t tid = (uint16_t)(inBuf[0] << 8 | inBuf[1]);
  int reply = -1;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&regTools.mutex);
    // An index past the table or a tool that is not connected leaves reply at -1: the client gets
    // no answer and its connection stays open.
    RegTool_t* t = tdx < ToolManager_GetRegToolsLen(0) ? ToolManager_GetRegTool(tdx) : nullptr;
    if (t && t->mbCtx && t->mbConnected) {
      // Send as it came and read only the answer to it, all under the tool-table
      // mutex: no screen's answer is taken here and no screen takes this one.
      ToolCommandHold hold(t);
      // A send that is short of len counts as failed, so no answer is awaited.
      if (Modbus_SendFrame(t->mbCtx, inBuf, len) == len) {
        Debug_WriteLog(ProxyFlag(), "xmit length %d, tdx %d", len, tdx);
        reply = Modbus_RecvResponse(t->mbCtx, tid, outBuf, (int)sizeof outBuf, MBUS_RESPONSE_TIMEOUT_MS);
        Debug_WriteLog(ProxyFlag(), "relay outbound proc, recv from tdx.%d", tdx);
        Debug_WriteLog(ProxyFlag(), "recv length %d", reply);
      }
    }
  }
  // 0 (tool closed) and -1 (time-out or error) send nothing back to the client.
  if (reply > 0) {
    // The client sees its own unit identifier whatever the tool put in that byte.
    outBuf[6] = (uint8_t)tdx;
    Modbus_SendFrame(m_ctx.ctx, outBuf, reply);
    Debug_WriteLog(ProxyFlag(), "xmit length %d", reply);
  }
  return G_SOURCE_CONTINUE;
}

gboolean accept_proxy(GIOChannel*, GIOCondition, gpointer data) {
  ProxyPort& p = *static_cast<ProxyPort*>(data);
  // After ClosePort has freed the context, the listening watch removes itself.
  if (!p.ctx) return G_SOURCE_REMOVE;
  Debug_WriteLog(ProxyFlag(), p.relays ? "accept proxy client on modbus" : "accept proxy client on event");
  CloseClient(p);  // one client per port: a new client replaces the old one
  // A failed accept keeps the listening watch for the next client.
  int s = modbus_tcp_accept(p.ctx, &p.listenSock);
  if (s < 0) return G_SOURCE_CONTINUE;
  int one = 1;
  // Modbus frames are small, so they are sent without Nagle delay.
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (p.relays) p.clientWatch = Watch(s, (GSourceFunc)(void*)inbound_proc, nullptr);
  return G_SOURCE_CONTINUE;
}

void OpenPort(ProxyPort& p, int port) {
  p.ctx = modbus_new_tcp(nullptr, port);
  if (!p.ctx) return;
  modbus_set_debug(p.ctx, FALSE);
  // Backlog of 1. On failure the context is freed and this port stays closed, while the other port
  // may still open.
  p.listenSock = modbus_tcp_listen(p.ctx, 1);
  if (p.listenSock < 0) {
    LOG_TRACE(DBG_PROXY, "cannot listen on port %d : %s", port, modbus_strerror(errno));
    modbus_free(p.ctx);
    p.ctx = nullptr;
    return;
  }
  p.listenWatch = Watch(p.listenSock, (GSourceFunc)(void*)accept_proxy, &p);
  listening = true;
}

void ClosePort(ProxyPort& p) {
  CloseClient(p);
  DropSource(p.listenWatch);
  if (p.listenSock >= 0) close(p.listenSock);
  p.listenSock = -1;
  if (p.ctx) modbus_free(p.ctx);
  p.ctx = nullptr;
}

gboolean create_proxy(gpointer) {
  Debug_WriteLog(ProxyFlag(), "create proxy server");
  // Guards against a second start while either port is open.
  if (m_ctx.ctx || e_ctx.ctx) return G_SOURCE_REMOVE;
  int port = (int)get_setting()->share.proxy_port;
  OpenPort(m_ctx, port);
  OpenPort(e_ctx, port + 1);
  return G_SOURCE_REMOVE;
}

gboolean destroy_proxy(gpointer) {
  close_proxy();
  ClosePort(m_ctx);
  ClosePort(e_ctx);
  listening = false;
  return G_SOURCE_REMOVE;
}

// Runs fn on thread "N" and waits for it, so that nothing of the proxy runs
// on two threads at once.
void RunOnProxyThread(GSourceFunc fn) {
  GMainContext* ctx = Threads_GetContext(LOOP_PROXY);
  // With no proxy loop, or when already on thread "N", fn runs right here, so it never waits on
  // its own thread.
  if (!ctx || g_main_context_is_owner(ctx)) {
    fn(nullptr);
    return;
  }
  // Lives on the caller's stack, which stays valid because the caller does not return before done
  // is set.
  struct Call {
    GSourceFunc fn;
    GMutex m;
    GCond c;
    bool done = false;
  } call;
  call.fn = fn;
  g_mutex_init(&call.m);
  g_cond_init(&call.c);
  g_main_context_invoke(
      ctx,
      [](gpointer d) -> gboolean {
        Call* c = static_cast<Call*>(d);
        c->fn(nullptr);
        g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&c->m);
        c->done = true;
        g_cond_signal(&c->c);
        return G_SOURCE_REMOVE;
      },
      &call);
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&call.m);
    while (!call.done) g_cond_wait(&call.c, &call.m);
  }
  g_mutex_clear(&call.m);
  g_cond_clear(&call.c);
}

}  // namespace

int start_proxy(void) {
  Debug_WriteLog(ProxyFlag(), "start proxy server");
  RunOnProxyThread(create_proxy);
  return 0;
}

int stop_proxy(void) {
  Debug_WriteLog(ProxyFlag(), "stop proxy server");
  RunOnProxyThread(destroy_proxy);
  return 0;
}

bool Proxy_IsListening(void) { return listening.load(); }

// Opens the ports at thread start only when the proxy is enabled in the settings.
void Proxy_ThreadStart(GMainContext*) {
  if (get_setting()->share.proxy_enable) start_proxy();
}
