// The root object on the real device object, driven headless, over the tool
// services of tools_env against toolsim on loopback.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/application/application.hpp"
#include "gui/application/device.hpp"
#include "kit/testing/driver.hpp"
#include "tests/integration/tools_env.hpp"
#include "tests/support/entry.hpp"

namespace tools_env {

class ToolsGui : public ToolsEnv {
 protected:
  void TearDown() override {
    driver.reset();
    app.reset();
    EwDriver_Deinitialize();
    Core::ResetRuntime();
    Core::Clock::UseVirtual(false);
  }
  // The root object takes the native events in place of the recording device.
  void StartGui() {
    EwDriver_Deinitialize();
    Application::InstallDeviceHooks();
    EwDriver_AttachDevice();
    PlayedSounds().clear();
    Application::Device()->nativeServices.sound = [](int n) { PlayedSounds().push_back(n); };
    app = Core::New<Application::Application>();
    app->discoScan = [](int) { return 0; };  // the test sends its own scans
    driver = std::make_unique<Core::TestDriver>(app);
    driver->RunUntilIdle();
  }
  // One pass: the native-to-GUI queue, then the GUI's timers and signals.
  void GuiPass() {
    EwDriver_ProcessData();
    driver->Pass();
  }
  bool GuiUntil(const std::function<bool()>& pred, int ms = 15000) {
    return PassUntil([&] { GuiPass(); }, pred, ms);
  }
  void Tap(const Core::View& v) {
    test::TouchView(*driver, v);
    GuiPass();
  }
  // Sounds played by number: 0 OK, 1 NG, 2 etc, 3 tap.
  static std::vector<int>& PlayedSounds() {
    static std::vector<int> played;
    return played;
  }
  int Sounds(int n) const { return (int)std::count(PlayedSounds().begin(), PlayedSounds().end(), n); }
  template <class T>
  Core::Ref<T> Dialog() const {
    for (auto& d : app->Dialogs())
      if (auto t = std::dynamic_pointer_cast<T>(d)) return t;
    return nullptr;
  }

  Core::Ref<Application::Application> app;
  std::unique_ptr<Core::TestDriver> driver;
};

}  // namespace tools_env
