/*
 * Keeps eleven per-area trace switches, all zero after Debug_Init, and sends each kept log line to
 * stdout with a coloured tag and, as the same untagged text, to the GUI's message queue. A line
 * whose switch value is 0 is dropped before any formatting is done. A separate capture file,
 * opened by Debug_OpenFile_ForSave under a name built from the local time, takes plain lines until
 * Debug_CloseFile_ForSave. Opening it again closes the earlier file first. Hex dumps go to stdout
 * only.
 */
#include "native/debug.h"

#include <glib.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <string>

#include "native/ew_driver.h"

namespace {
uint32_t flag[DBG_FLAG_COUNT];
FILE* captureFile = nullptr;
std::atomic<bool> boardAbsent{false};
}  // namespace

void Debug_SetBoardAbsent(bool absent) {
  const char* verbose = getenv("QTD_VERBOSE");
  // Board errors stay hidden only when the board is absent and QTD_VERBOSE is unset, empty or
  // starts with '0'; for example "1" or "yes" keeps them shown.
  boardAbsent = absent && !(verbose && *verbose && *verbose != '0');
}

bool Debug_BoardAbsent(void) { return boardAbsent; }

void Debug_Init(void) {
  for (auto& f : flag) f = 0;
}

uint32_t* Debug_GetFlag(void) { return flag; }

void Debug_WriteLog(uint32_t value, const char* fmt, ...) {
  if (value == 0) return;
  va_list ap;
  va_start(ap, fmt);
  // text is not freed here: it is handed on to the GUI queue below, and only the tagged copy is
  // freed.
  char* text = g_strdup_vprintf(fmt, ap);
  va_end(ap);
  char* line = g_strdup_printf("\033[32m[VKR]\033[39m %s\n", text);
  fputs(line, stdout);
  fflush(stdout);
  g_free(line);
  EwDriver_PushMsgQ_PrintDebug(text);  // the GUI frees it
}

int Debug_OpenFile_ForSave(void) {
  time_t now = time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  char name[64];
  // The name carries the local time to the second and goes under ./files, which must already exist
  // or fopen fails and -1 is returned.
  snprintf(name, sizeof name, "./files/dlog_%04d%02d%02d_%02d%02d%02d.dbg", tm.tm_year + 1900, tm.tm_mon + 1,
           tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  if (captureFile) fclose(captureFile);
  captureFile = fopen(name, "w");
  if (!captureFile) {
    LOG_ERR("cannot open file %s", name);
    return -1;
  }
  return 0;
}

void Debug_WriteFile_ForSave(const char* text) {
  if (!captureFile) {
    Debug_WriteLog(1, "%s.%d : fd is null", __func__, __LINE__);
    return;
  }
  if (!text) {
    Debug_WriteLog(1, "%s.%d : log is null", __func__, __LINE__);
    return;
  }
  fputs(text, captureFile);
  fputc('\n', captureFile);
}

void Debug_CloseFile_ForSave(void) {
  if (captureFile) fclose(captureFile);
  captureFile = nullptr;
}

void Debug_HexDump(const void* bytes, int length, const char* title) {
  const unsigned char* b = static_cast<const unsigned char*>(bytes);
  std::string out;
  char tmp[16];
  char* head = g_strdup_printf("Hex Dump : %s (%d bytes) \n", title ? title : "", length);
  out += head;
  g_free(head);
  for (int row = 0; row < length; row += 16) {
    snprintf(tmp, sizeof tmp, "%04x ", row);
    out += tmp;
    // The last row may be short. With length 20, the second row has n = 4 and is padded with 12
    // blank three-character cells, so its ASCII column lines up with the rows above.
    int n = length - row < 16 ? length - row : 16;
    for (int i = 0; i < n; i++) {
      snprintf(tmp, sizeof tmp, "%02x ", b[row + i]);
      out += tmp;
    }
    for (int i = n; i < 16; i++) out += "   ";
    out += "    ";
    for (int i = 0; i < n; i++) {
      unsigned char c = b[row + i];
      // Only printable ASCII from 0x20 to 0x7E is shown as itself; every other byte shows as '.'.
      out += (c >= 0x20 && c <= 0x7E) ? (char)c : '.';
    }
    out += "\r\n";
  }
  fputs(out.c_str(), stdout);
  fflush(stdout);
}
