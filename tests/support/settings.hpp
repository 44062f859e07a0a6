// A working folder for the settings tests: a test root holding the backlight's
// folder, and a stand-in for the mixer.
#pragma once

#include <glib.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "native/debug.h"
#include "native/setting.h"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

namespace test {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug_Init();
    root = test::UseTestRoot(tmp.path());
    g_mkdir_with_parents((root + "/sys/class/backlight/pwm-backlight").c_str(), 0755);
    amixer = std::make_unique<test::StandIn>(tmp.path(), "amixer");
  }
  std::string Backlight() { return test::ReadFile(root + "/sys/class/backlight/pwm-backlight/brightness"); }
  void WriteSettings(const std::string& text) {
    g_mkdir_with_parents("files/setting", 0777);
    test::WriteFile(SETTING_FILE, text);
  }

  test::TempDir tmp;
  std::string root;
  std::unique_ptr<test::StandIn> amixer;
};

}  // namespace test
