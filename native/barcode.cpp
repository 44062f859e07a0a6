/*
 * Reads a keyboard-style barcode scanner from a Linux input device and keeps barcode rule tables.
 * A GIO watch on the barcode thread's main context feeds key events to HandleEvent. HandleEvent
 * maps them to characters through a US layout table and collects them until a key that gives no
 * character. It then publishes the code as the current code and pushes it to the driver message
 * queue. There is one job list in bcds and one list per registered tool, indices 0 to 7, each
 * loaded from and saved to a text file with "~"-separated fields. WithList routes every list
 * operation and takes the tool-table lock for tool lists; readerLock guards the device state and
 * codeLock guards the current code.
 */
#include "native/barcode.h"

#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "native/common.h"
#include "native/debug.h"
#include "native/ew_driver.h"
#include "native/threads.h"
#include "native/tools.h"

namespace {

// Used only through Common_Path, and opened read-only and non-blocking.
const char* const kDevice = "/dev/input/event1";
// Barcode_Load first moves a file named "barcode" in the working folder here, if one exists.
const char* const kJobFile = "./files/barcode.lumo";
// Each line is cut to this many bytes before parsing; the rest of an overlong line is dropped, not
// read as a new rule.
const int kLineMax = 999;
// A table holds at most this many rules; its file, refused unread beyond its
// limit, holds them at their longest (some 200 bytes a line).
constexpr size_t kRulesMax = 5000;
// 5000 × 200 gives a limit of 1,000,000 bytes.
constexpr size_t kTableFileMax = kRulesMax * 200;

// US layout: characters without and with Shift, by key code; 0 ends the code.
struct KeyChars {
  char plain, shifted;
};
// Indexed by Linux key code: KEY_A (30) gives 'a' or 'A', and KEY_SPACE (57) gives ' '. KEY_ENTER
// (28) and any code of 58 or above give 0, which ends the code.
const KeyChars kKeys[58] = {
    {0, 0},     {0, 0},     {'1', '!'}, {'2', '@'},  {'3', '#'},   {'4', '$'}, {'5', '%'}, {'6', '^'},
    {'7', '&'}, {'8', '*'}, {'9', '('}, {'0', ')'},  {'-', '_'},   {'=', '+'}, {0, 0},     {0, 0},
    {'q', 'Q'}, {'w', 'W'}, {'e', 'E'}, {'r', 'R'},  {'t', 'T'},   {'y', 'Y'}, {'u', 'U'}, {'i', 'I'},
    {'o', 'O'}, {'p', 'P'}, {'[', '{'}, {']', '}'},  {0, 0},       {0, 0},     {'a', 'A'}, {'s', 'S'},
    {'d', 'D'}, {'f', 'F'}, {'g', 'G'}, {'h', 'H'},  {'j', 'J'},   {'k', 'K'}, {'l', 'L'}, {';', ':'},
    {'\'', '"'}, {'`', '~'}, {0, 0},    {'\\', '|'}, {'z', 'Z'},   {'x', 'X'}, {'c', 'C'}, {'v', 'V'},
    {'b', 'B'}, {'n', 'N'}, {'m', 'M'}, {',', '<'},  {'.', '>'},   {'/', '?'}, {0, 0},     {0, 0},
    {0, 0},     {' ', ' '},
};

// Reader state; the lock serialises the watch callback (thread "F") with
// opening and closing (GUI thread).
GMutex readerLock;
int fd = -1;
GIOChannel* channel = nullptr;
GSource* watch = nullptr;
// Number of characters held in assembling; open and close reset it, so a half-read code is
// dropped.
uint32_t count = 0;
bool shift = false;
// Room for BARCODE_CODE_MAX characters plus the terminator.
char assembling[BARCODE_CODE_MAX + 4];

// The current code, written by the reader and the fastening watch, read by the GUI.
GMutex codeLock;
// Holds "-" until the first code arrives.
char currCode[36] = "-";

GArray* bcds = nullptr;  // job barcodes, GUI thread only

// Caller holds readerLock. The watch is destroyed before its unref so its callback cannot run
// again. Returns 0 if the device is already closed, otherwise the errno from close.
int CloseLocked() {
  if (fd < 0) return 0;
  if (watch) {
    g_source_destroy(watch);
    g_source_unref(watch);
    watch = nullptr;
  }
  if (channel) {
    g_io_channel_unref(channel);
    channel = nullptr;
  }
  int r = close(fd);
  int err = errno;
  fd = -1;
  count = 0;
  return r == 0 ? 0 : err;
}

// Codes past the table give 0, which HandleEvent treats as the end of a code.
char KeyChar(unsigned code, bool shifted) {
  if (code >= sizeof kKeys / sizeof kKeys[0]) return 0;
  return shifted ? kKeys[code].shifted : kKeys[code].plain;
}

// Shift keys only set the flag, whatever the event type. Other keys count on press (1) and
// autorepeat (2), and releases are ignored. Characters past BARCODE_CODE_MAX are dropped, but the
// code still completes. A terminating key with nothing collected does nothing, so a double Enter
// yields one code.
void HandleEvent(const struct input_event& ev) {
  if (ev.code == KEY_LEFTSHIFT || ev.code == KEY_RIGHTSHIFT) {
    shift = (ev.value == 1);
    return;
  }
  if (ev.type != EV_KEY || (ev.value != 1 && ev.value != 2)) return;
  char c = KeyChar(ev.code, shift);
  if (c) {
    if (count < BARCODE_CODE_MAX) assembling[count++] = c;
    return;
  }
  if (count == 0) return;
  assembling[count] = 0;
  LOG_TRACE(DBG_BARCODE, "barcode : %s", assembling);
  Barcode_SetCurrCode(assembling);
  EwDriver_PushMsgQ_RecvBarcode(assembling);
  count = 0;
}

// A text field of a table line ends with "~" and the line with a newline, so
// neither may occur inside a stored text (only the first max characters are stored).
bool StorableText(const char* text, size_t max, const char* what) {
  // A null text passes; FillEntry rejects a null code itself and leaves a null job empty.
  if (!text) return true;
  for (size_t i = 0; i < max && text[i]; i++) {
    if (text[i] == '~' || text[i] == '\n' || text[i] == '\r') {
      LOG_ERR("%s \"%.*s\" holds '%s', which a barcode table cannot store", what, (int)max, text,
              text[i] == '~' ? "~" : "a line break");
      return false;
    }
  }
  return true;
}

// Callers check the name with ToolManager_IsSafeName before building this path.
std::string ToolFile(const char* name) { return std::string("./files/tools/") + name + "/barcode.kj"; }

// A non-numeric text gives 0; values are clamped, e.g. "3000000000" gives INT32_MAX.
int32_t ToInt(const char* s) {
  long v = strtol(s, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return (int32_t)v;
}

// A line reads code~area~from~to~job-or-preset~, and strsep cuts it in place. "ABC~1~2~3~~" gives
// code ABC, area 1, from 2, to 3, and leaves the fifth field 0. Fields after an empty one stay
// zero even if they hold text.
void ParseLine(char* line, BarcodeEntry_t* e, int preset) {
  memset(e, 0, sizeof *e);
  char* rest = line;
  for (int field = 0; field < 5 && rest; field++) {
    char* p = strsep(&rest, "~");
    if (!*p) break;  // fields are taken until the first empty one
    switch (field) {
      case 0: g_strlcpy(e->code, p, sizeof e->code); break;
      case 1: e->area = ToInt(p); break;
      case 2: e->from = ToInt(p); break;
      case 3: e->to = ToInt(p); break;
      case 4:
        if (preset) e->preset = ToInt(p);
        else g_strlcpy(e->job, p, sizeof e->job);
        break;
    }
  }
}

// Runs fn on the list's array: the job list directly, a tool's list under the
// tool-table lock. -1 for a list that does not exist.
template <class F>
int WithList(int list, F fn) {
  if (list == BARCODE_LIST_JOB) {
    if (!bcds) bcds = Barcode_NewList();
    return fn(bcds, 0);
  }
  // Tool indices must be 0 to 7 and below the registered tool count; otherwise fn is not called
  // and -1 is returned.
  if (list < 0 || list > 7) return -1;
  int r = -1;
  ToolManager_LockRegTools();
  if (RegTool_t* t = list < ToolManager_GetRegToolsLen(0) ? ToolManager_GetRegTool(list) : nullptr) {
    if (!t->barcodes) t->barcodes = Barcode_NewList();
    r = fn(t->barcodes, 1);
  }
  ToolManager_UnlockRegTools();
  return r;
}

BarcodeEntry_t& At(GArray* a, int i) { return g_array_index(a, BarcodeEntry_t, i); }

// Accepts indices from lo to len-1-hiFromEnd; len is cast to int first so an empty array gives -1
// rather than wrapping. With len 3, lo 1 accepts 1 to 2 and hiFromEnd 1 accepts 0 to 1.
bool InRange(GArray* a, int index, int lo, int hiFromEnd) {
  return index >= lo && index <= (int)a->len - 1 - hiFromEnd;
}

// An area above 1 or a negative from or to is refused. The select flag of an edited entry is kept,
// and all other fields are cleared and refilled. A null preset pointer gives noPreset: 0 when
// appending, -1 when editing.
int FillEntry(BarcodeEntry_t* e, int isPreset, const char* code, int32_t area, int32_t from, int32_t to,
              const char* job, const int32_t* preset, int32_t noPreset) {
  if (!code || area > 1 || from < 0 || to < 0) return -1;
  if (!StorableText(code, BARCODE_CODE_MAX, "barcode")) return -1;
  if (!isPreset && !StorableText(job, sizeof e->job - 1, "job name")) return -1;
  uint32_t select = e->select;
  memset(e, 0, sizeof *e);
  e->select = select;
  g_strlcpy(e->code, code, sizeof e->code);
  e->area = area;
  e->from = from;
  e->to = to;
  if (isPreset) e->preset = preset ? *preset : noPreset;
  else if (job) g_strlcpy(e->job, job, sizeof e->job);
  return 0;
}

}  // namespace

// Resets the state under each lock, then loads every table and opens the reader if the device
// exists.
int Barcode_Init(void) {
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&readerLock);
    fd = -1;
    channel = nullptr;
    watch = nullptr;
    count = 0;
  }
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&codeLock);
    g_strlcpy(currCode, "-", sizeof currCode);
  }
  Barcode_Load();
  Barcode_RefreshDev();
  return 0;
}

int Barcode_RefreshDev(void) {
  // Can be called again to reconnect a reader that went away.
  if (g_file_test(Common_Path(kDevice).c_str(), G_FILE_TEST_EXISTS)) return Barcode_OpenDev();
  return Barcode_CloseDev();
}

int Barcode_OpenDev(void) {
  std::string path = Common_Path(kDevice);
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&readerLock);
  // Any earlier open is closed first, so reopening never leaves two watches on the device.
  CloseLocked();
  GMainContext* ctx = Threads_GetContext(LOOP_BARCODE);
  if (!ctx) {
    LOG_ERR("barcode thread is not running");
    return -1;
  }
  int f;
  // Non-blocking: the open never waits and a read never holds thread "F".
  do {
    f = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  } while (f < 0 && errno == EINTR);
  if (f < 0) {
    int err = errno;
    LOG_ERR("cannot open %s : %s", path.c_str(), g_strerror(err));
    return err;
  }
  fd = f;
  count = 0;
  channel = g_io_channel_unix_new(fd);
  watch = g_io_create_watch(channel, (GIOCondition)(G_IO_IN | G_IO_HUP | G_IO_ERR));
  // The callback runs on the barcode thread and ignores its user data.
  g_source_set_callback(watch, (GSourceFunc)(void*)Barcode_RecvCB, nullptr, nullptr);
  g_source_attach(watch, ctx);
  return 0;
}

int Barcode_CloseDev(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&readerLock);
  return CloseLocked();
}

// One input_event is read per wakeup; the watch fires again while more data waits, and EAGAIN or
// EINTR are ignored.
gboolean Barcode_RecvCB(GIOChannel*, GIOCondition condition, gpointer) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&readerLock);
  GSource* self = g_main_current_source();
  // A close on another thread may have destroyed this source while this call waited for the lock.
  if (fd < 0 || (self && g_source_is_destroyed(self))) return G_SOURCE_REMOVE;
  bool gone = false;
  if (condition & G_IO_IN) {
    struct input_event ev;
    ssize_t n = read(fd, &ev, sizeof ev);
    if (n == (ssize_t)sizeof ev) HandleEvent(ev);
    else if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) gone = true;
  } else if (condition & (G_IO_HUP | G_IO_ERR)) {
    gone = true;
  }
  if (gone) {
    // An unplugged reader would wake the loop for ever; it comes back at the next refresh.
    LOG_ERR("barcode reader is gone");
    CloseLocked();
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

// Returns a per-thread copy so the caller can read it without the lock; it stays valid until the
// same thread calls again.
char* Barcode_GetCurrCode(void) {
  static thread_local char copy[sizeof currCode];
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&codeLock);
  memcpy(copy, currCode, sizeof copy);
  return copy;
}

void Barcode_SetCurrCode(const char* code) {
  // A null or overlong code is ignored and the previous code stays.
  if (!code || strlen(code) > BARCODE_CODE_MAX) return;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&codeLock);
  g_strlcpy(currCode, code, sizeof currCode);
}

// Appended elements are zero-filled.
GArray* Barcode_NewList(void) { return g_array_new(FALSE, TRUE, sizeof(BarcodeEntry_t)); }

// Entries are appended without clearing the list. A file over kTableFileMax is set aside as
// damaged. Every line, even an empty one, becomes an entry, and a last line without a newline
// still counts.
int Barcode_ReadFile(GArray* list, const char* path, int preset) {
  if (!list || !path) return -1;
  std::string data;
  if (Common_ReadRegular(path, data, kTableFileMax) != 0) {
    if (errno == EFBIG) Common_KeepDamaged(path, "far too large");
    return -1;
  }
  size_t pos = 0, rules = 0;
  while (pos < data.size()) {
    if (rules == kRulesMax) {
      Common_KeepDamaged(path, "more rules than a table holds");  // the rest is not read
      break;
    }
    size_t end = data.find('\n', pos);
    size_t next = end == std::string::npos ? data.size() : end + 1;
    std::string line = data.substr(pos, std::min(next - pos, (size_t)kLineMax));
    pos = next;
    // Cuts at the first CR or LF, so "A~0~~\r" becomes "A~0~~".
    line.resize(strcspn(line.c_str(), "\r\n"));
    BarcodeEntry_t e;
    ParseLine(&line[0], &e, preset);
    g_array_append_val(list, e);
    rules++;
  }
  return 0;
}

// Each entry is written with a trailing "~"; the select flag is not stored.
int Barcode_WriteFile(GArray* list, const char* path, int preset) {
  if (!list || !path) return -1;
  GString* out = g_string_new(nullptr);
  for (guint i = 0; i < list->len; i++) {
    const BarcodeEntry_t& e = At(list, (int)i);
    if (preset) g_string_append_printf(out, "%s~%d~%d~%d~%d~\n", e.code, e.area, e.from, e.to, e.preset);
    else g_string_append_printf(out, "%s~%d~%d~%d~%s~\n", e.code, e.area, e.from, e.to, e.job);
  }
  int r = Common_WriteFileAtomic(path, out->str, out->len, 0644);
  if (r != 0) LOG_ERR("cannot write %s : %s", path, g_strerror(errno));
  g_string_free(out, TRUE);
  return r == 0 ? 0 : -1;
}

// Every list is rebuilt empty before reading, so a tool with an unsafe name ends up with an empty
// list.
int Barcode_Load(void) {
  if (g_file_test("barcode", G_FILE_TEST_EXISTS) && rename("barcode", kJobFile) != 0)
    LOG_ERR("cannot move barcode to %s : %s", kJobFile, g_strerror(errno));
  if (bcds) g_array_free(bcds, TRUE);
  bcds = Barcode_NewList();
  Common_RemoveLeftover(kJobFile);
  Barcode_ReadFile(bcds, kJobFile, 0);
  ToolManager_LockRegTools();
  for (int tdx = 0; tdx < ToolManager_GetRegToolsLen(0); tdx++) {
    RegTool_t* t = ToolManager_GetRegTool(tdx);
    if (!t) continue;
    if (t->barcodes) g_array_free(t->barcodes, TRUE);
    t->barcodes = Barcode_NewList();
    if (!ToolManager_IsSafeName(t->name)) continue;
    Common_RemoveLeftover(ToolFile(t->name));
    Barcode_ReadFile(t->barcodes, ToolFile(t->name).c_str(), 1);
  }
  ToolManager_UnlockRegTools();
  return 0;
}

// A tool list is saved only if its name passes the safe-name check; otherwise -1 is returned.
int Barcode_Save(int list) {
  if (list == BARCODE_LIST_JOB) {
    if (!bcds) bcds = Barcode_NewList();
    return Barcode_WriteFile(bcds, kJobFile, 0);
  }
  if (list < 0 || list > 7) return -1;
  int r = -1;
  ToolManager_LockRegTools();
  if (RegTool_t* t = list < ToolManager_GetRegToolsLen(0) ? ToolManager_GetRegTool(list) : nullptr) {
    if (!ToolManager_IsSafeName(t->name)) {
      LOG_ERR("tool %d has no usable folder name", list);
    } else {
      if (!t->barcodes) t->barcodes = Barcode_NewList();
      r = Barcode_WriteFile(t->barcodes, ToolFile(t->name).c_str(), 1);
    }
  }
  ToolManager_UnlockRegTools();
  return r;
}

int Barcode_Append(int list, const char* code, int32_t area, int32_t from, int32_t to, const char* job,
                   const int32_t* preset) {
  return WithList(list, [&](GArray* a, int isPreset) {
    BarcodeEntry_t e;
    memset(&e, 0, sizeof e);
    if (FillEntry(&e, isPreset, code, area, from, to, job, preset, 0) != 0) return -1;
    g_array_append_val(a, e);
    return 0;
  });
}

int Barcode_Edit(int list, int index, const char* code, int32_t area, int32_t from, int32_t to, const char* job,
                 const int32_t* preset) {
  return WithList(list, [&](GArray* a, int isPreset) {
    if (!InRange(a, index, 0, 0)) return -1;
    BarcodeEntry_t e = At(a, index);
    if (FillEntry(&e, isPreset, code, area, from, to, job, preset, -1) != 0) return -1;
    At(a, index) = e;
    return 0;
  });
}

int Barcode_Delete(int list, int index) {
  return WithList(list, [&](GArray* a, int) {
    if (!InRange(a, index, 0, 0)) return -1;
    g_array_remove_index(a, (guint)index);
    return 0;
  });
}

// Walks backwards so that removing entry i does not shift entries not yet visited.
int Barcode_Delete_Selected(int list) {
  return WithList(list, [&](GArray* a, int) {
    for (int i = (int)a->len - 1; i >= 0; i--)
      if (At(a, i).select) g_array_remove_index(a, (guint)i);
    return 0;
  });
}

int Barcode_MoveUp(int list, int index) {
  return WithList(list, [&](GArray* a, int) {
    if (!InRange(a, index, 1, 0)) return -1;
    BarcodeEntry_t e = At(a, index);
    At(a, index) = At(a, index - 1);
    At(a, index - 1) = e;
    return 0;
  });
}

int Barcode_MoveDown(int list, int index) {
  return WithList(list, [&](GArray* a, int) {
    if (!InRange(a, index, 0, 1)) return -1;
    BarcodeEntry_t e = At(a, index);
    At(a, index) = At(a, index + 1);
    At(a, index + 1) = e;
    return 0;
  });
}

int Barcode_MoveTop(int list, int index) {
  return WithList(list, [&](GArray* a, int) {
    if (!InRange(a, index, 1, 0)) return -1;
    BarcodeEntry_t e = At(a, index);  // copied before the array changes
    g_array_remove_index(a, (guint)index);
    g_array_prepend_val(a, e);
    return 0;
  });
}

// The last entry is refused, because it is already at the bottom.
int Barcode_MoveBottom(int list, int index) {
  return WithList(list, [&](GArray* a, int) {
    if (!InRange(a, index, 0, 1)) return -1;
    BarcodeEntry_t e = At(a, index);
    g_array_remove_index(a, (guint)index);
    g_array_append_val(a, e);
    return 0;
  });
}

int Barcode_GetLen(int list) {
  // A list that does not exist counts as 0.
  int n = WithList(list, [](GArray* a, int) { return (int)a->len; });
  return n < 0 ? 0 : n;
}

int Barcode_GetEntry(int list, int index, BarcodeEntry_t* out) {
  if (!out) return -1;
  return WithList(list, [&](GArray* a, int) {
    if (!InRange(a, index, 0, 0)) return -1;
    *out = At(a, index);
    return 0;
  });
}

namespace {
// With area 0 the whole code must match. Otherwise 1-based positions from to to are compared in
// both codes. Rule "XX12" with from 3 and to 4 matches scan "AB12CD", since both hold "12" there.
// A range starting below 1, reversed, or past the end of either code never matches.
bool Matches(const BarcodeEntry_t& e, const char* code) {
  if (e.area == 0) return strcmp(e.code, code) == 0;
  size_t len = strlen(code), own = strnlen(e.code, sizeof e.code);
  if (e.from < 1 || e.to < e.from || (size_t)e.to > len || (size_t)e.to > own) return false;
  return memcmp(e.code + e.from - 1, code + e.from - 1, (size_t)(e.to - e.from + 1)) == 0;
}
}  // namespace

// The first matching entry wins, so list order (changed by the Move calls) sets priority.
int Barcode_Find(int list, const char* code) {
  if (!code) return -1;
  return WithList(list, [&](GArray* a, int) {
    for (guint i = 0; i < a->len; i++)
      if (Matches(At(a, (int)i), code)) return (int)i;
    return -1;
  });
}

// The flag lives only in memory and is what Barcode_Delete_Selected acts on.
int Barcode_SetSelect(int list, int index, uint32_t select) {
  return WithList(list, [&](GArray* a, int) {
    if (!InRange(a, index, 0, 0)) return -1;
    At(a, index).select = select;
    return 0;
  });
}
