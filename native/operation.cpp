#include "native/operation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "native/common.h"
#include "native/debug.h"
#include "native/setting.h"

FetStore_t fet;
GArray* g_array_for_viewer = nullptr;

namespace {

GArray* NewItems() { return g_array_new(FALSE, TRUE, sizeof(FetItem_t)); }

uint16_t IntField(const std::string& s) { return (uint16_t)(int32_t)strtol(s.c_str(), nullptr, 10); }

// Hundredths of a decimal fraction, rounded; negative values give 0.
uint16_t TorqueField(const std::string& s) {
  double v = strtod(s.c_str(), nullptr);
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

}  // namespace

std::vector<std::string> csv_split_line(const char* line) {
  std::vector<std::string> fields;
  std::string cur;
  const char* p = line;
  while (true) {
    cur.clear();
    if (*p == '"') {
      p++;
      while (*p) {
        if (*p == '"') {
          if (p[1] == '"') {
            cur.push_back('"');
            p += 2;
            continue;
          }
          p++;
          break;
        }
        cur.push_back(*p++);
      }
      while (*p && *p != ',') p++;  // anything after the closing quote
    } else {
      while (*p && *p != ',') cur.push_back(*p++);
    }
    fields.push_back(cur);
    if (*p != ',') break;
    p++;
  }
  return fields;
}

void fet_format_row(GString* out, const char* time, const char* job, const char* step, const char* barcode,
                    const char* tool, const uint16_t v[FET_VALUE_COUNT], bool extended) {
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
  g_string_append_c(out, '\n');
}

GArray* parse_log_file(const char* path, GArray* array) {
  if (!path || !array) return array;
  FILE* f = Common_FopenRegular(path, "r");
  if (!f) return array;
  char line[1000];
  bool header = true;
  bool rest = false;  // inside the remainder of an overlong line
  uint32_t running = 0;
  while (fgets(line, sizeof line, f)) {
    size_t len = strlen(line);
    bool whole = len > 0 && line[len - 1] == '\n';
    bool skip = rest;
    rest = !whole && !feof(f);
    if (skip) continue;
    while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r')) line[--len] = 0;
    if (header) {
      header = false;
      continue;
    }
    FetItem_t item;
    memset(&item, 0, sizeof item);
    std::vector<std::string> fields = csv_split_line(line);
    g_strlcpy(item.time, fields.size() > 0 ? fields[0].c_str() : "", sizeof item.time);
    if (fields.size() > 1) g_strlcpy(item.job_name, fields[1].c_str(), sizeof item.job_name);
    if (fields.size() > 2) g_strlcpy(item.step_name, fields[2].c_str(), sizeof item.step_name);
    if (fields.size() > 3) g_strlcpy(item.barcode, fields[3].c_str(), sizeof item.barcode);
    if (fields.size() > 4) g_strlcpy(item.tool_name, fields[4].c_str(), sizeof item.tool_name);
    for (int k = 5; k <= 21 && (size_t)k < fields.size(); k++)
      item.values[k - 5] = IsTorque(k) ? TorqueField(fields[(size_t)k]) : IntField(fields[(size_t)k]);
    item.kind = fields.size() > 18 ? 4 : 0;
    if (array == fet.items) {
      g_mutex_lock(&fet.mutex);
      item.number = ++fet.count;
      g_array_append_val(fet.items, item);
      g_mutex_unlock(&fet.mutex);
    } else {
      item.number = ++running;
      g_array_append_val(array, item);
    }
  }
  fclose(f);
  return array;
}

std::string log_day_dir(uint32_t path, int year, int month, int day) {
  char dir[64];
  snprintf(dir, sizeof dir, "%s/%04d/%02d/%02d", path == 1 ? LOG_MICROSD_DIR : LOG_INTERNAL_DIR, year, month, day);
  return path == 1 ? Common_Path(dir) : std::string(dir);
}

void Operation_Init(void) {
  fet.count = 0;
  g_mutex_init(&fet.mutex);
  if (fet.items) g_array_free(fet.items, TRUE);
  fet.items = NewItems();
  if (setting.operation.load_log_day_onboot) load_log_day();
}

void load_log_day(void) {
  time_t now = time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  char name[32];
  snprintf(name, sizeof name, "/%04d%02d%02d.csv", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  std::string path = log_day_dir(setting.log.path, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) + name;
  parse_log_file(path.c_str(), fet.items);
}

int get_fet_len(void) {
  g_mutex_lock(&fet.mutex);
  int n = fet.items ? (int)fet.items->len : 0;
  g_mutex_unlock(&fet.mutex);
  return n;
}

void clear_fet(void) {
  g_mutex_lock(&fet.mutex);
  fet.count = 0;
  if (fet.items) g_array_free(fet.items, TRUE);
  fet.items = NewItems();
  g_mutex_unlock(&fet.mutex);
}

uint32_t fet_append(FetItem_t* item) {
  g_mutex_lock(&fet.mutex);
  if (!fet.items) fet.items = NewItems();
  item->number = ++fet.count;
  g_array_append_vals(fet.items, item, 1);
  uint32_t n = item->number;
  g_mutex_unlock(&fet.mutex);
  return n;
}

bool fet_get_item(int i, FetItem_t* out) {
  g_mutex_lock(&fet.mutex);
  bool ok = fet.items && i >= 0 && (guint)i < fet.items->len;
  if (ok) *out = g_array_index(fet.items, FetItem_t, i);
  g_mutex_unlock(&fet.mutex);
  return ok;
}

GArray* open_log_for_viewer(const char* path) {
  close_log_for_viewer();
  g_array_for_viewer = NewItems();
  return parse_log_file(path, g_array_for_viewer);
}

void close_log_for_viewer(void) {
  if (g_array_for_viewer) g_array_free(g_array_for_viewer, TRUE);
  g_array_for_viewer = nullptr;
}

bool tool_is_extended(uint8_t modelType, uint16_t fwVersion) {
  return modelType == 4 || modelType == 6 || (modelType == 3 && fwVersion >= 1400);
}

int fasten_frame_decode(const uint8_t* frame, size_t len, bool extended, FastenResult_t* out) {
  memset(out, 0, sizeof *out);
  size_t min = extended ? FASTEN_FRAME_EXTENDED : FASTEN_FRAME_BASIC;
  if (!frame || len < min) return -1;
  int regs = extended ? 18 : 14;
  for (int i = 0; i < regs; i++) out->r[i] = (uint16_t)((frame[9 + 2 * i] << 8) | frame[10 + 2 * i]);
  size_t n = 0;
  for (size_t i = min; i < len && frame[i] && n < sizeof out->barcode - 1; i++) out->barcode[n++] = (char)frame[i];
  return 0;
}
