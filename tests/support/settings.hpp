// A working folder for the settings tests: a test root holding the backlight's
// folder, and a stand-in for the mixer.
#pragma once

#include <glib.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
  // A volume change waits for the one a start set off its thread: no later
  // test's mixer gets that call.
  void TearDown() override { apply_volume(); }
  std::string Backlight() { return test::ReadFile(root + "/sys/class/backlight/pwm-backlight/brightness"); }
  void WriteSettings(const std::string& text) {
    g_mkdir_with_parents("files/setting", 0777);
    test::WriteFile(SETTING_FILE, text);
  }

  // The values of every line of key in a settings text, in file order.
  static std::vector<std::string> ValuesOf(const std::string& text, const std::string& key) {
    std::vector<std::string> values;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(pos, end - pos);
      pos = end + 1;
      size_t sep = line.find(" = ");
      if (sep == std::string::npos || line[0] == '#') continue;
      std::string k = line.substr(0, sep);
      while (!k.empty() && k.back() == ' ') k.pop_back();
      if (k == key) values.push_back(line.substr(sep + 3));
    }
    return values;
  }

  test::TempDir tmp;
  std::string root;
  std::unique_ptr<test::StandIn> amixer;
};

}  // namespace test
