// Bit socket tray: a Modbus RTU device behind a USB serial adapter, polled
// every 200 ms on thread "M" the edition's way (Edition().tray); register
// writes for the GUI through a queue where thread "M" owns one.
#pragma once

#include <glib.h>

#include <cstdint>

enum BstStatus {
  BST_NONE = 0,     // no tray
  BST_ARRIVED = 1,  // to be opened by the next poll
  BST_OPEN = 2,     // open and polled
  BST_LEFT = 3,     // to be closed by the next poll
};

enum {
  BST_REG_SOCKET = 3200,  // write: socket the step needs (preset + 1, 0 none)
  BST_REG_ALARM = 3201,
  BST_REG_OPMODE = 3202,
  BST_REG_PRESET = 3203,
  BST_REG_NO_SOCKET = 3204,
  BST_VID = 0x0403,
  BST_PID = 0x6001,
  BST_POLL_MS = 200,
};

// The values read from the tray, -1 while not read.
enum BstValue {
  BST_VALUE_PRESET = 0,     // 3203; change mask bit 1
  BST_VALUE_ALARM = 1,      // 3201; bit 2
  BST_VALUE_OPMODE = 2,     // 3202; bit 4
  BST_VALUE_NO_SOCKET = 3,  // 3204; no bit
};

typedef struct _modbus modbus_t;

// What an edition does while its tray is open, on thread "M", and how the
// GUI's writes reach the tray.
struct BstPoller_t {
  void (*poll)(void);    // one poll of the open tray
  void (*opened)(void);  // the tray has just opened (null: nothing)
  void (*left)(void);    // the tray has left and was closed (null: nothing)
  // A register write asked for by the GUI thread, and what it answers; null:
  // queued for thread "M" (bst_msgq_push), answered 1.
  int32_t (*write)(uint32_t reg, uint32_t value);
};

// The current edition's: the four registers in one read; the third failed poll
// in a row reports the communication failure and forgets the values.
extern const BstPoller_t bst_poller_block;

// For a poller: takes the tray lock and returns the RTU context (null
// without a tray); bst_unlock releases the lock.
modbus_t* bst_lock(void);
void bst_unlock(void);
// Takes the tray lock only when it is free: true with *context set (null
// without a tray); bst_unlock releases it.
bool bst_trylock(modbus_t** context);
// Stores a value read from the tray; a change is traced and sets the value's
// bit in *mask.
void bst_take_value(int which, int32_t value, uint32_t* mask);
// Pushes the tray event for a non-zero change mask with the stored values.
void bst_push_changes(uint32_t mask);

// A queued register write.
struct BstMsg_t {
  uint32_t reg;
  uint32_t value;
};

// Thread "M" start: state, lock, queue consumer; status 1 when the adapter is on the bus.
int bst_init(void);
// Start hook of thread "M": bst_init and the 200 ms poll.
void bst_thread_start(GMainContext* context);
// USB hotplug: arrival (waits 100 ms) and removal of the adapter.
void bst_arrive_proc(void);
void bst_left_proc(void);
// The 200 ms poll; always asks to be called again.
gboolean bst_main(gpointer data);
int bst_open(void);
// Reads registers 3201..3204 into alarm, opmode, preset, no_socket; 0 or -1.
int bst_read(uint16_t* alarm, uint16_t* opmode, uint16_t* preset, uint16_t* noSocket);
// Writes one register; libmodbus's result, -1 without a link.
int bst_write(int reg, int value);
// Queues a write for thread "M"; without a queue there (the earlier edition)
// writes at once in the caller's thread.
void bst_msgq_push(uint32_t reg, uint32_t value);
// Consumer of the queue on thread "M": writes the request and frees it.
void bst_msgq_proc(gpointer record);

int get_bst_status(void);
int32_t get_bst_preset(void);
int32_t get_bst_alarm(void);
int32_t get_bst_opmode(void);
int32_t get_bst_no_socket(void);
void set_bst_status(int status);
void set_bst_alarm(int32_t value);
