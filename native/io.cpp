#include "native/io.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "native/common.h"
#include "native/debug.h"
#include "native/edition.h"
#include "native/ew_driver.h"
#include "native/threads.h"

const uint32_t gpio_out_no[GPIO_PORTS] = {4, 3, 2, 1, 147, 146, 149, 148, 158, 159, 160, 161, 162, 163, 164, 165};
const uint32_t gpio_in_no[GPIO_PORTS] = {106, 104, 102, 111, 107, 105, 103, 101, 205, 204, 203, 9, 8, 7, 6, 5};
std::atomic<uint8_t> in_val[GPIO_PORTS];
uint8_t out_val[GPIO_PORTS];

namespace {

constexpr uint32_t kSpareOutput = 110;

int inFd[GPIO_PORTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
GIOChannel* inChannel[GPIO_PORTS];
// Serialises the watch's and the direct reads of one input with their store
// of in_val, so in_val holds the level of the latest read.
GMutex inLock[GPIO_PORTS];

std::string GpioFile(uint32_t gpio, const char* attr) {
  char path[64];
  snprintf(path, sizeof path, "/sys/class/gpio/gpio%u/%s", gpio, attr);
  return Common_Path(path);
}

// Writes a sysfs attribute; errors are not reported (lines may be exported already).
void WriteAttr(const std::string& path, const char* text) {
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return;
  ssize_t n = write(fd, text, strlen(text));
  (void)n;
  close(fd);
}

// Reads a level from the start of a value file; text that does not parse reads 0.
int ReadLevel(int fd) {
  char buf[16] = {};
  lseek(fd, 0, SEEK_SET);
  ssize_t n = read(fd, buf, sizeof buf - 1);
  if (n <= 0) return 0;
  buf[n] = 0;
  return (int)strtol(buf, nullptr, 10);
}

gboolean gpio_event_cb(GIOChannel*, GIOCondition, gpointer data) {
  int port = GPOINTER_TO_INT(data);
  g_usleep(1000);  // let the level settle
  int level;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&inLock[port]);
    level = ReadLevel(inFd[port]);
    in_val[port] = (uint8_t)level;
  }
  EwDriver_PushMsgQ_RecvInput(port, level);
  LOG_TRACE(DBG_INPUT, "input event, port.%d = %d", port, level);
  return TRUE;
}

void WatchInput(int port) {
  GMainContext* ctx = Threads_GetContext(LOOP_GPIO);
  if (!ctx) {
    LOG_ERR("no gpio loop for input %d", port);
    return;
  }
  // sysfs raises urgent data on an edge; a pipe standing in for the value file
  // (tests) becomes readable instead.
  struct stat st;
  GIOCondition cond = (fstat(inFd[port], &st) == 0 && S_ISFIFO(st.st_mode)) ? G_IO_IN : G_IO_PRI;
  inChannel[port] = g_io_channel_unix_new(inFd[port]);
  GSource* src = g_io_create_watch(inChannel[port], cond);
  g_source_set_callback(src, (GSourceFunc)(void*)gpio_event_cb, GINT_TO_POINTER(port), nullptr);
  g_source_attach(src, ctx);
  g_source_unref(src);
}

}  // namespace

void export_gpio(uint32_t gpio) {
  char text[16];
  snprintf(text, sizeof text, "%u\n", gpio);
  WriteAttr(Common_Path("/sys/class/gpio/export"), text);
}

void set_gpio_dir(uint32_t gpio, int dir) {
  if (dir == 0)
    WriteAttr(GpioFile(gpio, "direction"), "in\n");
  else if (dir == 1)
    WriteAttr(GpioFile(gpio, "direction"), "out\n");
}

void set_gpio_edge(uint32_t gpio, int edge) {
  static const char* const kEdges[] = {"none\n", "rising\n", "falling\n", "both\n"};
  if (edge < 0 || edge > 3) return;
  WriteAttr(GpioFile(gpio, "edge"), kEdges[edge]);
}

void set_gpio_out_val(int port, int level) {
  if (port < 0 || port >= GPIO_PORTS) return;
  WriteAttr(GpioFile(gpio_out_no[port], "value"), level ? "1\n" : "0\n");
  out_val[port] = level ? 1 : 0;
  LOG_TRACE(DBG_OUTPUT, "output, port.%d = %d", port, level);
}

int get_gpio_in_val(int port) {
  if (port < 0 || port >= GPIO_PORTS) return 0;
  if (Edition().gpioSettle) g_usleep(1000);
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&inLock[port]);
  // A handle of its own: the watch on thread "K" reads the kept one.
  int fd = open(GpioFile(gpio_in_no[port], "value").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return in_val[port];
  int level = ReadLevel(fd);
  close(fd);
  in_val[port] = (uint8_t)level;
  return level;
}

void Gpio_Init(void) {
  for (int port = 0; port < GPIO_PORTS; port++) {
    export_gpio(gpio_out_no[port]);
    set_gpio_dir(gpio_out_no[port], 1);
    out_val[port] = 0;
  }
  for (int port = 0; port < GPIO_PORTS; port++) {
    uint32_t gpio = gpio_in_no[port];
    export_gpio(gpio);
    set_gpio_dir(gpio, 0);
    WriteAttr(GpioFile(gpio, "active_low"), "1\n");
    set_gpio_edge(gpio, 3);
    if (inFd[port] >= 0) continue;  // already watched
    std::string path = GpioFile(gpio, "value");
    inFd[port] = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (inFd[port] < 0) {
      LOG_BOARD_ERR("%s open fail : %s", path.c_str(), g_strerror(errno));
      continue;
    }
    in_val[port] = (uint8_t)ReadLevel(inFd[port]);
    WatchInput(port);
  }
  export_gpio(kSpareOutput);
  set_gpio_dir(kSpareOutput, 1);
}
