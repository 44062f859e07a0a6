// Service threads: the edition's GLib main loops (Edition().loops: fifteen in
// qtdapp, fourteen without "N" in qtdapp-ed1), one thread each, and the request
// queues of the services that take work from other threads. A queue's loop
// sleeps until a record is pushed.
#pragma once

#include <glib.h>

enum ThreadLoop {
  LOOP_DEFAULT = 0,     // "0": default context
  LOOP_DISCO_ETH = 1,   // "A"
  LOOP_DISCO_WLAN = 2,  // "B"
  LOOP_MODBUS = 3,      // "C": connect queue
  LOOP_DATABACKUP = 4,  // "D": fastening-event watches
  LOOP_GRAPH = 5,       // "E"
  LOOP_BARCODE = 6,     // "F"
  LOOP_NETLINK = 7,     // "G"
  LOOP_MICROSD = 8,     // "H"
  LOOP_HOSTAPD = 9,     // "I": network service queue
  LOOP_SOUND = 10,      // "J": sound queue
  LOOP_GPIO = 11,       // "K"
  LOOP_BEF = 12,        // "L": forwarding queue
  LOOP_BST = 13,        // "M": tray queue (qtdapp)
  LOOP_PROXY = 14,      // "N"
  LOOP_COUNT = 15,
};

void Threads_Init(void);
// Loop i, or null for i outside the edition's loops or before Threads_Init.
GMainLoop* Threads_GetMainLoop(int i);
GMainContext* Threads_GetContext(int i);
// The thread's one-character name ("0", "A" .. "N"); null outside the loops.
const char* Threads_GetName(int i);

// The request queue owned by a queue thread (LOOP_MODBUS, LOOP_HOSTAPD,
// LOOP_SOUND, LOOP_BEF, and LOOP_BST in qtdapp); null for other loops. The queues exist from
// the start of Threads_Init; records are heap records freed by the consumer.
GAsyncQueue* Threads_GetQueue(int i);
// The function that takes the records, one per iteration of the owner's loop,
// in push order. Until a consumer is set, records wait in the queue.
typedef void (*ThreadsConsumer)(gpointer record);
void Threads_SetConsumer(int i, ThreadsConsumer consumer);
// Records are taken only while the gate is open (null: always).
typedef bool (*ThreadsGate)(void);
void Threads_SetGate(int i, ThreadsGate gate);
// Wakes loop i to look at its queue: every push is followed by it, and
// whoever opens the gate calls it. Any thread; nothing before Threads_Init.
void Threads_Wake(int i);
// Work a service adds to the start of its thread body (opening sockets, starting
// a server); set before Threads_Init. It runs in that thread, before its loop runs.
// A loop's own start work, when there is any, runs unless another is set.
typedef void (*ThreadsStartHook)(GMainContext* context);
void Threads_SetStartHook(int i, ThreadsStartHook hook);

// One service loop of the edition's list: thread name, thread body, whether
// the thread owns a request queue, and its own start work (or null).
struct ThreadsLoop_t {
  const char* name;
  GThreadFunc body;
  bool ownsQueue;
  ThreadsStartHook startHook;
};

// The thread bodies; each runs its loop of the list.
gpointer ThreadFunc_Default(gpointer data);
gpointer ThreadFunc_DiscoFromEth(gpointer data);
gpointer ThreadFunc_DiscoFromWlan(gpointer data);
gpointer ThreadFunc_Modbus(gpointer data);
gpointer ThreadFunc_DataBackUp(gpointer data);
gpointer ThreadFunc_Graph(gpointer data);
gpointer ThreadFunc_Barcode(gpointer data);
gpointer ThreadFunc_Netlink(gpointer data);
gpointer ThreadFunc_MicroSdState(gpointer data);
gpointer ThreadFunc_Hostapd(gpointer data);
gpointer ThreadFunc_Sound(gpointer data);
gpointer ThreadFunc_Gpio(gpointer data);
gpointer ThreadFunc_BEF(gpointer data);
gpointer ThreadFunc_BST(gpointer data);
gpointer ThreadFunc_ModbusRelay(gpointer data);

// Attaches a callback to a loop's context (a timeout of ms milliseconds, or an
// idle call when ms is 0); returns the source id in that context.
guint Threads_AddTimeout(int i, guint ms, GSourceFunc fn, gpointer data);
