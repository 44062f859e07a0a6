// Toolsim tools through the real device layer with the GUI on the real device
// object, either on real timers or on the virtual clock of the kit's test
// driver, with the digital outputs as kernel files under a test root.
#pragma once

#include <glib.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "gui/application/application.hpp"
#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "gui/page/operation/home.hpp"
#include "kit/core/examine.hpp"
#include "kit/testing/driver.hpp"
#include "native/io.h"
#include "native/setting.h"
#include "resources/bitmaps.hpp"
#include "tests/integration/tools_env.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/gpio.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/views.hpp"

namespace tools_env {

// A fastening result as a tool sends it.
inline toolsim::Result Res(uint16_t status, uint16_t screw, uint16_t converted = 1248, uint16_t error = 0) {
  toolsim::Result r;
  r.status = status;
  r.screw = screw;
  r.converted = converted;
  r.error = error;
  return r;
}

class GuiToolsEnv : public ToolsEnv {
 protected:
  // A subclass drops its screens first, then calls this.
  void TearDown() override {
    app.reset();
    driver.reset();
    test::EndDeviceRuntime();
    unsetenv("QTD_ROOT");
  }
  // The device object in place of the recording one.
  void AttachGui() {
    EwDriver_Deinitialize();
    Application::InstallDeviceHooks();
    EwDriver_AttachDevice();
    ProgramBitmaps::Register();
  }
  // The root object on real timers; the test sends its own scans.
  void StartApp() {
    AttachGui();
    app = Core::New<Application::Application>();
    app->discoScan = [](int) { return 0; };
  }
  // A plain root on the virtual clock for the screens the test adds.
  void StartDriver() {
    AttachGui();
    driver = std::make_unique<Core::TestDriver>();
  }
  // The root object (status bar, home screen) on the virtual clock.
  void StartAppWithDriver() {
    AttachGui();
    Core::Clock::UseVirtual(true, 1000000);
    app = Core::New<Application::Application>();
    app->discoScan = [](int) { return 0; };
    driver = std::make_unique<Core::TestDriver>(app, Core::Clock::Now());
    driver->TapGap = 400;  // taps of a test are never one rapid series
  }
  // After StartAppWithDriver: logs in on the home screen as an administrator
  // (with password, made the login password first).
  void LoginAsAdministrator(const char16_t* password = u"2468") {
    auto dev = Application::Device();
    ASSERT_EQ(0, dev->SetSysPwd(password));
    driver->RunUntilIdle();
    ASSERT_TRUE(driver->TapText("Login"));
    driver->RunUntilIdle();
    ASSERT_TRUE(app->Home->Password);
    app->Home->Password->TextBox->OnSetString(password);
    Tap(*app->Home->Password->OkButton);
    driver->RunUntilIdle();
    ASSERT_EQ(1, dev->AccessLevel);
  }
  // One pass of the main loop: the native-to-GUI queue, then timers and signals.
  void GuiPass() {
    EwDriver_ProcessData();
    if (driver) {
      driver->RunFor(20);
    } else {
      Core::ProcessTimers();
      Core::ProcessSignals();
    }
  }
  bool GuiUntil(const std::function<bool()>& pred, int ms = 15000) {
    return PassUntil([&] { GuiPass(); }, pred, ms);
  }
  // The digital outputs as sysfs value files under the test root, all low.
  void MakeOutputFiles() {
    for (int p = 0; p < GPIO_PORTS; p++) {
      std::string d = test::GpioDir(dir / "root", gpio_out_no[p]);
      g_mkdir_with_parents(d.c_str(), 0755);
      test::WriteFile(d + "/value", "0\n");
    }
    setenv("QTD_ROOT", (dir / "root").c_str(), 1);
  }
  // Output port p's level as the kernel file holds it.
  int Out(int p) const {
    return test::ReadFile(test::GpioDir(dir / "root", gpio_out_no[p]) + "/value") == "1\n";
  }
  // The family's parameter map from the sources, parsed.
  void InstallMap(const char* file) {
    g_mkdir_with_parents("xmap", 0755);
    std::string to = std::string("xmap/") + file;
    test::WriteFile(to, test::ReadFile(std::string(QTD_SOURCE_DIR "/data/xmap/") + file));
    Application::CurrentDevice()->XmlParsingAll();
  }
  void Tap(const Core::View& v) { test::TouchView(*driver, v); }
  std::vector<std::vector<std::string>> CsvRows() { return progrun::TodaysLogRows(); }

  Core::Ref<Application::Application> app;
  std::unique_ptr<Core::TestDriver> driver;
};

}  // namespace tools_env
