/*
 * Runs each of the edition's GLib main loops on its own thread, up to LOOP_COUNT of them, and
 * feeds request queues to the loops that own one. Threads_Init creates every loop and queue before
 * it starts any thread, so a producer never sees a missing queue. Loop 0 runs on the global
 * default context, and every other loop gets a fresh context. A queue-owning loop gets a custom
 * GSource that hands one record per dispatch to the consumer set for it, but only while the gate
 * is open. Consumers and gates are atomics that any thread may set, and setting one wakes the loop
 * so that it checks its queue again.
 */
#include "native/threads.h"

#include <algorithm>
#include <atomic>

#include "native/debug.h"
#include "native/edition.h"

namespace {

// Slot 0 also serves as the started flag that Threads_Init tests.
std::atomic<GMainLoop*> mainLoops[LOOP_COUNT];
// Made by Threads_Init or lazily by Threads_GetQueue under its mutex; nothing here frees them.
GAsyncQueue* queues[LOOP_COUNT];
std::atomic<ThreadsConsumer> consumers[LOOP_COUNT];
std::atomic<ThreadsGate> gates[LOOP_COUNT];
ThreadsStartHook startHooks[LOOP_COUNT];

// The edition's loop i, or null.
const ThreadsLoop_t* Loop(int i) {
  const EditionProfile& e = Edition();
  // The bound on both the edition's count and LOOP_COUNT keeps every array indexed by i in range.
  return i >= 0 && i < e.loopCount && i < LOOP_COUNT ? &e.loops[i] : nullptr;
}

bool OwnsQueue(int i) {
  const ThreadsLoop_t* l = Loop(i);
  return l && l->ownsQueue;
}

// A queue's source: ready while a record waits, a consumer is set and the
// gate is open; it takes one record per dispatch, so the loop's other sources
// run between records as they did between polls.
struct QueueSource {
  GSource base;
  int loop;
};

bool QueueReady(int i) {
  // g_async_queue_length is negative while threads wait in a pop, so any value of 0 or below means
  // no record is waiting.
  if (!consumers[i].load() || g_async_queue_length(queues[i]) <= 0) return false;
  ThreadsGate gate = gates[i].load();
  return !gate || gate();
}

gboolean QueuePrepare(GSource* src, gint* timeout) {
  *timeout = -1;
  return QueueReady(reinterpret_cast<QueueSource*>(src)->loop);
}

gboolean QueueCheck(GSource* src) { return QueueReady(reinterpret_cast<QueueSource*>(src)->loop); }

gboolean QueueDispatch(GSource* src, GSourceFunc, gpointer) {
  int i = reinterpret_cast<QueueSource*>(src)->loop;
  // The consumer is read again, because it may have changed between check and dispatch; a try_pop
  // that finds nothing just leaves the source in place.
  ThreadsConsumer consume = consumers[i].load();
  if (!consume) return G_SOURCE_CONTINUE;
  gpointer rec = g_async_queue_try_pop(queues[i]);
  if (rec) consume(rec);
  return G_SOURCE_CONTINUE;
}

GSourceFuncs queueFuncs = {QueuePrepare, QueueCheck, QueueDispatch, nullptr, nullptr, nullptr};

gpointer RunLoop(int i) {
  GMainContext* ctx = g_main_loop_get_context(mainLoops[i]);
  // Loop 0 already runs on the global default context, so only the other loops push their own
  // context as this thread's default.
  if (i != LOOP_DEFAULT) g_main_context_push_thread_default(ctx);
  if (OwnsQueue(i)) {
    GSource* src = g_source_new(&queueFuncs, sizeof(QueueSource));
    reinterpret_cast<QueueSource*>(src)->loop = i;
    g_source_set_name(src, "service queue");
    g_source_attach(src, ctx);
    // After the attach, the context holds the source, so this reference can be dropped.
    g_source_unref(src);
  }
  // A hook set with Threads_SetStartHook takes the place of the loop's own start work; it does not
  // run in addition to it.
  ThreadsStartHook hook = startHooks[i] ? startHooks[i] : Loop(i)->startHook;
  if (hook) hook(ctx);
  g_main_loop_run(mainLoops[i]);
  return nullptr;
}

}  // namespace

gpointer ThreadFunc_Default(gpointer) { return RunLoop(LOOP_DEFAULT); }
gpointer ThreadFunc_DiscoFromEth(gpointer) { return RunLoop(LOOP_DISCO_ETH); }
gpointer ThreadFunc_DiscoFromWlan(gpointer) { return RunLoop(LOOP_DISCO_WLAN); }
gpointer ThreadFunc_Modbus(gpointer) { return RunLoop(LOOP_MODBUS); }
gpointer ThreadFunc_DataBackUp(gpointer) { return RunLoop(LOOP_DATABACKUP); }
gpointer ThreadFunc_Graph(gpointer) { return RunLoop(LOOP_GRAPH); }
gpointer ThreadFunc_Barcode(gpointer) { return RunLoop(LOOP_BARCODE); }
gpointer ThreadFunc_Netlink(gpointer) { return RunLoop(LOOP_NETLINK); }
gpointer ThreadFunc_MicroSdState(gpointer) { return RunLoop(LOOP_MICROSD); }
gpointer ThreadFunc_Hostapd(gpointer) { return RunLoop(LOOP_HOSTAPD); }
gpointer ThreadFunc_Sound(gpointer) { return RunLoop(LOOP_SOUND); }
gpointer ThreadFunc_Gpio(gpointer) { return RunLoop(LOOP_GPIO); }
gpointer ThreadFunc_BEF(gpointer) { return RunLoop(LOOP_BEF); }
gpointer ThreadFunc_BST(gpointer) { return RunLoop(LOOP_BST); }
gpointer ThreadFunc_ModbusRelay(gpointer) { return RunLoop(LOOP_PROXY); }

void Threads_Init(void) {
  const int count = std::min(Edition().loopCount, (int)LOOP_COUNT);
  if (mainLoops[0]) {
    LOG_ERR("threads already started");
    return;
  }
  // Loops and queues exist before any thread runs, so producers never see a missing queue.
  mainLoops[0] = g_main_loop_new(nullptr, FALSE);
  // Loop 0 was created above on the default context.
  for (int i = 1; i < count; i++) {
    GMainContext* ctx = g_main_context_new();
    mainLoops[i] = g_main_loop_new(ctx, FALSE);
    g_main_context_unref(ctx);  // the loop keeps it
  }
  for (int i = 0; i < count; i++)
    if (OwnsQueue(i) && !queues[i]) queues[i] = g_async_queue_new();
  for (int i = 0; i < count; i++) {
    // The reference is dropped at once; the thread keeps running until its loop quits.
    GThread* t = g_thread_new(Loop(i)->name, Loop(i)->body, nullptr);
    g_thread_unref(t);
  }
}

GMainLoop* Threads_GetMainLoop(int i) {
  if (!Loop(i)) return nullptr;
  return mainLoops[i];
}

GMainContext* Threads_GetContext(int i) {
  GMainLoop* l = Threads_GetMainLoop(i);
  return l ? g_main_loop_get_context(l) : nullptr;
}

const char* Threads_GetName(int i) {
  const ThreadsLoop_t* l = Loop(i);
  return l ? l->name : nullptr;
}

GAsyncQueue* Threads_GetQueue(int i) {
  if (!OwnsQueue(i)) return nullptr;
  // The mutex serialises lazy creation, so two callers never make two queues for one loop.
  static GMutex m;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&m);
  if (!queues[i]) queues[i] = g_async_queue_new();
  return queues[i];
}

void Threads_SetConsumer(int i, ThreadsConsumer consumer) {
  if (!OwnsQueue(i)) return;
  consumers[i].store(consumer);
  Threads_Wake(i);  // records may be waiting for it
}

void Threads_SetGate(int i, ThreadsGate gate) {
  if (!OwnsQueue(i)) return;
  gates[i].store(gate);
  Threads_Wake(i);
}

void Threads_Wake(int i) {
  if (GMainContext* ctx = Threads_GetContext(i)) g_main_context_wakeup(ctx);
}

void Threads_SetStartHook(int i, ThreadsStartHook hook) {
  // Only the range is checked here, not whether the edition has this loop.
  if (i >= 0 && i < LOOP_COUNT) startHooks[i] = hook;
}

guint Threads_AddTimeout(int i, guint ms, GSourceFunc fn, gpointer data) {
  GMainContext* ctx = Threads_GetContext(i);
  if (!ctx) return 0;
  GSource* src = ms ? g_timeout_source_new(ms) : g_idle_source_new();
  g_source_set_callback(src, fn, data, nullptr);
  // The id is counted within this loop's context; the return is 0 when the loop does not exist.
  guint id = g_source_attach(src, ctx);
  g_source_unref(src);
  return id;
}
