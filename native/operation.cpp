#include "native/operation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "native/common.h"
#include "native/debug.h"
#include "native/setting.h"

FetStore_t fet;

namespace {

// Integer field: signed decimal kept in 16 bits. Plain digits are read here,
// anything else (blanks, signs, overflow) as strtol reads it.
uint16_t IntField(const char* s) {
  const char* p = s + (*s == '-');
  int32_t v = 0;
  int digits = 0;
  while (*p >= '0' && *p <= '9' && digits < 9) v = v * 10 + (*p++ - '0'), digits++;
  if (digits > 0 && *p == '\0') return (uint16_t)(*s == '-' ? -v : v);
  return (uint16_t)(int32_t)strtol(s, nullptr, 10);
}

// Hundredths of a decimal fraction, rounded; negative values give 0. The
// writer's form ("12.34") is read here, anything else through strtod.
uint16_t TorqueField(const char* s) {
  const char* p = s;
  uint32_t whole = 0;
  int digits = 0;
  while (*p >= '0' && *p <= '9' && digits < 7) whole = whole * 10 + (uint32_t)(*p++ - '0'), digits++;
  if (digits > 0) {
    uint32_t h = whole * 100;
    if (*p == '.') {
      p++;
      if (*p >= '0' && *p <= '9') h += (uint32_t)(*p++ - '0') * 10;
      if (*p >= '0' && *p <= '9') h += (uint32_t)(*p++ - '0');
    }
    if (*p == '\0') return (uint16_t)h;
  }
  double v = strtod(s, nullptr);
  if (!(v > 0)) return 0;
  double h = std::round(v * 100.0);
  if (h >= 4294967295.0) return (uint16_t)0xFFFF;
  return (uint16_t)(uint32_t)h;
}

void AppendText(GString* out, const char* text) {
  if (!text) text = "";
  if (!strpbrk(text, ",\"\r\n")) {
    g_string_append(out, text);
    return;
  }
  bool quote = strpbrk(text, ",\"") != nullptr;
  if (quote) g_string_append_c(out, '"');
  for (const char* p = text; *p; p++) {
    if (*p == '"') g_string_append_c(out, '"');
    g_string_append_c(out, (*p == '\r' || *p == '\n') ? ' ' : *p);
  }
  if (quote) g_string_append_c(out, '"');
}

bool IsTorque(int field) { return field == 7 || field == 8 || (field >= 18 && field <= 21); }

// Cuts the next field off a CSV line in place: the field is NUL-terminated
// where it lies, its quoting undone; *cursor moves behind its comma, or to
// null after the last field.
char* NextField(char** cursor) {
  char* p = *cursor;
  char* field = p;
  if (*p == '"') {
    char* out = p++;  // the text moves left over the quotes
    while (*p) {
      if (*p == '"') {
        if (p[1] == '"') {
          *out++ = '"';
          p += 2;
          continue;
        }
        p++;
        break;
      }
      *out++ = *p++;
    }
    while (*p && *p != ',') p++;  // anything after the closing quote
    bool more = *p == ',';
    *out = '\0';
    *cursor = more ? p + 1 : nullptr;
    return field;
  }
  while (*p && *p != ',') p++;
  *cursor = *p == ',' ? p + 1 : nullptr;
  *p = '\0';
  return field;
}

// Fills a zeroed item from one line, which it cuts in place.
void ParseRow(char* line, FetItem_t* item) {
  char* cursor = line;
  int k = 0;
  bool basicWithComma = false;  // 18 fields and a comma at the end: the earlier edition's row
  for (; cursor && k < 22; k++) {
    const char* f = NextField(&cursor);
    if (k == 18 && !*f && !cursor) basicWithComma = true;
    switch (k) {
      case 0: g_strlcpy(item->time, f, sizeof item->time); break;
      case 1: g_strlcpy(item->job_name, f, sizeof item->job_name); break;
      case 2: g_strlcpy(item->step_name, f, sizeof item->step_name); break;
      case 3: g_strlcpy(item->barcode, f, sizeof item->barcode); break;
      case 4: g_strlcpy(item->tool_name, f, sizeof item->tool_name); break;
      default: item->values[k - 5] = IsTorque(k) ? TorqueField(f) : IntField(f); break;
    }
  }
  item->kind = k > 18 && !basicWithComma ? 4 : 0;
}

// Lines of the file that hold text (not only carriage returns): an upper
// bound of its rows.
size_t CountTextLines(FILE* f) {
  char buf[65536];
  size_t lines = 0, n;
  bool text = false;  // the current line holds text
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
    const char* end = buf + n;
    for (const char* p = buf; p < end;) {
      const char* nl = static_cast<const char*>(memchr(p, '\n', (size_t)(end - p)));
      const char* stop = nl ? nl : end;
      for (const char* q = p; !text && q < stop; q++) text = *q != '\r';
      if (!nl) break;
      lines += text;
      text = false;
      p = nl + 1;
    }
  }
  return lines + text;
}

// Reads a file line by line through a fixed buffer, whatever the lengths of
// its lines. Of each line it keeps the first 999 characters after its last
// NUL byte, whether it held any, and whether a line feed ended it.
class LineReader {
 public:
  explicit LineReader(FILE* f) : f_(f) {}
  // The next line in line (without its line feed); false at the end.
  bool Next() {
    len = 0;
    nul = false;
    ended = false;
    bool any = false;
    for (;;) {
      if (pos_ == end_) {
        end_ = fread(buf_, 1, sizeof buf_, f_);
        pos_ = 0;
        if (end_ == 0) break;
      }
      any = true;
      const char* p = buf_ + pos_;
      const char* nl = static_cast<const char*>(memchr(p, '\n', end_ - pos_));
      size_t upto = nl ? (size_t)(nl - p) : end_ - pos_;
      if (const char* z = static_cast<const char*>(memchr(p, '\0', upto))) {
        nul = true;
        len = 0;  // what came before is lost
        pos_ += (size_t)(z - p) + 1;
        continue;
      }
      size_t take = std::min(upto, sizeof line - 1 - len);
      memcpy(line + len, p, take);
      len += take;
      pos_ += upto;
      if (nl) {
        pos_++;
        ended = true;
        break;
      }
    }
    line[len] = '\0';
    return any;
  }
  char line[1000];
  size_t len = 0;
  bool nul = false;
  bool ended = false;

 private:
  FILE* f_;
  char buf_[65536];
  size_t pos_ = 0, end_ = 0;
};

// Every row the writer writes begins with its time, "2024-01-02 03:04:05".
bool BeginsWithTime(const char* s) {
  static const char form[] = "dddd-dd-dd dd:dd:dd";
  for (int i = 0; form[i]; i++)
    if (form[i] == 'd' ? !(s[i] >= '0' && s[i] <= '9') : s[i] != form[i]) return false;
  return true;
}

// The rows of a day's log, each a line cut in place: the header, empty
// lines and lines damaged by NUL bytes left out (a row written whole after
// the NULs still counts). In the program's own files every row ends with a
// line feed: a last line without one is a write that did not finish, left
// out too.
class RowReader {
 public:
  RowReader(FILE* f, bool own) : reader_(std::make_unique<LineReader>(f)), own_(own) {}
  char* Next() {
    char* line = reader_->line;
    while (reader_->Next()) {
      size_t len = reader_->len;
      while (len > 0 && line[len - 1] == '\r') line[--len] = 0;
      if (own_ && !reader_->ended) {
        if (reader_->nul)
          damaged++;
        else if (len > 0 && !header_)
          cut = true;
        continue;
      }
      if (reader_->nul) {
        damaged++;
        if (!BeginsWithTime(line)) len = 0;
      } else if (header_) {
        header_ = false;
        continue;
      }
      header_ = false;
      if (len > 0) return line;  // an empty line is no result
    }
    return nullptr;
  }
  uint32_t damaged = 0;  // lines with NUL bytes
  bool cut = false;      // an unfinished last line left out

 private:
  std::unique_ptr<LineReader> reader_;
  bool own_;
  bool header_ = true;
};

// An item as its row reads back: extended ones of kind 4; the others of
// kind 0, without the values their rows leave out.
void AsReadBack(FetItem_t* item) {
  if (fet_item_is_extended(*item)) {
    item->kind = 4;
    return;
  }
  item->kind = 0;
  memset(reinterpret_cast<char*>(item) + offsetof(FetItem_t, values) + FET_SEATING * sizeof(uint16_t), 0,
         (FET_VALUE_COUNT - FET_SEATING) * sizeof(uint16_t));
}

// Reads the newest LOG_DAY_ROWS rows of path, numbered from base + 1 by their
// place in the file. While they are items of same (as they read back), they
// are shown from same; from the first that is not, from a list of their own.
// ownFile: one of the program's own day files, whose rows all end with a line feed.
DayLog_t ReadDay(const char* path, uint32_t base, const std::shared_ptr<const FetList>& same, bool ownFile) {
  DayLog_t day;
  auto own = std::make_shared<FetList>();
  day.list = own;
  if (!path) return day;
  FILE* f = Common_FopenRegular(path, "r");
  if (!f) return day;
  // The rows before skip are left out unparsed; counted exactly only when
  // the lines say there may be more than are kept.
  uint64_t skip = 0;
  if (CountTextLines(f) > LOG_DAY_ROWS) {
    rewind(f);
    RowReader counter(f, ownFile);
    uint64_t n = 0;
    while (counter.Next()) n++;
    if (n > LOG_DAY_ROWS) skip = n - LOG_DAY_ROWS;
  }
  rewind(f);
  RowReader reader(f, ownFile);
  bool shared = same != nullptr;
  size_t from = 0, kept = 0;  // while shared, the rows kept are same's items [from, from + kept)
  uint64_t rows = 0;          // read, kept or not
  FetItem_t item, theirs;
  while (char* line = reader.Next()) {
    uint64_t r = rows++;
    if (r < skip) continue;
    memset(&item, 0, sizeof item);
    ParseRow(line, &item);
    item.number = (uint32_t)(base + r + 1);
    if (shared) {
      if (kept == 0) {
        shared = same->Get(0, &theirs) && theirs.number <= item.number;
        from = shared ? item.number - theirs.number : 0;
      }
      if (shared && same->Get(from + kept, &theirs)) {
        AsReadBack(&theirs);
        if (memcmp(&theirs, &item, sizeof item) == 0) {
          if (++kept > LOG_DAY_ROWS) from++, kept--;  // the file grew since it was counted
          continue;
        }
      }
      shared = false;
      for (size_t i = 0; i < kept && same->Get(from + i, &theirs); i++) {
        AsReadBack(&theirs);
        own->Append(theirs);
      }
    }
    own->Append(item);
    if (own->Size() > LOG_DAY_ROWS) own->DropOldest(1);
  }
  fclose(f);
  if (shared) {
    day.list = same;
    day.first = from;
    day.count = kept;
  } else {
    day.count = own->Size();
  }
  if (rows > day.count) {
    LOG_ERR("%s : %" G_GUINT64_FORMAT " rows, more than the %zu kept; the oldest %" G_GUINT64_FORMAT " are left out",
            path, rows, day.count, rows - day.count);
    day.leftOut = (uint32_t)std::min<uint64_t>(rows - day.count, UINT32_MAX);
  }
  if (reader.damaged)
    LOG_ERR("%s : NUL bytes in %u line(s); the rows they damaged are skipped", path, reader.damaged);
  if (reader.cut) LOG_ERR("%s : the last line has no line feed, a row whose write did not finish; left out", path);
  return day;
}

// A day's file as the writer names it: "<log dir>/YYYY/MM/DD/YYYYMMDD.csv",
// in either log location.
bool IsOwnDayLog(const char* path) {
  const char* name = strrchr(path, '/');
  name = name ? name + 1 : path;
  int y, m, d;
  char tail[8] = "";
  if (strlen(name) != 12 || sscanf(name, "%4d%2d%2d%7s", &y, &m, &d, tail) != 4 || strcmp(tail, ".csv") != 0)
    return false;
  for (int i = 0; i < 8; i++)
    if (name[i] < '0' || name[i] > '9') return false;
  g_autofree char* dir = g_path_get_dirname(path);
  g_autofree char* real = realpath(dir, nullptr);
  if (!real) return false;
  for (uint32_t where : {0u, 1u}) {
    g_autofree char* logDir = realpath(log_day_dir(where, y, m, d).c_str(), nullptr);
    if (logDir && strcmp(logDir, real) == 0) return true;
  }
  return false;
}

}  // namespace

bool DayLog_t::Get(size_t i, FetItem_t* out) const {
  if (!list || i >= count || !list->Get(first + i, out)) return false;
  AsReadBack(out);
  return true;
}

DayLog_t read_day_log(const char* path, const std::shared_ptr<const FetList>& same) {
  return ReadDay(path, 0, same, path && IsOwnDayLog(path));
}

std::vector<std::string> csv_split_line
(const char* line) {
  std::vector<std::string> fields;
  std::string copy(line ? line : "");
  char* cursor = copy.data();
  while (cursor) fields.emplace_back(NextField(&cursor));
  return fields;
}

void fet_format_row(GString* out, const char* time, const char* job, const char* step, const char* barcode,
                    const char* tool, const uint16_t v[FET_VALUE_COUNT], bool extended, bool trailingComma) {
  AppendText(out, time);
  g_string_append_c(out, ',');
  AppendText(out, job);
  g_string_append_c(out, ',');
  AppendText(out, step);
  g_string_append_c(out, ',');
  AppendText(out, barcode);
  g_string_append_c(out, ',');
  AppendText(out, tool);
  g_string_append_printf(out, ",%d,%d,%.02f,%.02f,%d,%d,%d,%d,%d,%d,%d,%d,%d", v[FET_FTIME], v[FET_PRESET],
                         v[FET_TTORQUE] / 100.0, v[FET_CTORQUE] / 100.0, v[FET_SPEED], v[FET_A1], v[FET_A2],
                         v[FET_A3], v[FET_SCREW_NO], v[FET_ERROR], v[FET_DIRECTION], v[FET_STATUS], v[FET_SNUG]);
  if (extended)
    g_string_append_printf(out, ",%.02f,%.02f,%.02f,%.02f", v[FET_SEATING] / 100.0, v[FET_CLAMP] / 100.0,
                           v[FET_PREVAILING] / 100.0, v[FET_COMPENSATION] / 100.0);
  if (trailingComma) g_string_append_c(out, ',');
  g_string_append_c(out, '\n');
}

void fet_time_text(const struct tm& tm, char* out, size_t size) {
  char text[64];
  snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
           tm.tm_hour, tm.tm_min, tm.tm_sec);
  g_strlcpy(out, text, size);
}

std::string log_day_dir(uint32_t path, int year, int month, int day) {
  char dir[64];
  snprintf(dir, sizeof dir, "%s/%04d/%02d/%02d", path == 1 ? LOG_MICROSD_DIR : LOG_INTERNAL_DIR, year, month, day);
  return path == 1 ? Common_Path(dir) : std::string(dir);
}

void Operation_Init(void) {
  fet.count = 0;
  g_mutex_init(&fet.mutex);
  fet.items = std::make_shared<FetList>();
  if (setting.operation.load_log_day_onboot) load_log_day();
}

void load_log_day(void) {
  time_t now = time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  char name[32];
  snprintf(name, sizeof name, "/%04d%02d%02d.csv", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  std::string path = log_day_dir(setting.log.path, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) + name;
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&fet.mutex);
  DayLog_t day = ReadDay(path.c_str(), fet.count, nullptr, true);
  fet.count += (uint32_t)(day.count + day.leftOut);
  if (!fet.items || fet.items->Size() == 0) {
    fet.items = std::const_pointer_cast<FetList>(day.list);
    return;
  }
  FetItem_t item;
  for (size_t i = 0; day.list->Get(i, &item); i++) fet.items->Append(item);
}

int get_fet_len(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&fet.mutex);
  return fet.items ? (int)fet.items->Size() : 0;
}

void clear_fet(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&fet.mutex);
  fet.count = 0;
  fet.items = std::make_shared<FetList>();
}

uint32_t fet_append(FetItem_t* item) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&fet.mutex);
  if (!fet.items) fet.items = std::make_shared<FetList>();
  item->number = ++fet.count;
  fet.items->Append(*item);
  return item->number;
}

bool fet_get_item(int i, FetItem_t* out) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&fet.mutex);
  return fet.items && i >= 0 && fet.items->Get((size_t)i, out);
}

bool fet_get_newest_item(int64_t back, FetItem_t* out) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&fet.mutex);
  if (!fet.items || back < 0) return false;
  int64_t i = (int64_t)fet.items->Size() - 1 - back;
  return i >= 0 && fet.items->Get((size_t)i, out);
}

std::shared_ptr<const FetList> fet_list(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&fet.mutex);
  return fet.items;
}

bool tool_is_extended(uint8_t modelType, uint16_t fwVersion) {
  return ToolModel_ExtendedFrame(ToolModel_Get(modelType), fwVersion);
}

int fasten_frame_decode(const uint8_t* frame, size_t len, bool extended, FastenResult_t* out, size_t barcodeMax) {
  memset(out, 0, sizeof *out);
  size_t min = extended ? FASTEN_FRAME_EXTENDED : FASTEN_FRAME_BASIC;
  if (!frame || len < min) return -1;
  int regs = extended ? 18 : 14;
  for (int i = 0; i < regs; i++) out->r[i] = (uint16_t)((frame[9 + 2 * i] << 8) | frame[10 + 2 * i]);
  size_t n = 0;
  size_t most = std::min(barcodeMax, sizeof out->barcode - 1);
  for (size_t i = min; i < len && frame[i] && n < most; i++) out->barcode[n++] = (char)frame[i];
  return 0;
}
