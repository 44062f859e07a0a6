// History store of fastening results (`fet`), reading the daily CSV log back,
// the log viewer's day, the CSV row format and the result frame decoder.
#pragma once

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ctime>
#include <string>
#include <vector>

#include "native/fet_list.h"
#include "native/model.h"

struct RegTool_t;  // native/tools.h

#define LOG_INTERNAL_DIR "./files/log"
#define LOG_MICROSD_DIR "/media/mmcblk1p1"
// The names of the 18 columns every row has, and the header of a log of rows
// with the four extended values too.
#define LOG_CSV_COLUMNS_BASIC                                                                                 \
  "Time, Job, Step, Barcode, Tool, Fastening time (ms), Preset, Target torque, Converted torque, Speed, A1, " \
  "A2, A3, Screw no, Error, Direction, Status, Snug"
#define LOG_CSV_HEADER \
  LOG_CSV_COLUMNS_BASIC ", Seating torque, Clamp torque, Prevailing torque, Compensation torque\n"

// The 17 logged values, in column order.
enum FetValue {
  FET_FTIME = 0,
  FET_PRESET,
  FET_TTORQUE,
  FET_CTORQUE,
  FET_SPEED,
  FET_A1,
  FET_A2,
  FET_A3,
  FET_SCREW_NO,
  FET_ERROR,
  FET_DIRECTION,
  FET_STATUS,
  FET_SNUG,
  FET_SEATING,
  FET_CLAMP,
  FET_PREVAILING,
  FET_COMPENSATION,
  FET_VALUE_COUNT = 17,
};

#pragma pack(push, 1)
struct FetItem_t {
  uint8_t kind;  // written: model type, 6 extended; read back: 4 extended, else 0
  uint32_t number;
  char time[20];
  char job_name[129];
  char step_name[129];
  char barcode[33];
  char tool_name[33];
  uint16_t values[FET_VALUE_COUNT];  // torques in hundredths
};
#pragma pack(pop)
static_assert(sizeof(FetItem_t) == 383);

struct FetStore_t {
  uint32_t count;  // running number of the last item added
  GMutex mutex;    // count, and the adding of items
  std::shared_ptr<FetList> items;  // in the order added
};

extern FetStore_t fet;

// count := 0, empty store; then today's log when "load log day onboot" is on.
void Operation_Init(void);
void load_log_day(void);
// A day's log read back keeps at most this many rows, its newest (a record of
// 60 bytes each and their texts, a text met lately kept once: about 6 MB for
// 100,000 rows of a few tools and jobs; at most some 410 bytes a row, 78 MiB,
// when every row's texts are new and as long as their fields): more than
// eight tools log on their busiest day.
#define LOG_DAY_ROWS 200000u

// A day's log as read back: its rows are the items [first, first + count) of
// list, oldest first, each numbered by its place in the file; leftOut of the
// oldest rows were left out (past LOG_DAY_ROWS).
struct DayLog_t {
  std::shared_ptr<const FetList> list;
  size_t first = 0, count = 0;
  uint32_t leftOut = 0;
  // Row i (0 oldest) as the file reads back (kind 4 extended, else 0);
  // false when there is none.
  bool Get(size_t i, FetItem_t* out) const;
};
// Reads the rows of a CSV day log. Rows damaged by NUL bytes are skipped;
// past LOG_DAY_ROWS the oldest are left out; in the program's own day files
// a last line without its line feed (a write cut short) is left out. Each is
// logged, once. When
// the rows kept are items of same, as they read back (the history holding
// this file's rows), the log shows those items rather than a copy of them.
DayLog_t read_day_log(const char* path, const std::shared_ptr<const FetList>& same = nullptr);
int get_fet_len(void);
void clear_fet(void);
// Appends an item with the next running number; returns that number.
uint32_t fet_append(FetItem_t* item);
// Copies item i (0 oldest) under the mutex; false when there is none.
bool fet_get_item(int i, FetItem_t* out);
// Copies the item back places before the newest; false when there is none.
bool fet_get_newest_item(int64_t back, FetItem_t* out);
// The history's items (a list of its own after each clear).
std::shared_ptr<const FetList> fet_list(void);
// The day the log viewer shows (log_viewer.cpp, the current edition's).
extern DayLog_t g_viewer_log;
// Reads path for the viewer; it shares the history's items while they are
// the file's rows.
const DayLog_t& open_log_for_viewer(const char* path);
void close_log_for_viewer(void);

// Where fastening results are kept (Edition().results), and how many: made
// ready at start-up; given each result a tool sends for the first time
// (received: thread "D", regTools held, the frame packed in the tool's
// receive buffer) or each logged result after its CSV row (keep: GUI thread,
// returns its running number); null where the edition keeps none that way.
struct ResultSink_t {
  void (*init)(void);
  void (*received)(int tdx, const RegTool_t* tool);
  uint32_t (*keep)(FetItem_t* item);
  int (*count)(void);
  void (*clear)(void);  // empties the store; numbering starts again at 1
};

// The daily CSV log's header (written to a new file) and whether each row
// ends with a comma before its line feed (Edition().logFormat).
struct FetLogFormat_t {
  const char* header;
  bool trailingComma;
};

// Rows with the four extended values: the item kinds 4 and 6.
inline bool fet_item_is_extended(const FetItem_t& item) { return item.kind == 4 || item.kind == 6; }

// The time of a row or an item, "2024-01-02 03:04:05" (out: at least 20 bytes).
void fet_time_text(const struct tm& tm, char* out, size_t size);

// Folder of a day's log: "./files/log/%04d/%02d/%02d", or the micro SD's
// (through the test root) when path is 1.
std::string log_day_dir(uint32_t path, int year, int month, int day);

// One CSV row: time, job, step, barcode and tool, then the first 13 values
// (18 fields) or all 17 (22 fields), a comma with trailingComma, and a line
// feed. Torques as "12.34". Text fields holding a comma or a double quote are
// quoted ("" inside); line breaks in them become blanks.
void fet_format_row(GString* out, const char* time, const char* job, const char* step, const char* barcode,
                    const char* tool, const uint16_t values[FET_VALUE_COUNT], bool extended,
                    bool trailingComma = false);
// Splits a CSV line (without its line feed) into fields, undoing the quoting.
std::vector<std::string> csv_split_line(const char* line);

// Tools that send the four extended values, by their model's frame rule.
bool tool_is_extended(uint8_t modelType, uint16_t fwVersion);

// A fastening result frame as it lies in the tool's receive buffer.
struct FastenResult_t {
  uint16_t r[18];    // result registers R0..R17 in host order (R14..R17 0 when basic)
  char barcode[64];  // text packed behind the values, empty when none
};
// Decodes len bytes of a frame, its barcode cut to barcodeMax characters. -1
// when it is shorter than its kind's minimum.
int fasten_frame_decode(const uint8_t* frame, size_t len, bool extended, FastenResult_t* out,
                        size_t barcodeMax = sizeof(FastenResult_t::barcode) - 1);
