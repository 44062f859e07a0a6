// Device class: fastening results, the CSV fastening log and where the
// edition keeps results.
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "gui/application/device.hpp"
#include "gui/application/device_files.hpp"
#include "kit/core/string.hpp"
#include "native/common.h"
#include "native/edition.h"
#include "native/job.h"
#include "native/model.h"
#include "native/operation.h"
#include "native/setting.h"
#include "native/tools.h"

namespace Application {

namespace {

constexpr size_t kRecvBufSize = 1026;
// Longer than any header line either edition writes.
constexpr off_t kHeaderMax = 1024;

// Appends bytes to an open file; false when not all could be written.
bool WriteAll(int fd, const char* p, size_t len) {
  while (len > 0) {
    ssize_t n = write(fd, p, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    len -= (size_t)n;
  }
  return true;
}

void ToValues(const Unit::FastenEventData& r, uint16_t v[FET_VALUE_COUNT]) {
  v[FET_FTIME] = r.Ftime;
  v[FET_PRESET] = r.Preset;
  v[FET_TTORQUE] = r.Ttorque;
  v[FET_CTORQUE] = r.Ctorque;
  v[FET_SPEED] = r.Speed;
  v[FET_A1] = r.A1;
  v[FET_A2] = r.A2;
  v[FET_A3] = r.A3;
  v[FET_SCREW_NO] = r.ScrewNo;
  v[FET_ERROR] = r.Error;
  v[FET_DIRECTION] = r.Direction;
  v[FET_STATUS] = r.ResultStatus;
  v[FET_SNUG] = r.Snug;
  v[FET_SEATING] = r.Seating;
  v[FET_CLAMP] = r.Clamp;
  v[FET_PREVAILING] = r.Prevailing;
  v[FET_COMPENSATION] = r.Compensation;
}

enum class Header { Whole, Missing, Cut };

// Whether a day's file begins with a whole line: missing, or a first line
// cut short (empty, or no line feed in it) as a kill or a full disk left it.
// Such a line was never a row reported written. A link is not followed.
Header NeedsHeader(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Header::Missing : Header::Whole;
  if (!S_ISREG(st.st_mode) || st.st_size > kHeaderMax) return Header::Whole;
  if (st.st_size == 0) return Header::Cut;
  int fd = Common_OpenRegular(path);
  if (fd < 0) return Header::Whole;
  char text[kHeaderMax];
  ssize_t n = pread(fd, text, sizeof text, 0);
  close(fd);
  return n >= 0 && !memchr(text, '\n', (size_t)n) ? Header::Cut : Header::Whole;
}

// The offset just past the last line feed of the first size bytes of a file;
// -1 when there is none or it cannot be read.
off_t AfterLastLineFeed(int fd, off_t size) {
  char buf[4096];
  for (off_t end = size; end > 0;) {
    off_t from = end > (off_t)sizeof buf ? end - (off_t)sizeof buf : 0;
    ssize_t n = pread(fd, buf, (size_t)(end - from), from);
    if (n != end - from) return -1;
    if (const void* nl = memrchr(buf, '\n', (size_t)n)) return from + (static_cast<const char*>(nl) - buf) + 1;
    end = from;
  }
  return -1;
}

// Makes the day's folder and any folder above it that is missing; each new
// folder's entry is synced into its parent, so that a row synced into a file
// there is found after a power cut.
bool MakeDayDir(const std::string& dir) {
  if (g_file_test(dir.c_str(), G_FILE_TEST_IS_DIR)) return true;
  for (size_t at = dir.find('/', 1);; at = dir.find('/', at + 1)) {
    std::string part = dir.substr(0, at);
    if (!g_file_test(part.c_str(), G_FILE_TEST_IS_DIR)) {
      if (mkdir(part.c_str(), 0777) != 0 && !(errno == EEXIST && g_file_test(part.c_str(), G_FILE_TEST_IS_DIR)))
        return false;
      if (DeviceFiles::SyncFolder(DeviceFiles::Folder(part)) != 0) return false;
    }
    if (at == std::string::npos) return true;
  }
}

}  // namespace

Core::Ref<Unit::FastenEventData> DeviceClass::GetFastenEventData(int32_t tdx) {
  auto c = Core::New<Unit::FastenEventData>();
  uint8_t buf[kRecvBufSize];
  uint8_t type = 0;
  uint16_t fw = 0;
  const uint8_t* frame = buf;
  int len;
  if (tdx >= 0 && tdx < kEventTools && hasEventFrame_[(size_t)tdx]) {
    const auto& f = eventFrame_[(size_t)tdx];
    len = nativeTools.recvFrame(tdx, nullptr, 0, &type, &fw) < 0 ? -1 : (int)f.size();
    frame = f.data();
  } else {
    len = nativeTools.recvFrame(tdx, buf, sizeof buf, &type, &fw);
  }
  FastenResult_t r;
  const ToolModel_t* model = ToolModel_Get(type);
  size_t barcodeMax = model->barcodeForm == TOOL_BARCODE_REGISTERS ? sizeof r.barcode - 1 : TOOL_BARCODE_MAX;
  if (len < 0 || fasten_frame_decode(frame, (size_t)len, ToolModel_ExtendedFrame(model, fw), &r, barcodeMax) != 0)
    return c;
  c->Word0 = r.r[0];
  c->Ftime = r.r[1];
  c->Preset = r.r[2];
  c->Ttorque = r.r[3];
  c->Ctorque = r.r[4];
  c->Speed = r.r[5];
  c->A1 = r.r[6];
  c->A2 = r.r[7];
  c->A3 = r.r[8];
  c->ScrewNo = r.r[9];
  c->Error = r.r[10];
  c->Direction = r.r[11];
  c->ResultStatus = r.r[12];
  c->Snug = r.r[13];
  c->Seating = r.r[14];
  c->Clamp = r.r[15];
  c->Prevailing = r.r[16];
  c->Compensation = r.r[17];
  c->Barcode = Core::FromNative(r.barcode);
  return c;
}

int32_t DeviceClass::WriteEventLog(int32_t jdx, int32_t sdx, int32_t tdx,
                                   const Core::Ref<Unit::FastenEventData>& result, int32_t barcodeMode) {
  uint8_t type = 0;
  uint16_t fw = 0;
  nativeTools.recvFrame(tdx, nullptr, 0, &type, &fw);
  bool extended = tool_is_extended(type, fw);
  time_t now = time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  char timeText[20];
  fet_time_text(tm, timeText, sizeof timeText);

  const char* jobName = (jdx != -1 && get_job_entry(jdx)) ? get_job_entry(jdx)->name : "";
  Step_t* step = sdx != -1 ? get_step(sdx) : nullptr;
  std::string stepName = step ? std::string(step->name, strnlen(step->name, sizeof step->name)) : "";
  std::string barcode;
  if (barcodeMode == 0) {
    const char* code = nativeTools.currCode();
    barcode = code ? code : "";
  } else if (result) {
    barcode = Core::ToNative(result->Barcode, 64);
  }
  const char* toolPtr = nativeTools.toolName(tdx);
  std::string toolName = toolPtr ? toolPtr : "";
  uint16_t values[FET_VALUE_COUNT] = {};
  if (result) ToValues(*result, values);

  int32_t rc = -1;
  std::string dir = log_day_dir(setting.log.path, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  if (MakeDayDir(dir)) {
    char name[32];
    snprintf(name, sizeof name, "/%04d%02d%02d.csv", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    std::string path = dir + name;
    const FetLogFormat_t& format = *Edition().logFormat;
    // The header is put in place whole before any row, so that no kill
    // leaves a day's file whose first line is a row or a cut header.
    bool created = false;
    switch (NeedsHeader(path)) {
      case Header::Whole: break;
      case Header::Missing:
        created = true;
        [[fallthrough]];
      case Header::Cut:
        // The file's entry in the day's folder reaches the disk with it.
        if (Common_WriteFileAtomic(path, format.header, strlen(format.header), 0644) != 0 ||
            DeviceFiles::SyncFolder(dir) != 0)
          path.clear();
        break;
    }
    // Read and write: the last byte is looked at. Never waits on a FIFO,
    // never writes through a link.
    int fd = path.empty() ? -1 : open(path.c_str(), O_RDWR | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
      close(fd);
      fd = -1;
    }
    if (fd >= 0) {
      off_t before = st.st_size;
      GString* row = g_string_sized_new(512);
      // Every row ends with a line feed: a last line without one (a kill or
      // power cut inside a write, a row the full disk cut that could not be
      // taken back) was never a row, and is taken back first. Only where it
      // cannot be is it ended, so that this row reads back on a line of its own.
      char last = '\n';
      if (before > 0 && pread(fd, &last, 1, before - 1) != 1) last = '\n';
      if (last != '\n') {
        off_t whole = AfterLastLineFeed(fd, before);
        if (whole > 0 && ftruncate(fd, whole) == 0)
          before = whole;
        else
          g_string_append_c(row, '\n');
      }
      fet_format_row(row, timeText, jobName, stepName.c_str(), barcode.c_str(), toolName.c_str(), values, extended,
                     format.trailingComma);
      bool ok = WriteAll(fd, row->str, row->len);
      g_string_free(row, TRUE);
      if (!ok) {
        // A full disk: take back the part of this row that got written, so
        // the next row starts on a line of its own.
        if (created) {
          g_unlink(path.c_str());
        } else if (ftruncate(fd, before) != 0) {
        }
      } else if (fdatasync(fd) != 0) {
        // The tool lets the result go once it is acknowledged: until the row
        // is on the disk it is not written. The whole row stays in the file.
        ok = false;
      }
      if (close(fd) != 0) ok = false;
      if (ok) rc = 0;
    }
  }

  FetItem_t item;
  memset(&item, 0, sizeof item);
  item.kind = extended ? 6 : type;
  if (rc == 0) {
    g_strlcpy(item.time, timeText, sizeof item.time);
    if (jdx != -1) g_strlcpy(item.job_name, jobName, sizeof item.job_name);
    if (sdx != -1) g_strlcpy(item.step_name, stepName.c_str(), sizeof item.step_name);
    g_strlcpy(item.barcode, barcode.c_str(), sizeof item.barcode);
    g_strlcpy(item.tool_name, toolName.c_str(), sizeof item.tool_name);
  }
  memcpy(item.values, values, sizeof item.values);
  if (Edition().results->keep) Edition().results->keep(&item);
  return rc;
}

int32_t DeviceClass::GetFetLen() { return Edition().results->count(); }

bool DeviceClass::GetFetItemFromTop(int32_t i, int32_t held, FetItem_t& out) {
  if (i < 0 || held < 0) return false;
  return fet_get_newest_item((int64_t)i + held, &out);
}
void DeviceClass::ClearFet() { Edition().results->clear(); }

}  // namespace Application
