// The earlier edition's tray against the tray simulator: one register per
// read, the failure count, and writes without a queue.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "edition1/native/bst.h"
#include "gui/application/device.hpp"
#include "native/threads.h"
#include "tests/support/tray.hpp"

namespace {

using Ev = std::vector<std::string>;
using Req = serialsim::RtuSlave::Request;

class Ed1Tray : public test::TrayTest {
 protected:
  // Plugged in, opened and read once.
  void Open() {
    Plug();
    ASSERT_EQ(Poll(), (Ev{"bst_hotplug 1", "bst_hotplug 1"}));
    ASSERT_EQ(Poll(), (Ev{"bst_event 7 2 0 1"}));
  }
  std::vector<Req> RequestsSince(size_t from) {
    auto all = tray.Requests();
    return std::vector<Req>(all.begin() + (long)std::min(from, all.size()), all.end());
  }
  void ExpectValues(int32_t preset, int32_t alarm, int32_t opmode, int32_t sockets) {
    EXPECT_EQ(get_bst_preset(), preset);
    EXPECT_EQ(get_bst_alarm(), alarm);
    EXPECT_EQ(get_bst_opmode(), opmode);
    EXPECT_EQ(get_bst_no_socket(), sockets);
  }
};

TEST_F(Ed1Tray, EachRegisterIsReadAloneInItsOrder) {
  Plug();
  Poll();
  size_t before = tray.Requests().size();
  EXPECT_EQ(Poll(), (Ev{"bst_event 7 2 0 1"}));
  EXPECT_EQ(RequestsSince(before), (std::vector<Req>{{4, 3203, 1}, {4, 3201, 1}, {4, 3202, 1}, {4, 3204, 1}}));
  ExpectValues(2, 0, 1, 6);
  Tray(1, 1, 3, 6);  // socket 3 out, alarm on
  EXPECT_EQ(Poll(), (Ev{"bst_event 3 3 1 1"}));
  Tray(1, 1, 3, 8);  // the number of sockets alone sets no bit
  EXPECT_EQ(Poll(), Ev{});
  EXPECT_EQ(get_bst_no_socket(), 8);
}

TEST_F(Ed1Tray, SixthFailedReadReportsTheFailureAndTheNextGoodReadClearsIt) {
  Open();
  tray.DropNext(5);
  EXPECT_EQ(Poll(), Ev{});  // four failed reads
  EXPECT_EQ(Poll(), Ev{});  // the fifth, then three good ones
  EXPECT_EQ(ed1::bst_read_fail_count(), 5);
  ExpectValues(2, 0, 1, 6);
  tray.DropNext(1);
  EXPECT_EQ(Poll(), (Ev{"bst_commfail 1", "bst_commfail 0"}));
  EXPECT_EQ(ed1::bst_read_fail_count(), 0);
}

// A read that failed says nothing of the tray: no value becomes -1, and no
// change is reported for it.
TEST_F(Ed1Tray, SilentTrayKeepsItsValuesUntilItAnswersAgain) {
  Open();
  tray.SetAnswering(false);
  EXPECT_EQ(Poll(), Ev{});
  EXPECT_EQ(Poll(), (Ev{"bst_commfail 1"}));
  EXPECT_EQ(Poll(), Ev{});
  ExpectValues(2, 0, 1, 6);
  Tray(0, 1, 4, 6);
  tray.SetAnswering(true);
  EXPECT_EQ(Poll(), (Ev{"bst_commfail 0", "bst_event 1 4 0 1"}));
}

TEST_F(Ed1Tray, RemovalReportsOnlyItsDepartureAndStartsTheCountAgain) {
  Open();
  tray.DropNext(5);
  Poll(2);
  bst_left_proc();
  EXPECT_EQ(Poll(), (Ev{"bst_hotplug 0"}));
  EXPECT_EQ(get_bst_status(), BST_NONE);
  ExpectValues(-1, -1, -1, 6);  // the number of sockets stays
  Open();
  tray.DropNext(1);
  EXPECT_EQ(Poll(), Ev{});
  EXPECT_EQ(ed1::bst_read_fail_count(), 1);
}

TEST_F(Ed1Tray, WritesGoStraightToTheTray) {
  Open();
  EXPECT_EQ(Threads_GetQueue(LOOP_BST), nullptr);
  bst_msgq_push(3200, 4);
  using W = std::vector<std::pair<uint16_t, uint16_t>>;
  EXPECT_EQ(tray.Writes(), (W{{3200, 4}}));
  bst_left_proc();
  Poll();
  EXPECT_EQ(bst_write(3200, 5), -1);
  EXPECT_EQ(tray.Writes().size(), 1u);
}

// The device class's tray write waits for nobody: at once when the tray is
// free and answering, else on thread "M", in the order asked.
TEST_F(Ed1Tray, GuiWritesWaitForNoPoll) {
  using W = std::vector<std::pair<uint16_t, uint16_t>>;
  auto device = Core::New<Application::DeviceClass>();
  EXPECT_EQ(-1, device->BstWrite(3200, 1)) << "no tray";
  ASSERT_TRUE(StartThreads());
  Plug();
  ASSERT_TRUE(WaitForEvent("bst_event 7 2 0 1"));
  EXPECT_EQ(1, device->BstWrite(3200, 2));
  EXPECT_EQ((W{{3200, 2}}), tray.Writes());
  // A poll holds the tray: the writes go to thread "M", behind it.
  std::atomic<int> stage{0};
  std::thread poll([&] {
    bst_lock();
    stage = 1;
    while (stage == 1) g_usleep(1000);
    bst_unlock();
  });
  while (stage == 0) g_usleep(1000);
  EXPECT_EQ(0, device->BstWrite(3200, 3));
  EXPECT_EQ(0, device->BstWrite(3200, 4));
  EXPECT_EQ(1u, tray.Writes().size());
  stage = 2;
  poll.join();
  // Made at once only when those before it are made: never ahead of them.
  int32_t fifth = device->BstWrite(3200, 5);
  EXPECT_TRUE(fifth == 0 || fifth == 1) << fifth;
  for (int i = 0; i < 5000 && tray.Writes().size() < 4; i++) g_usleep(1000);
  EXPECT_EQ((W{{3200, 2}, {3200, 3}, {3200, 4}, {3200, 5}}), tray.Writes());
  // A tray that missed its last read is written to from thread "M" too.
  tray.SetAnswering(false);
  for (int i = 0; i < 5000 && device->BstWrite(3200, 6) != 0; i++) g_usleep(1000);
  tray.SetAnswering(true);
  for (int i = 0; i < 5000 && tray.Writes().size() < 5; i++) g_usleep(1000);
  EXPECT_EQ(5u, tray.Writes().size());
  Core::ResetRuntime();
}

TEST_F(Ed1Tray, ThreadMPollsTheTray) {
  ASSERT_TRUE(StartThreads());
  Plug();
  ASSERT_TRUE(WaitForEvent("bst_event 7 2 0 1"));
  Tray(0, 1, 5, 6);
  ASSERT_TRUE(WaitForEvent("bst_event 1 5 0 1"));
}

}  // namespace
