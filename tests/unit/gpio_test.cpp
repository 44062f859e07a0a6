#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "gui/application/device.hpp"
#include "native/debug.h"
#include "native/io.h"
#include "native/setting.h"
#include "native/threads.h"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

namespace {

// Counts calls to the device's lockAll hook; the event test expects exactly one call across a
// press and a release.
int locks = 0;
int LockAll() { return ++locks; }

class GpioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug_Init();
    setting = dft_setting;
    // Every gpio path below is built under the root this returns, so the code under test writes
    // into the temporary directory.
    root = test::UseTestRoot(tmp.path());
    std::string gpio = root + "/sys/class/gpio";
    g_mkdir_with_parents(gpio.c_str(), 0755);
    // Starts empty, so after start-up the file holds only the last number written to it ("110\n").
    test::WriteFile(gpio + "/export", "");
    std::vector<uint32_t> lines(gpio_out_no, gpio_out_no + 16);
    lines.insert(lines.end(), gpio_in_no, gpio_in_no + 16);
    lines.push_back(110);
    for (uint32_t n : lines) {
      std::string d = Dir(n);
      g_mkdir_with_parents(d.c_str(), 0755);
      for (const char* f : {"direction", "active_low", "edge"}) test::WriteFile(d + "/" + f, "");
      test::WriteFile(d + "/value", "0\n");
    }
    test::WriteFile(Dir(gpio_in_no[0]) + "/value", "1\n");
    // Input 3's value file is a pipe: writing to it stands in for an edge.
    std::string fifo = Dir(gpio_in_no[3]) + "/value";
    unlink(fifo.c_str());
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
    // Opening read-write with O_NONBLOCK returns at once without a separate reader, and keeps the
    // pipe open for the whole test.
    edge = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(edge, 0);
  }
  void TearDown() override {
    Core::ResetRuntime();
    close(edge);
  }
  std::string Dir(uint32_t n) { return root + "/sys/class/gpio/gpio" + std::to_string(n); }
  std::string Read(uint32_t n, const char* f) { return test::ReadFile(Dir(n) + "/" + f); }

  test::TempDir tmp;
  std::string root;
  int edge = -1;
};

TEST_F(GpioTest, StartUpConfiguresEveryLine) {
  Threads_Init();
  Gpio_Init();
  for (int p = 0; p < 16; p++) {
    EXPECT_EQ("out\n", Read(gpio_out_no[p], "direction")) << p;
    EXPECT_EQ(0, out_val[p]);
    EXPECT_EQ("in\n", Read(gpio_in_no[p], "direction")) << p;
    EXPECT_EQ("1\n", Read(gpio_in_no[p], "active_low")) << p;
    EXPECT_EQ("both\n", Read(gpio_in_no[p], "edge")) << p;
    EXPECT_EQ("0\n", Read(gpio_out_no[p], "value")) << p;  // outputs are not written
  }
  EXPECT_EQ("out\n", Read(110, "direction"));
  EXPECT_EQ("0\n", Read(110, "value"));
  EXPECT_EQ("110\n", test::ReadFile(root + "/sys/class/gpio/export"));  // the last line claimed
  EXPECT_EQ(1, in_val[0]);
  EXPECT_EQ(0, in_val[1]);
}

TEST_F(GpioTest, OutputsAndDirectReads) {
  set_gpio_out_val(5, 5);
  EXPECT_EQ("1\n", Read(gpio_out_no[5], "value"));
  EXPECT_EQ(1, out_val[5]);
  set_gpio_out_val(5, 0);
  EXPECT_EQ("0\n", Read(gpio_out_no[5], "value"));
  EXPECT_EQ(0, out_val[5]);
  // Ports run 0 to 15, so 16 is ignored.
  set_gpio_out_val(16, 1);  // no such port: nothing

  EXPECT_EQ(1, get_gpio_in_val(0));
  test::WriteFile(Dir(gpio_in_no[0]) + "/value", "0\n");
  EXPECT_EQ(0, get_gpio_in_val(0));
  EXPECT_EQ(0, in_val[0]);
  // Text that is not a number reads as level 0.
  test::WriteFile(Dir(gpio_in_no[1]) + "/value", "junk");
  EXPECT_EQ(0, get_gpio_in_val(1));

  set_gpio_edge(gpio_in_no[2], 1);
  EXPECT_EQ("rising\n", Read(gpio_in_no[2], "edge"));
  set_gpio_edge(gpio_in_no[2], 4);  // not an edge: nothing written
  EXPECT_EQ("rising\n", Read(gpio_in_no[2], "edge"));

  // Through the device class: outputs by function, by number, all off.
  auto dev = Core::New<Application::DeviceClass>();
  setting.io.output[3] = SYS_OUT_READY;
  setting.io.output[12] = SYS_OUT_READY;
  // Returns how many outputs carry the function: here 2, ports 3 and 12.
  EXPECT_EQ(2, dev->SetSysOutLevel(SYS_OUT_READY, 1));
  EXPECT_EQ("1\n", Read(gpio_out_no[3], "value"));
  EXPECT_EQ("1\n", Read(gpio_out_no[12], "value"));
  EXPECT_EQ("0\n", Read(gpio_out_no[4], "value"));
  // 17 % 16 = 1, so output 1 goes high.
  dev->SetGpioOutVal(17, 1);  // output 17 modulo 16
  EXPECT_EQ("1\n", Read(gpio_out_no[1], "value"));
  dev->OutputOffAll();
  for (int p = 0; p < 16; p++) EXPECT_EQ("0\n", Read(gpio_out_no[p], "value")) << p;
  dev->SetInputEdge(2, 2);
  EXPECT_EQ("falling\n", Read(gpio_in_no[2], "edge"));
  test::WriteFile(Dir(gpio_in_no[2]) + "/value", "1\n");
  EXPECT_EQ(1, dev->GetInputStatus(2));
}

TEST_F(GpioTest, InputChangeReachesTheDeviceAsItsEvent) {
  auto dev = Application::Device();
  dev->nativeTools.lockAll = LockAll;
  Application::InstallDeviceHooks();
  EwDriver_AttachDevice();
  // Mapping input 3 to the emergency lock makes its level drive OnGetEmergencyLock and the lockAll
  // hook.
  setting.io.input[3] = SYS_IN_EMERGENCY_LOCK;
  std::vector<std::string> fired;
  std::vector<Core::Ref<Core::SystemEventHandler>> handlers;
  // One handler for each of the 16 inputs, so an event on the wrong input would also appear in
  // fired.
  for (int i = 0; i < 16; i++) {
    auto h = Core::New<Core::SystemEventHandler>();
    Core::SystemEventHandler* raw = h.get();
    h->OnEvent = Core::Slot::Function([&fired, raw, i](Core::Object*) {
      auto* c = dynamic_cast<Unit::IoEventData*>(raw->Context.get());
      fired.push_back("InputEvent" + std::to_string(i) + " " + std::to_string(c->No) + "=" + std::to_string(c->Level));
    });
    h->SetEvent(dev->InputEvents[(size_t)i]);
    // Kept in the vector so each handler outlives this loop.
    handlers.push_back(h);
  }
  Threads_Init();
  Gpio_Init();
  // Alternates driver processing and signal processing every 2 ms until want events have fired or
  // ms milliseconds pass.
  auto pump = [&](size_t want, int ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (fired.size() < want && std::chrono::steady_clock::now() < end) {
      EwDriver_ProcessData();
      Core::ProcessSignals();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  // A short wait: the start-up reads must send no event.
  pump(1, 200);
  EXPECT_TRUE(fired.empty());  // start-up reads send no event

  ASSERT_EQ(2, write(edge, "1\n", 2));
  pump(1);
  ASSERT_EQ(std::vector<std::string>{"InputEvent3 3=1"}, fired);
  EXPECT_EQ(1, in_val[3]);
  EXPECT_TRUE(dev->OnGetEmergencyLock());
  EXPECT_EQ(1, locks);

  // Releasing clears the lock without calling lockAll again, so locks stays at 1.
  ASSERT_EQ(2, write(edge, "0\n", 2));
  pump(2);
  EXPECT_EQ((std::vector<std::string>{"InputEvent3 3=1", "InputEvent3 3=0"}), fired);
  EXPECT_FALSE(dev->OnGetEmergencyLock());
  EXPECT_EQ(1, locks);
  EwDriver_Deinitialize();
}

}  // namespace
