/*
 * Tests tray polling through the TrayTest fixture. Its fake tray answers with values set by Tray,
 * and Poll runs polls and returns the events they raised as text. Plug and bst_left_proc bring the
 * tray in and take it out, and the get_bst functions read the values stored by the last good poll.
 * A bst_event carries a mask followed by preset, alarm and opmode; in these cases bit 1 marks
 * preset, 2 alarm and 4 opmode, so a first poll reports 7. The last test starts the threads and
 * waits for the same events.
 */
#include "native/bst.h"

#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "native/threads.h"
#include "tests/support/tray.hpp"

namespace {

using test::TrayTest;

using Ev = std::vector<std::string>;

TEST_F(TrayTest, SocketChangesArriveAsTrayEventsWithTheirMask) {
  EXPECT_EQ(Poll(), Ev{});  // no tray yet
  Plug();
  EXPECT_EQ(Poll(), (Ev{"bst_hotplug 1", "bst_hotplug 1"}));
  EXPECT_EQ(get_bst_status(), BST_OPEN);
  // The first good poll reports every value as changed.
  EXPECT_EQ(Poll(), (Ev{"bst_event 7 2 0 1"}));
  EXPECT_EQ(get_bst_no_socket(), 6);
  EXPECT_EQ(Poll(), Ev{});
  // Tray takes alarm, opmode, preset and the socket count. Here preset moves from 2 to 3 while
  // alarm and opmode stay, so the mask is 1.
  Tray(0, 1, 3, 6);  // socket 3 taken out
  EXPECT_EQ(Poll(), (Ev{"bst_event 1 3 0 1"}));
  Tray(1, 1, 4, 6);  // alarm and preset in one poll
  // Alarm 0 to 1 (bit 2) and preset 3 to 4 (bit 1) give mask 3.
  EXPECT_EQ(Poll(), (Ev{"bst_event 3 4 1 1"}));
  Tray(1, 0, 4, 6);
  // Only opmode falls from 1 to 0, giving mask 4.
  EXPECT_EQ(Poll(), (Ev{"bst_event 4 4 1 0"}));
  Tray(1, 0, 4, 8);  // the number of sockets alone
  EXPECT_EQ(Poll(), Ev{});
  EXPECT_EQ(get_bst_no_socket(), 8);
  // A forced alarm value is reported as a change by the next poll.
  set_bst_alarm(2);
  // set_bst_alarm stored 2 while the tray still answers 1, so the poll sees a change in alarm only
  // (mask 2) and stores 1 again.
  EXPECT_EQ(Poll(), (Ev{"bst_event 2 4 1 0"}));
  EXPECT_EQ(get_bst_preset(), 4);
  EXPECT_EQ(get_bst_alarm(), 1);
  EXPECT_EQ(get_bst_opmode(), 0);
}

TEST_F(TrayTest, ThreeMissedPollsRaiseCommFailAndRecoveryClearsIt) {
  Plug();
  Poll(2);
  // From here the fake tray stops answering; two missed polls are quiet and keep the last values.
  tray.SetAnswering(false);
  EXPECT_EQ(Poll(2), Ev{});
  EXPECT_EQ(get_bst_preset(), 2);
  EXPECT_EQ(Poll(), (Ev{"bst_commfail 1"}));
  // The third miss reports commfail and sets all four values to -1.
  for (auto v : {get_bst_preset(), get_bst_alarm(), get_bst_opmode(), get_bst_no_socket()}) EXPECT_EQ(v, -1);
  EXPECT_EQ(Poll(3), Ev{});  // further failures are quiet
  tray.SetAnswering(true);
  // The values had been reset to -1, so the first good poll after recovery reports all three as
  // changed.
  EXPECT_EQ(Poll(), (Ev{"bst_commfail 0", "bst_event 7 2 0 1"}));
  EXPECT_EQ(get_bst_no_socket(), 6);
  EXPECT_EQ(Poll(), Ev{});
}

TEST_F(TrayTest, RemovalClosesAndReportsAndTheNextArrivalRecovers) {
  Plug();
  Poll(2);
  bst_left_proc();
  // Removal reports hotplug 0 and commfail together; preset goes to -1 while the socket count
  // keeps 6.
  EXPECT_EQ(Poll(), (Ev{"bst_hotplug 0", "bst_commfail 1"}));
  EXPECT_EQ(get_bst_status(), BST_NONE);
  EXPECT_EQ(get_bst_preset(), -1);
  EXPECT_EQ(get_bst_no_socket(), 6);  // kept
  EXPECT_EQ(Poll(), Ev{});
  Plug();
  EXPECT_EQ(Poll(), (Ev{"bst_hotplug 1", "bst_hotplug 1"}));
  EXPECT_EQ(Poll(), (Ev{"bst_commfail 0", "bst_event 7 2 0 1"}));
}

TEST_F(TrayTest, QueuedWritesReachTheTrayInOrder) {
  Plug();
  Poll();
  bst_msgq_push(3200, 4);
  bst_msgq_push(3200, 0);
  // No thread runs here, so the queued writes are drained by hand through bst_msgq_proc in queue
  // order.
  GAsyncQueue* q = Threads_GetQueue(LOOP_BST);
  while (gpointer rec = g_async_queue_try_pop(q)) bst_msgq_proc(rec);
  using W = std::vector<std::pair<uint16_t, uint16_t>>;
  EXPECT_EQ(tray.Writes(), (W{{3200, 4}, {3200, 0}}));
  bst_left_proc();
  Poll();
  // After removal a write returns -1 and the fake records nothing more.
  EXPECT_EQ(bst_write(3200, 5), -1);  // no tray: fails quietly
  EXPECT_EQ(tray.Writes().size(), 2u);
}

TEST_F(TrayTest, AdapterWithoutDeviceNodeFailsCommunicationAfterThreePolls) {
  // Without the device node the adapter still opens, with a single hotplug event, but no poll is
  // answered.
  g_unlink((root + "/dev/ttyUSB0").c_str());
  Plug();
  EXPECT_EQ(Poll(), (Ev{"bst_hotplug 1"}));
  EXPECT_EQ(get_bst_status(), BST_OPEN);
  EXPECT_EQ(Poll(2), Ev{});
  EXPECT_EQ(Poll(), (Ev{"bst_commfail 1"}));
}

TEST_F(TrayTest, FailedOpenLeavesTheTrayIdle) {
  g_unlink((root + "/dev/ttyUSB0").c_str());
  // A plain file in its place makes the open fail: no events, and the status stays BST_NONE.
  test::WriteFile(root + "/dev/ttyUSB0", "");  // not a serial device
  Plug();
  EXPECT_EQ(Poll(), Ev{});
  EXPECT_EQ(get_bst_status(), BST_NONE);
  EXPECT_EQ(Poll(3), Ev{});
}

TEST_F(TrayTest, TrayThreadPollsAndTakesQueuedWrites) {
  ASSERT_TRUE(StartThreads());
  Plug();
  ASSERT_TRUE(WaitForEvent("bst_event 7 2 0 1"));
  Tray(0, 1, 5, 6);
  ASSERT_TRUE(WaitForEvent("bst_event 1 5 0 1"));
  bst_msgq_push(3200, 6);
  // Waits up to 10000 steps of 1 ms for the tray thread to take the write from the queue.
  for (int i = 0; i < 10000 && tray.Writes().empty(); i++) g_usleep(1000);
  ASSERT_EQ(tray.Writes().size(), 1u);
  EXPECT_EQ(tray.Writes()[0].second, 6);
  tray.SetAnswering(false);
  ASSERT_TRUE(WaitForEvent("bst_commfail 1"));
  tray.SetAnswering(true);
  ASSERT_TRUE(WaitForEvent("bst_commfail 0"));
}

}  // namespace
