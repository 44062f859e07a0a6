// A tool on the USB set-up link for the link tests: its simulator behind
// "/dev/ttyACM0" of a test root, and its arrival and departure as the hotplug
// callback reports them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "native/usb.h"
#include "sim/serialsim/serialsim.hpp"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

namespace test {

class LinkedTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // This test's device takes the events, and none that tests before it left.
    EwDriver_Deinitialize();
    test::UseDevice(&dev);
    EwDriver_ProcessData();
    dev.calls.clear();
    root = test::UseTestRoot(dir.path());
    ASSERT_TRUE(tool.ok());
    ASSERT_TRUE(tool.LinkAt(root + "/dev/ttyACM0"));
  }
  // The link ends with the test, and the device leaves the queue with it.
  void TearDown() override {
    Leave();
    EwDriver_ProcessData();
    EwDriver_Deinitialize();
  }
  void Arrive() { tty_hotplug_cb(nullptr, nullptr, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED, nullptr); }
  void Leave() { tty_hotplug_cb(nullptr, nullptr, LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT, nullptr); }
  test::TempDir dir;
  test::RecordingDevice dev;
  std::string root;
  serialsim::RtuSlave tool;
};

}  // namespace test
