// A bit socket tray for the tray tests: the simulator behind "/dev/ttyUSB0"
// of a test root, and the poll driven by hand (bst_main) unless a test starts
// the threads (StartThreads).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "native/bst.h"
#include "native/threads.h"
#include "sim/serialsim/serialsim.hpp"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

namespace test {

class TrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseDevice(&dev);
    HoldThreadM();
    root = test::UseTestRoot(dir.path());
    ASSERT_TRUE(tray.ok());
    ASSERT_TRUE(tray.LinkAt(root + "/dev/ttyUSB0"));
    Tray(0, 1, 2, 6);
    bst_init();
  }
  // The tray is closed with the test, thread "M" held meanwhile: it polls no
  // tray that is gone.
  void TearDown() override {
    HoldThreadM();
    bst_init();
    Events();
    LetThreadMGo();
  }
  void Tray(uint16_t alarm, uint16_t opmode, uint16_t preset, uint16_t sockets) {
    tray.SetInput(3201, alarm);
    tray.SetInput(3202, opmode);
    tray.SetInput(3203, preset);
    tray.SetInput(3204, sockets);
  }
  // Events delivered since the last call, debug lines left out.
  std::vector<std::string> Events() {
    EwDriver_ProcessData();
    std::vector<std::string> out;
    for (size_t i = seen; i < dev.calls.size(); i++)
      if (dev.calls[i].rfind("debug ", 0) != 0) out.push_back(dev.calls[i]);
    seen = dev.calls.size();
    return out;
  }
  std::vector<std::string> Poll(int times = 1) {
    for (int i = 0; i < times; i++) bst_main(nullptr);
    return Events();
  }
  void Plug() {
    bst_arrive_proc();
    ASSERT_EQ(get_bst_status(), BST_ARRIVED);
  }
  // Starts the service threads, the tray's start work on thread "M"; true
  // once that work has run.
  bool StartThreads() {
    if (threadUp) {
      LetThreadMGo();
      return true;
    }
    Threads_SetStartHook(LOOP_BST, [](GMainContext* ctx) {
      bst_thread_start(ctx);
      threadUp = true;
    });
    Threads_Init();
    for (int i = 0; i < 10000 && !threadUp; i++) g_usleep(1000);
    return threadUp;
  }
  // Waits up to 10 s until the event e has been delivered.
  bool WaitForEvent(const std::string& e) {
    for (int i = 0; i < 10000; i++) {
      for (auto& x : Events()) got.push_back(x);
      for (auto& x : got)
        if (x == e) return true;
      g_usleep(1000);
    }
    return false;
  }
  test::TempDir dir;
  test::RecordingDevice dev;
  std::string root;
  serialsim::RtuSlave tray;
  size_t seen = 0;
  std::vector<std::string> got;  // events seen by WaitForEvent
  static inline std::atomic<bool> threadUp{false};

 private:
  // Thread "M", once a test started it, polls only in tests that start the
  // threads: in the others, and while a test's tray is closed, it waits in a
  // call on its loop.
  void HoldThreadM() {
    if (!threadUp || held) return;
    Threads_AddTimeout(LOOP_BST, 0, WaitOnThreadM, nullptr);
    std::unique_lock<std::mutex> lock(holdLock);
    if (!holdChanged.wait_for(lock, std::chrono::seconds(10), [] { return held.load(); }))
      ADD_FAILURE() << "thread M not held";
  }
  static void LetThreadMGo() {
    std::lock_guard<std::mutex> lock(holdLock);
    held = false;
    holdChanged.notify_all();
  }
  static gboolean WaitOnThreadM(gpointer) {
    std::unique_lock<std::mutex> lock(holdLock);
    held = true;
    holdChanged.notify_all();
    holdChanged.wait(lock, [] { return !held.load(); });
    return G_SOURCE_REMOVE;
  }
  static inline std::mutex holdLock;
  static inline std::condition_variable holdChanged;
  static inline std::atomic<bool> held{false};  // changed under holdLock
};

}  // namespace test
