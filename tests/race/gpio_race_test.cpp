// The digital inputs' last levels, shared by the input watch on thread "K" and
// direct reads on the GUI thread, under the thread sanitizer. This program is
// io.cpp alone, built with -fsanitize=thread, with small stand-ins for the
// modules it calls (path, log, event queue, the GPIO thread's context, the
// edition's settle rule).
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "native/common.h"
#include "native/debug.h"
#include "native/edition.h"
#include "native/ew_driver.h"
#include "native/io.h"
#include "native/threads.h"
#include "tests/support/tree.hpp"

namespace {

std::string root;
GMainContext* gpioContext = nullptr;
std::mutex eventsLock;
std::condition_variable eventsChanged;
std::vector<int> levels;  // the input events of port 3, in order

}  // namespace

std::string Common_Path(const std::string& path) { return root + path; }
uint32_t* Debug_GetFlag(void) {
  static uint32_t flags[DBG_FLAG_COUNT];
  return flags;
}
void Debug_WriteLog(uint32_t, const char*, ...) {}
bool Debug_BoardAbsent(void) { return false; }
GMainContext* Threads_GetContext(int) { return gpioContext; }
const EditionProfile& Edition(void) {
  static const EditionProfile profile{.gpioSettle = true};
  return profile;
}
void EwDriver_PushMsgQ_RecvInput(int32_t input, int32_t level) {
  std::lock_guard<std::mutex> lock(eventsLock);
  if (input == 3) levels.push_back(level);
  eventsChanged.notify_all();
}

namespace {

void Write(const std::string& path, const char* text) { g_file_set_contents(path.c_str(), text, -1, nullptr); }

TEST(GpioRace, WatchAndDirectReadsShareTheInputLevels) {
  char* dir = g_dir_make_tmp("qtdrace-XXXXXX", nullptr);
  root = dir;
  g_free(dir);
  std::string gpio = root + "/sys/class/gpio";
  g_mkdir_with_parents(gpio.c_str(), 0755);
  Write(gpio + "/export", "");
  std::vector<uint32_t> lines(gpio_out_no, gpio_out_no + GPIO_PORTS);
  lines.insert(lines.end(), gpio_in_no, gpio_in_no + GPIO_PORTS);
  lines.push_back(110);
  for (uint32_t n : lines) {
    std::string d = gpio + "/gpio" + std::to_string(n);
    g_mkdir_with_parents(d.c_str(), 0755);
    for (const char* f : {"direction", "active_low", "edge"}) Write(d + "/" + f, "");
    Write(d + "/value", "0\n");
  }
  // Input 3's kept handle is a pipe: writing to it stands in for an edge.
  std::string value = gpio + "/gpio" + std::to_string(gpio_in_no[3]) + "/value";
  g_unlink(value.c_str());
  ASSERT_EQ(0, mkfifo(value.c_str(), 0644));
  int edge = open(value.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(edge, 0);

  gpioContext = g_main_context_new();
  Gpio_Init();
  // Direct reads open the path again: from now on a plain file with a level.
  g_unlink(value.c_str());
  Write(value, "1\n");

  std::atomic<bool> stop{false};
  std::thread k([&] {
    while (!stop) g_main_context_iteration(gpioContext, TRUE);
  });
  constexpr int kEdges = 60;
  std::thread writer([&] {
    for (int i = 0; i < kEdges; i++) {
      ASSERT_EQ(2, write(edge, i % 2 ? "0\n" : "1\n", 2));
      std::unique_lock<std::mutex> lock(eventsLock);
      eventsChanged.wait_for(lock, std::chrono::seconds(5), [&] { return (int)levels.size() > i; });
    }
  });
  // The GUI thread meanwhile reads the input directly, again and again.
  int reads = 0;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(eventsLock);
      if ((int)levels.size() >= kEdges) break;
    }
    EXPECT_EQ(1, get_gpio_in_val(3));
    EXPECT_LE((int)in_val[3], 1);
    if (++reads > 20000) break;
  }
  writer.join();
  stop = true;
  g_main_context_wakeup(gpioContext);
  k.join();

  std::vector<int> want;
  for (int i = 0; i < kEdges; i++) want.push_back(i % 2 ? 0 : 1);
  EXPECT_EQ(want, levels);
  EXPECT_EQ(1, get_gpio_in_val(3));
  EXPECT_EQ(1, in_val[3]);
  close(edge);
  test::RemoveTree(root);
}

}  // namespace
