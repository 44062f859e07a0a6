// Native-to-GUI event queue: services push small messages from any thread; the
// GUI thread drains them at the start of every main-loop pass and hands each to
// the device object.
#pragma once

#include <cstdint>

#include "native/ew_device.h"

struct pollfd;

enum EwEventKind : uint32_t {
  EW_EVENT_UPDATE_DISCOTOOLS = 0,
  EW_EVENT_UPDATE_REGTOOLS = 1,
  EW_EVENT_UPDATE_CURR_TDX = 2,
  EW_EVENT_TRIGGER = 3,
  EW_EVENT_FASTENING = 4,
  EW_EVENT_INPUT = 5,
  EW_EVENT_UPDATE_DRVS = 6,
  EW_EVENT_BARCODE = 7,
  EW_EVENT_DEBUG = 8,
  EW_EVENT_INIT_DONE = 9,
  EW_EVENT_IMG_TOO_LARGE = 10,
  EW_EVENT_WLAN_SCAN = 11,
  EW_EVENT_DISCONN_FLAG = 12,
  EW_EVENT_TTY = 13,
  EW_EVENT_PROCESSING = 14,
  EW_EVENT_BST_HOTPLUG = 15,
  EW_EVENT_BST_EVENT = 16,
  EW_EVENT_BST_COMMFAIL = 17,
  EW_EVENT_UPDATE_DEVS = 18,
  EW_EVENT_KIND_COUNT = 19,
};

struct EwDriverMsg_t {
  uint32_t kind;
  uintptr_t a, b;  // pointer-sized: kinds 3, 7 and 8 carry heap pointers
  uint32_t c, d;
};

extern const char* const ew_event_name[EW_EVENT_KIND_COUNT];

// The GUI supplies the device object: acquire takes it and keeps it alive,
// release lets it go. Set before EwDriver_Initialize.
void EwDriver_SetDeviceHooks(EwDevice* (*acquire)(void), void (*release)(EwDevice*));
EwDevice* EwDriver_GetDevice(void);

// Takes the device object and creates the queue: the first two steps of
// EwDriver_Initialize (tests use it alone).
void EwDriver_AttachDevice(void);
void EwDriver_Initialize(void);
void EwDriver_Deinitialize(void);
// Drains the queue; always returns 0.
int EwDriver_ProcessData(void);
// Runs before each drain's messages, in the GUI thread (USB hotplug callbacks).
void EwDriver_SetPreDrainHook(void (*hook)(void));
// The idle main loop's wait: up to ms (-1: no limit) for a message pushed
// after the latest drain began, for an event the pre-drain hook serves, or for
// input on one of fds (those below 0 left out).
void EwDriver_Wait(int ms, const int* fds, int count);
// The descriptors the pre-drain hook serves, set by its owner: fills at most
// max, returns the count.
void EwDriver_SetWaitFdsHook(int (*hook)(struct pollfd* fds, int max));
// Ends the wait. Async-signal-safe.
void EwDriver_Wake(void);
// Creates the queue when it does not exist yet (EwDriver_Initialize does it).
void EwDriver_CreateQueue(void);

void EwDriver_PushMsgQ_UpdateDiscoTools(void);
void EwDriver_PushMsgQ_UpdateRegTools(int32_t tdx, int32_t state);
void EwDriver_PushMsgQ_UpdateCurrTdx(void);
void EwDriver_PushMsgQ_RecvGraphData(int32_t tdx, void* frame);
void EwDriver_PushMsgQ_RecvBackupData(int32_t tdx);
// A fastening event that carries a copy of the result frame (len bytes) and
// the MAC address of the tool that sent it: a tool released before the event
// is delivered moves the others' indexes, so the event finds its tool again by
// the address, and a result of a tool no longer registered goes to no one
// (unacknowledged, the tool keeps it).
void EwDriver_PushMsgQ_RecvFastenFrame(int32_t tdx, const uint8_t* mac, const uint8_t* frame, uint32_t len);
// The acknowledgement of a result that tool tdx sent again (result id, never 0).
void EwDriver_PushMsgQ_AckAgain(int32_t tdx, uint32_t result, uint32_t evGen);
void EwDriver_PushMsgQ_RecvInput(int32_t input, int32_t level);
void EwDriver_PushMsgQ_UpdateDrvs(void);
// Takes a copy of the text; a null text pushes nothing.
void EwDriver_PushMsgQ_RecvBarcode(const char* code);
// Takes ownership of the g_malloc'd text; a null text pushes nothing.
void EwDriver_PushMsgQ_PrintDebug(char* line);
void EwDriver_PushMsgQ_InitDone(void);
void EwDriver_PushMsgQ_NotifyImgTooLarge(uint32_t width, uint32_t height);
void EwDriver_PushMsgQ_WlanScan(uint8_t started);
void EwDriver_PushMsgQ_SetDisconnFlag(int32_t tdx, uint8_t flag);
void EwDriver_PushMsgQ_TTY(uint8_t state, uint16_t mode);
void EwDriver_PushMsgQ_Processing(uint8_t state);
void EwDriver_PushMsgQ_BstHotplug(uint8_t attached);
void EwDriver_PushMsgQ_BstEvent(uint32_t mask, uint32_t preset, uint32_t alarm, uint32_t mode);
void EwDriver_PushMsgQ_BstCommFail(uint8_t failed);
void EwDriver_PushMsgQ_UpdateDevs(void);
// Pushes a raw message (tests: kinds outside the table).
void EwDriver_PushMsgQ_Raw(uint32_t kind, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
