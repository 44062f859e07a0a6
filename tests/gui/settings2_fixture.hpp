// The log, sound, network, share and system settings pages on a bare root, in
// a temporary working folder, with recording stand-ins for every program the
// device layer starts and the device object attached to the event queue.
#pragma once

#include <glib.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "gui/application/device.hpp"
#include "gui/unit/error_popup.hpp"
#include "native/debug.h"
#include "native/ew_driver.h"
#include "native/tools.h"
#include "resources/bitmaps.hpp"
#include "tests/gui/unit_fixture.hpp"
#include "tests/support/regtools.hpp"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

namespace test {

class Settings2Fixture : public UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    driver->TapGap = 400;
    ProgramBitmaps::Register();
    UseStandIns(dir.path());
    UseTestRoot(dir.path());
    g_mkdir_with_parents("files/setting", 0755);
    g_mkdir_with_parents("files/sound", 0755);
    Debug_Init();
    ASSERT_EQ(0, test::ClearRegTools());
    Application::InstallDeviceHooks();
    EwDriver_AttachDevice();
  }
  void TearDown() override {
    page.reset();
    EwDriver_ProcessData();  // nothing left for the next test
    EwDriver_Deinitialize();
    UnitFixture::TearDown();
    unsetenv("QTD_ROOT");
  }
  // The page as the hub holds it: on the screen, shown.
  template <class T>
  Core::Ref<T> Make() {
    auto p = Core::New<T>();
    screen->Add(p);
    page = p;
    driver->RunUntilIdle();
    return p;
  }
  // The message pop-up open on the root: "title|message", empty when none.
  std::string Message() const {
    auto m = Dialog<Unit::ErrorPopup>();
    if (!m) return {};
    return Core::ToUtf8(m->Title->GetString()) + "|" + Core::ToUtf8(m->Message->GetString());
  }
  void CloseMessage() {
    auto m = Dialog<Unit::ErrorPopup>();
    ASSERT_TRUE(m);
    Tap(*m->OkButton);
    driver->RunUntilIdle();
  }
  void TapAndIdle(const Core::View& v) {
    Tap(v);
    driver->RunUntilIdle();
  }
  std::vector<std::string> Runs(const std::string& program) const { return StandInCalls(dir.path(), program); }
  // Real time, for programs started in the background.
  static bool WaitFor(const std::function<bool()>& cond, int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
      if (cond()) return true;
      g_usleep(10000);
    }
    return cond();
  }

  TempDir dir;
  Core::Ref<Core::Group> page;
};

}  // namespace test
