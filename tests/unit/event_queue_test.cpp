/*
 * Tests the queue that carries events from any thread to the attached device: each
 * EwDriver_PushMsgQ_* call enqueues one message, and EwDriver_ProcessData drains the queue and
 * hands every message to the device in push order. RecordingDevice turns each delivery into a
 * string, so tests compare whole sequences. Other tests cover text copying, unknown kinds,
 * tracing, idle passes of EwProcess that block until a push or a timer is due, and which device
 * gets events when devices change.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "kit/bsp/bsp.hpp"
#include "kit/core/object.hpp"
#include "native/debug.h"
#include "native/ew_driver.h"
#include "native/ewmain.h"
#include "native/tools.h"
#include "tests/support/support.hpp"

namespace {

class EventQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug_Init();
    test::UseDevice(&dev);
  }
  test::RecordingDevice dev;
};

// Delivery order equals push order across all kinds; the current tdx set just before is what
// "update_curr_tdx 5" shows, and 0xBEEF and 0x8 come out in decimal as 48879 and 8.
TEST_F(EventQueue, EachKindReachesItsMethodWithItsPayload) {
  ToolManager_SetCurrTdx(5);
  EwDriver_PushMsgQ_UpdateDiscoTools();
  EwDriver_PushMsgQ_UpdateRegTools(-1, -1);
  EwDriver_PushMsgQ_UpdateRegTools(2, 3);
  EwDriver_PushMsgQ_UpdateCurrTdx();
  EwDriver_PushMsgQ_RecvGraphData(1, g_malloc(8));
  EwDriver_PushMsgQ_RecvBackupData(7);
  EwDriver_PushMsgQ_RecvInput(15, 1);
  EwDriver_PushMsgQ_UpdateDrvs();
  EwDriver_PushMsgQ_RecvBarcode("AB-12");
  EwDriver_PushMsgQ_PrintDebug(g_strdup("line"));
  EwDriver_PushMsgQ_InitDone();
  EwDriver_PushMsgQ_NotifyImgTooLarge(5000, 300);
  EwDriver_PushMsgQ_WlanScan(1);
  EwDriver_PushMsgQ_SetDisconnFlag(4, 1);
  EwDriver_PushMsgQ_TTY(1, 0xBEEF);
  EwDriver_PushMsgQ_Processing(0);
  EwDriver_PushMsgQ_BstHotplug(1);
  EwDriver_PushMsgQ_BstEvent(0x8, 3, 0, 1);
  EwDriver_PushMsgQ_BstCommFail(1);
  EwDriver_PushMsgQ_UpdateDevs();
  EXPECT_EQ(EwDriver_ProcessData(), 0);
  std::vector<std::string> want = {
      "update_discotools", "update_regtools -1 -1", "update_regtools 2 3", "update_curr_tdx 5",
      "trigger 1 1",       "fastening 7",           "input 15 1",          "update_drvs",
      "barcode AB-12",     "debug line",            "init_done",           "image too large 5000 300",
      "wlan scan 1",       "disconn flag 4 1",      "tty 1 48879",         "processing 0",
      "bst_hotplug 1",     "bst_event 8 3 0 1",     "bst_commfail 1",      "update_devs"};
  EXPECT_EQ(dev.calls, want);
}

// Null texts are refused at push time, so the drain has nothing to deliver.
TEST_F(EventQueue, NullTextsPushNothing) {
  EwDriver_PushMsgQ_RecvBarcode(nullptr);
  EwDriver_PushMsgQ_PrintDebug(nullptr);
  EwDriver_ProcessData();
  EXPECT_TRUE(dev.calls.empty());
}

// Changing the caller's buffer after the push does not reach the delivered barcode.
TEST_F(EventQueue, BarcodeIsCopiedAtPush) {
  char code[] = "XYZ";
  EwDriver_PushMsgQ_RecvBarcode(code);
  code[0] = 'Q';
  EwDriver_ProcessData();
  ASSERT_EQ(dev.calls.size(), 1u);
  EXPECT_EQ(dev.calls[0], "barcode XYZ");
}

// Six threads times 200 pushes give 1200 tickets, and fastening i must be the i-th delivery; a
// second drain finding nothing shows the first took everything.
TEST_F(EventQueue, PushesFromManyThreadsArriveInOnePassInPushOrder) {
  // Each push takes a ticket under a lock together with the push, so the
  // global push order is known; the drain must keep it.
  std::mutex m;
  int ticket = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; t++) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; i++) {
        std::lock_guard<std::mutex> lk(m);
        EwDriver_PushMsgQ_RecvBackupData(ticket++);
      }
    });
  }
  for (auto& th : threads) th.join();
  EwDriver_ProcessData();
  ASSERT_EQ(dev.calls.size(), 1200u);
  for (int i = 0; i < 1200; i++) ASSERT_EQ(dev.calls[i], "fastening " + std::to_string(i));
  dev.calls.clear();
  EwDriver_ProcessData();
  EXPECT_TRUE(dev.calls.empty());
}

// Sixteen input changes in a row arrive one each, none merged or dropped.
TEST_F(EventQueue, SixteenInputChangesArriveInOnePass) {
  for (int i = 0; i < 16; i++) EwDriver_PushMsgQ_RecvInput(i, i % 2);
  EwDriver_ProcessData();
  ASSERT_EQ(dev.calls.size(), 16u);
  for (int i = 0; i < 16; i++) EXPECT_EQ(dev.calls[i], "input " + std::to_string(i) + " " + std::to_string(i % 2));
}

// Kind 19 has no handler; the error is logged, and its debug message is pushed during the drain
// yet still delivered in the same pass, after init_done.
TEST_F(EventQueue, UnknownKindIsLoggedAndDropped) {
  testing::internal::CaptureStdout();
  EwDriver_PushMsgQ_Raw(19, 0, 0, 0, 0);
  EwDriver_PushMsgQ_InitDone();
  EwDriver_ProcessData();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("unknown ew event type (19)"), std::string::npos);
  // Init done is still delivered; the error line, pushed during the drain, follows in the same pass.
  EXPECT_EQ(dev.calls, (std::vector<std::string>{"init_done", "debug unknown ew event type (19)"}));
}

// With the event trace flag on, each delivered kind prints a trace line except debug messages.
TEST_F(EventQueue, TraceLineForEachDeliveredEventButDebugWhenSwitchSevenIsOn) {
  Debug_GetFlag()[DBG_EWEVENT] = 1;
  testing::internal::CaptureStdout();
  EwDriver_PushMsgQ_RecvBackupData(0);
  EwDriver_PushMsgQ_PrintDebug(g_strdup("hello"));
  EwDriver_PushMsgQ_UpdateDevs();
  EwDriver_ProcessData();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ew event : fastening"), std::string::npos);
  EXPECT_NE(out.find("ew event : update_devs"), std::string::npos);
  EXPECT_EQ(out.find("ew event : debug"), std::string::npos);
}

// Idle passes of the main loop with no console, touch or GUI timer but those
// of the test: they wait for work instead of polling.
TEST_F(EventQueue, AnIdlePassWaitsUntilAnotherThreadPushes) {
  // With no console fd and no other timers, only a push can end the idle wait; the first
  // EwDriver_Wait uses up a wake earlier tests may have left.
  Bsp::ConsoleSetFd(-1);
  EwSetIdleWaitLimit(30000);
  EwDriver_Wait(0, nullptr, 0);  // takes a wake left by the pushes of tests before
  int64_t t0 = g_get_monotonic_time();
  std::atomic<bool> pushing{false};
  std::thread pusher([&] {
    g_usleep(100000);
    pushing = true;
    EwDriver_PushMsgQ_RecvInput(3, 1);
  });
  int passes = 0;
  do {
    EXPECT_EQ(EwProcess(), 1);
    passes++;
  } while (!pushing && passes < 10);
  pusher.join();
  // A single pass, ending after the push 100 ms later, shows the pass waited instead of returning
  // at once; the input itself is delivered only by the following drain.
  EXPECT_EQ(passes, 1);
  EXPECT_LT(g_get_monotonic_time() - t0, 10 * G_USEC_PER_SEC) << "the push did not end the wait";
  EXPECT_TRUE(dev.calls.empty());
  EwDriver_ProcessData();  // the next pass's drain
  EXPECT_EQ(dev.calls, std::vector<std::string>{"input 3 1"});
}

// With a period of 40 over about 400 ms the timer can fire ten times at most; fewer than 100
// passes shows each idle pass slept until the timer was due instead of polling.
TEST_F(EventQueue, IdlePassesWaitForTheNextTimerWhichKeepsItsPeriod) {
  Bsp::ConsoleSetFd(-1);
  EwSetIdleWaitLimit(-1);
  int fired = 0;
  auto timer = Core::New<Core::Timer>();
  timer->OnTrigger = Core::Slot::Function([&](Core::Object*) { fired++; });
  timer->SetPeriod(40);
  timer->SetEnabled(true);
  int64_t end = Core::Clock::Now() + 400;
  int passes = 0;
  while (Core::Clock::Now() < end) {
    EwProcess();
    passes++;
  }
  timer->SetEnabled(false);
  EXPECT_GE(fired, 4);   // alive on a loaded machine
  EXPECT_LE(fired, 10);  // never before its time
  EXPECT_LT(passes, 100) << "idle passes polled (1 ms polls: about 400)";
  EXPECT_TRUE(dev.calls.empty());
}

// Without a device the drain pops nothing and returns 0, so the message stays queued until a
// device attaches.
TEST(EventQueueNoDevice, MessagesWaitUntilTheDeviceIsThere) {
  EwDriver_SetDeviceHooks(nullptr, nullptr);
  EwDriver_PushMsgQ_RecvBackupData(3);
  EXPECT_EQ(EwDriver_ProcessData(), 0);  // no device: nothing popped
  test::RecordingDevice dev;
  test::UseDevice(&dev);
  EwDriver_ProcessData();
  EXPECT_EQ(dev.calls, std::vector<std::string>{"fastening 3"});
}

// No device takes the events of another's time: a new one takes the queue
// from one still attached, and one that ends takes those left with it.
TEST(EventQueueDevices, EachDeviceTakesOnlyTheEventsOfItsTime) {
  using Calls = std::vector<std::string>;
  // Attaching a second device moves delivery to it; a device destroyed at the end of its scope
  // detaches and takes its undelivered input 3 with it, so the second one sees only inputs 2 and
  // 4.
  test::RecordingDevice first, second;
  test::UseDevice(&first);
  EwDriver_PushMsgQ_RecvInput(1, 1);
  EwDriver_ProcessData();
  test::UseDevice(&second);
  EwDriver_PushMsgQ_RecvInput(2, 1);
  EwDriver_ProcessData();
  EXPECT_EQ(first.calls, Calls{"input 1 1"});
  EXPECT_EQ(second.calls, Calls{"input 2 1"});

  {
    test::RecordingDevice gone;
    test::UseDevice(&gone);
    EwDriver_PushMsgQ_RecvInput(3, 1);
  }
  ASSERT_EQ(EwDriver_GetDevice(), nullptr);
  test::UseDevice(&second);
  EwDriver_PushMsgQ_RecvInput(4, 1);
  EwDriver_ProcessData();
  EXPECT_EQ(second.calls, (Calls{"input 2 1", "input 4 1"}));
}

}  // namespace
