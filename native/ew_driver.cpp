/*
 * Carries events from service threads to the GUI thread. Each EwDriver_PushMsgQ_* call packs its
 * arguments into a zeroed heap message on one GAsyncQueue. The first push after a drain began also
 * writes the eventfd, so an idle EwDriver_Wait returns. EwDriver_ProcessData runs in the GUI
 * thread: it clears that flag, runs the pre-drain hook, then pops every message, and Deliver maps
 * each kind to one EwDevice method. Until EwDriver_AttachDevice has taken a device from the
 * acquire hook, messages stay queued.
 */
#include "native/ew_driver.h"

#include <glib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "native/barcode.h"
#include "native/bef.h"
#include "native/browser.h"
#include "native/bst.h"
#include "native/debug.h"
#include "native/disco.h"
#include "native/edition.h"
#include "native/io.h"
#include "native/job.h"
#include "native/mbus.h"
#include "native/net.h"
#include "native/operation.h"
#include "native/setting.h"
#include "native/share.h"
#include "native/sound.h"
#include "native/threads.h"
#include "native/tools.h"
#include "native/usb.h"

// Indexed by kind for the trace line in Deliver, so its order must match the EwEventKind values 0
// to 18.
const char* const ew_event_name[EW_EVENT_KIND_COUNT] = {
    "update_discotools", "update_regtools", "update_curr_tdx", "trigger",        "fastening",
    "input",             "update_drvs",     "barcode",         "debug",          "init_done",
    "image too large",   "wlan scan",       "disconn flag",    "tty",            "processing",
    "bst_hotplug",       "bst_event",       "bst_commfail",    "update_devs",
};

namespace {

// Size of the tool address appended after a copied result frame; DeliverFrame finds it at offset
// len, which travels in field c.
constexpr uint32_t kMacLen = 6;

// Atomic because Push may run on any thread and create the queue on first use;
// EwDriver_CreateQueue's mutex lets only one caller create it.
std::atomic<GAsyncQueue*> ewDriver_MsgQ{nullptr};
EwDevice* DeviceObject = nullptr;
EwDevice* (*acquireDevice)(void) = nullptr;
void (*releaseDevice)(EwDevice*) = nullptr;
void (*preDrainHook)(void) = nullptr;
// Lets the owner of the pre-drain hook add its own descriptors to the poll set in EwDriver_Wait.
int (*waitFdsHook)(struct pollfd*, int) = nullptr;

// Readable once a message was pushed after the latest drain began. The flag
// keeps the pushes between two drains to one write. The descriptor is read
// only after a wait that it ended, before the next drain clears the flag: so
// a push that finds the flag set is behind a write still unread, or behind a
// drain still to come.
int wakeFd = -1;
std::atomic<bool> wakeSent{false};

void StartSound(GMainContext*) { Sound_Init(); }
void StartFtpServer(GMainContext*) { FtpServer_Init(); }

// Start work the first frame need not wait for: done by service thread i as
// it starts, or here when the edition has no such thread.
void AtThreadStart(int i, ThreadsStartHook work) {
  // A null name means the edition has no thread at index i, so the work runs at once on the
  // caller's thread.
  if (Threads_GetName(i))
    Threads_SetStartHook(i, work);
  else
    work(nullptr);
}

// Creating the queue on first use keeps pushes made before EwDriver_Initialize. Because g_new0
// zeroes the message, unused fields read as 0, and for fastening messages b and c select the
// variant.
void Push(uint32_t kind, uintptr_t a = 0, uintptr_t b = 0, uint32_t c = 0, uint32_t d = 0) {
  if (!ewDriver_MsgQ.load()) EwDriver_CreateQueue();
  EwDriverMsg_t* m = g_new0(EwDriverMsg_t, 1);
  m->kind = kind;
  m->a = a;
  m->b = b;
  m->c = c;
  m->d = d;
  g_async_queue_push(ewDriver_MsgQ.load(), m);
  // For example, three pushes between two drains cause one eventfd write, and the counter stays at
  // 1.
  if (!wakeSent.exchange(true)) EwDriver_Wake();
}

// A result frame goes to the tool that sent it, wherever its index is now.
void DeliverFrame(EwDevice* dev, EwDriverMsg_t* m) {
  auto* frame = reinterpret_cast<uint8_t*>(m->b);
  // Field a may be stale if a tool was released in the meantime, so the MAC gives the current
  // index; a negative result means no registered tool.
  int tdx = ToolManager_FindRegTdx_ByMac(frame + m->c);
  if (tdx < 0) {
    Debug_WriteLog(1, "tdx.%d : result of a tool no longer registered, not passed on (the tool keeps it)",
                   (int)m->a);
    g_free(frame);
    return;
  }
  // The copy passes to the device; the default implementation frees it.
  dev->TriggerFastenFrame(tdx, frame, m->c);
}

void Deliver(EwDevice* dev, EwDriverMsg_t* m) {
  // Raw pushes can carry any kind, so values past the table are logged and dropped.
  if (m->kind >= EW_EVENT_KIND_COUNT) {
    Debug_WriteLog(1, "unknown ew event type (%d)", (int)m->kind);
    return;
  }
  if (m->kind != EW_EVENT_DEBUG) LOG_TRACE(DBG_EWEVENT, "ew event : %s", ew_event_name[m->kind % EW_EVENT_KIND_COUNT]);
  switch (m->kind) {
    case EW_EVENT_UPDATE_DISCOTOOLS: dev->UpdateDiscotools(); break;
    case EW_EVENT_UPDATE_REGTOOLS: dev->UpdateRegtools((int32_t)m->a, (int32_t)m->b); break;
    // No index travels with the message; it is read at delivery, so several queued updates all
    // report the latest value.
    case EW_EVENT_UPDATE_CURR_TDX: dev->UpdateCurrTdx(ToolManager_GetCurrTdx()); break;
    case EW_EVENT_TRIGGER: dev->TriggerGraphEvent((int32_t)m->a, reinterpret_cast<void*>(m->b)); break;
    case EW_EVENT_FASTENING:
      // Three variants share this kind: b non-zero is a result frame copy, c non-zero is a result
      // whose acknowledgement is due again, and both zero is the plain event.
      if (m->b)
        DeliverFrame(dev, m);
      else if (m->c)
        dev->AcknowledgeAgain((int32_t)m->a, m->c, m->d);
      else
        dev->TriggerFastenEvent((int32_t)m->a);
      break;
    case EW_EVENT_INPUT: dev->TriggerInput((int32_t)m->a, (int32_t)m->b); break;
    case EW_EVENT_UPDATE_DRVS: dev->TriggerDrvsUpdate(); break;
    case EW_EVENT_BARCODE:
      dev->TriggerBcode(reinterpret_cast<const char*>(m->a));
      // The texts belong to the message and are freed after the device call returns, so a device
      // that keeps one must copy it.
      g_free(reinterpret_cast<char*>(m->a));
      break;
    case EW_EVENT_DEBUG:
      dev->TriggerEwDebug(reinterpret_cast<const char*>(m->a));
      g_free(reinterpret_cast<char*>(m->a));
      break;
    case EW_EVENT_INIT_DONE: dev->TriggerEwInitDone(); break;
    case EW_EVENT_IMG_TOO_LARGE: dev->TriggerImgTooLarge((int32_t)m->a, (int32_t)m->b); break;
    case EW_EVENT_WLAN_SCAN: dev->TriggerWlanScanEvent((uint8_t)m->a); break;
    case EW_EVENT_DISCONN_FLAG: dev->TriggerWithJobDisconnFlagSet((int32_t)m->a, (uint8_t)m->b); break;
    case EW_EVENT_TTY: dev->TriggerTTY((uint8_t)m->a, (uint16_t)m->b); break;
    case EW_EVENT_PROCESSING: dev->TriggerProcessing((uint8_t)m->a); break;
    case EW_EVENT_BST_HOTPLUG: dev->TriggerBstHotplug((uint8_t)m->a); break;
    case EW_EVENT_BST_EVENT: dev->TriggerBstEvent((uint32_t)m->a, (uint32_t)m->b, m->c, m->d); break;
    case EW_EVENT_BST_COMMFAIL: dev->TriggerBstCommFail((uint8_t)m->a); break;
    case EW_EVENT_UPDATE_DEVS: dev->TriggerUpdateDevs(); break;
  }
}

}  // namespace

void EwDevice::TriggerFastenFrame(int32_t tdx, uint8_t* frame, uint32_t) {
  // Devices that do not take frames get the plain fastening event, the same as the backup-data
  // variant.
  g_free(frame);
  TriggerFastenEvent(tdx);
}

void EwDevice::AcknowledgeAgain(int32_t tdx, uint32_t result, uint32_t evGen) {
  // The default acknowledges at once, not in queue order among the fastening events.
  fastening_result_ack_again(tdx, result, evGen);
}

void EwDriver_SetDeviceHooks(EwDevice* (*acquire)(void), void (*release)(EwDevice*)) {
  acquireDevice = acquire;
  releaseDevice = release;
}

EwDevice* EwDriver_GetDevice(void) { return DeviceObject; }

void EwDriver_SetPreDrainHook(void (*hook)(void)) { preDrainHook = hook; }

// A static mutex makes two threads racing in Push create one queue and one eventfd. The descriptor
// is opened before the queue pointer is stored, so a pusher that sees the queue also sees wakeFd.
void EwDriver_CreateQueue(void) {
  static GMutex m;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&m);
  if (ewDriver_MsgQ.load()) return;
  wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  ewDriver_MsgQ.store(g_async_queue_new());
}

void EwDriver_Wake(void) {
  // Writing 1 adds to the eventfd counter; with no descriptor the wake is dropped.
  if (wakeFd < 0) return;
  uint64_t one = 1;
  ssize_t n = write(wakeFd, &one, sizeof one);
  (void)n;  // a full counter is readable already
}

// The wake descriptor goes first, so p[0] is checked after poll; the set holds at most 16 entries
// from fds and the hook together.
void EwDriver_Wait(int ms, const int* fds, int count) {
  constexpr int kMax = 16;
  pollfd p[kMax];
  int n = 0;
  if (wakeFd >= 0)
    p[n++] = {wakeFd, POLLIN, 0};
  else if (ms < 0 || ms > 1)
    ms = 1;  // nothing tells of pushed messages: look again soon
  for (int i = 0; i < count && n < kMax; i++)
    if (fds[i] >= 0) p[n++] = {fds[i], POLLIN, 0};
  if (waitFdsHook) n += waitFdsHook(p + n, kMax - n);
  // Reading the eventfd resets its counter to 0, so the next wait blocks until a new write; input
  // on the other descriptors is left for the main loop to read.
  if (poll(p, (nfds_t)n, ms) > 0 && wakeFd >= 0 && (p[0].revents & POLLIN)) {
    uint64_t value;
    ssize_t got = read(wakeFd, &value, sizeof value);
    (void)got;
  }
}

void EwDriver_SetWaitFdsHook(int (*hook)(struct pollfd* fds, int max)) { waitFdsHook = hook; }

void EwDriver_AttachDevice(void) {
  // The device is taken once; with no acquire hook it stays null and the drain keeps returning
  // without popping.
  if (!DeviceObject) DeviceObject = acquireDevice ? acquireDevice() : nullptr;
  EwDriver_CreateQueue();
}

void EwDriver_Initialize(void) {
  // Steps in start-up order.
  EwDriver_AttachDevice();

  Debug_Init();

  load_setting();

  load_job();

  ToolManager_LoadRegTools();

  AtThreadStart(LOOP_SOUND, StartSound);  // sound device and start sound, thread "J"

  Usb_Init();

  Edition().results->init();  // where results are kept

  AtThreadStart(LOOP_DEFAULT, StartFtpServer);  // its user tool and server take a while

  Bef_init();

  Browser_Refresh_Drvs();

  Net_SetupThreads();  // work of threads "G", "H" and "I"
  Threads_SetStartHook(LOOP_BST, bst_thread_start);  // the tray starts with its thread "M"
  // Every start hook, including those set by AtThreadStart above, is registered before this call.
  Threads_Init();

  Gpio_Init();

  Barcode_Init();

  Disco_Init();

  // Pushed last, so in the queue's FIFO order the device sees init-done after every event queued
  // during start-up.
  EwDriver_PushMsgQ_InitDone();
}

void EwDriver_Deinitialize(void) {
  Modbus_FlushAcks();  // the results taken are acknowledged before the program ends
  // The pointer is cleared even without a release hook, so later drains do nothing.
  if (DeviceObject && releaseDevice) releaseDevice(DeviceObject);
  DeviceObject = nullptr;
}

int EwDriver_ProcessData(void) {
  EwDevice* dev = DeviceObject;
  GAsyncQueue* q = ewDriver_MsgQ.load();
  if (!dev || !q) return 0;
  // Clearing before popping means a push racing with the drain either lands in this drain or
  // writes the eventfd for the next wait.
  wakeSent.store(false);
  if (preDrainHook) preDrainHook();
  // try_pop never blocks. The loop also delivers messages pushed by the hook or during delivery,
  // and ends when the queue is empty.
  while (EwDriverMsg_t* m = static_cast<EwDriverMsg_t*>(g_async_queue_try_pop(q))) {
    Deliver(dev, m);
    g_free(m);
  }
  return 0;
}

void EwDriver_PushMsgQ_UpdateDiscoTools(void) { Push(EW_EVENT_UPDATE_DISCOTOOLS); }
void EwDriver_PushMsgQ_UpdateRegTools(int32_t tdx, int32_t state) {
  // The 32-bit pattern survives the round trip: tdx -1 travels as 0xFFFFFFFF, and Deliver's
  // int32_t cast restores -1.
  Push(EW_EVENT_UPDATE_REGTOOLS, (uint32_t)tdx, (uint32_t)state);
}
void EwDriver_PushMsgQ_UpdateCurrTdx(void) { Push(EW_EVENT_UPDATE_CURR_TDX); }
void EwDriver_PushMsgQ_RecvGraphData(int32_t tdx, void* frame) {
  Push(EW_EVENT_TRIGGER, (uint32_t)tdx, reinterpret_cast<uintptr_t>(frame));
}
void EwDriver_PushMsgQ_RecvBackupData(int32_t tdx) { Push(EW_EVENT_FASTENING, (uint32_t)tdx); }
void EwDriver_PushMsgQ_RecvFastenFrame(int32_t tdx, const uint8_t* mac, const uint8_t* frame, uint32_t len) {
  if (!frame || !len || !mac) return;
  // Layout: len frame bytes, then 6 MAC bytes. g_malloc aborts rather than returning null.
  auto* copy = static_cast<uint8_t*>(g_malloc(len + kMacLen));
  memcpy(copy, frame, len);
  memcpy(copy + len, mac, kMacLen);
  Push(EW_EVENT_FASTENING, (uint32_t)tdx, reinterpret_cast<uintptr_t>(copy), len);
}
void EwDriver_PushMsgQ_AckAgain(int32_t tdx, uint32_t result, uint32_t evGen) {
  // b stays 0 and result is non-zero, so Deliver picks AcknowledgeAgain; evGen travels in d.
  Push(EW_EVENT_FASTENING, (uint32_t)tdx, 0, result, evGen);
}
void EwDriver_PushMsgQ_RecvInput(int32_t input, int32_t level) {
  Push(EW_EVENT_INPUT, (uint32_t)input, (uint32_t)level);
}
void EwDriver_PushMsgQ_UpdateDrvs(void) { Push(EW_EVENT_UPDATE_DRVS); }
void EwDriver_PushMsgQ_RecvBarcode(const char* code) {
  if (!code) return;
  Push(EW_EVENT_BARCODE, reinterpret_cast<uintptr_t>(g_strdup(code)));
}
void EwDriver_PushMsgQ_PrintDebug(char* line) {
  if (!line) return;
  Push(EW_EVENT_DEBUG, reinterpret_cast<uintptr_t>(line));
}
void EwDriver_PushMsgQ_InitDone(void) { Push(EW_EVENT_INIT_DONE); }
void EwDriver_PushMsgQ_NotifyImgTooLarge(uint32_t width, uint32_t height) {
  Push(EW_EVENT_IMG_TOO_LARGE, width, height);
}
void EwDriver_PushMsgQ_WlanScan(uint8_t started) { Push(EW_EVENT_WLAN_SCAN, started); }
void EwDriver_PushMsgQ_SetDisconnFlag(int32_t tdx, uint8_t flag) { Push(EW_EVENT_DISCONN_FLAG, (uint32_t)tdx, flag); }
void EwDriver_PushMsgQ_TTY(uint8_t state, uint16_t mode) { Push(EW_EVENT_TTY, state, mode); }
void EwDriver_PushMsgQ_Processing(uint8_t state) { Push(EW_EVENT_PROCESSING, state); }
void EwDriver_PushMsgQ_BstHotplug(uint8_t attached) { Push(EW_EVENT_BST_HOTPLUG, attached); }
void EwDriver_PushMsgQ_BstEvent(uint32_t mask, uint32_t preset, uint32_t alarm, uint32_t mode) {
  Push(EW_EVENT_BST_EVENT, mask, preset, alarm, mode);
}
void EwDriver_PushMsgQ_BstCommFail(uint8_t failed) { Push(EW_EVENT_BST_COMMFAIL, failed); }
void EwDriver_PushMsgQ_UpdateDevs(void) { Push(EW_EVENT_UPDATE_DEVS); }
// The kind is not checked here; Deliver drops values past the table.
void EwDriver_PushMsgQ_Raw(uint32_t kind, uint32_t a, uint32_t b, uint32_t c, uint32_t d) { Push(kind, a, b, c, d); }
