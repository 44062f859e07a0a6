// The USB set-up form over the GUI on toolsim tools: a tool on the set-up
// link (the serial simulator behind "/dev/ttyACM0" of a test root), its
// arrival and departure, the writes it received and the form's boxes typed in.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gui/page/tools/network.hpp"
#include "native/usb.h"
#include "sim/serialsim/serialsim.hpp"
#include "tests/integration/tools_gui_env.hpp"
#include "tests/support/standin.hpp"

namespace tools_env {

class UsbFormEnv : public ToolsGui {
 protected:
  using Writes = std::vector<std::pair<uint16_t, uint16_t>>;

  // The link under the test root; after the tools have started.
  void LinkUsbTool() {
    std::string root = test::UseTestRoot(dir.path());
    ASSERT_TRUE(usb.ok());
    ASSERT_TRUE(usb.LinkAt(root + "/dev/ttyACM0"));
  }
  // The 32 characters of 16 registers from reg, up to the first zero byte
  // (all 32 bytes with whole).
  std::string Text(uint16_t reg, bool whole = false) {
    std::string t;
    for (int i = 0; i < 16; i++) {
      uint16_t v = usb.Holding(reg + i);
      t += (char)(v >> 8);
      t += (char)(v & 0xFF);
    }
    return whole ? t : t.substr(0, t.find('\0'));
  }
  Core::Ref<Page::Network> Arrive() {
    tty_hotplug_cb(nullptr, nullptr, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED, nullptr);
    GuiPass();
    driver->RunUntilIdle();
    return std::dynamic_pointer_cast<Page::Network>(app->NetConfigPage());
  }
  void Leave() {
    tty_hotplug_cb(nullptr, nullptr, LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT, nullptr);
    GuiPass();
    driver->RunUntilIdle();
  }
  // Writes the USB tool received since the last look.
  Writes NewWrites() {
    auto all = usb.Writes();
    Writes out(all.begin() + (long)seen, all.end());
    seen = all.size();
    return out;
  }
  // Types a number into a numeric box through its numpad.
  void EnterNumber(Unit::TextBoxRound& box, const std::string& digits) {
    Tap(box);
    auto pad = box.Numpad;
    ASSERT_TRUE(pad);
    test::Type(*driver, *pad, digits);
    Tap(*pad->EntKey);
    driver->RunUntilIdle();
  }
  // The network tool (toolsim's first) got no write of registers first to last.
  bool NetworkToolUntouched(uint16_t first, uint16_t last) {
    for (auto& a : sim.Accesses(1))
      if (a.fn == 6 && a.addr >= first && a.addr <= last) return false;
    return true;
  }

  serialsim::RtuSlave usb;
  size_t seen = 0;
};

}  // namespace tools_env
