// The program's root object (status bar, home screen) on the virtual clock,
// driven through the kit's test driver, with the device object's sounds,
// network start, Wi-Fi adapter and tray replaced by recorders, and kernel
// files under a test root.
#pragma once

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/application/application.hpp"
#include "gui/application/device.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/status_bar.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/unit/error_popup.hpp"
#include "kit/core/examine.hpp"
#include "kit/testing/driver.hpp"
#include "native/browser.h"
#include "native/debug.h"
#include "native/ew_driver.h"
#include "native/setting.h"
#include "native/tools.h"
#include "tests/support/entry.hpp"
#include "tests/support/regtools.hpp"
#include "tests/support/support.hpp"
#include "tests/support/views.hpp"

namespace test {

struct Stubs {
  std::vector<int> sounds;
  int netInits = 0;
  int wifi = 0;
  int bst = 0;  // tray status: 2 attached
};
inline Stubs& stubs() {
  static Stubs s;
  return s;
}

class ScreensFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    stubs() = Stubs{};
    setting = dft_setting;
    load_setting_plain_text();  // no file here: a save keeps nothing of a file read before
    g_mkdir_with_parents((dir / "root/dev").c_str(), 0755);
    g_mkdir_with_parents((dir / "root/media").c_str(), 0755);
    g_mkdir_with_parents((dir / "files/setting").c_str(), 0755);
    setenv("QTD_ROOT", (dir / "root").c_str(), 1);
    Debug_Init();
    ASSERT_EQ(0, test::ClearRegTools());
    Core::Clock::UseVirtual(true, 1000000);
    Application::InstallDeviceHooks();
    EwDriver_AttachDevice();
    dev = Application::Device();
    auto& s = dev->nativeServices;
    s.sound = [](int n) { stubs().sounds.push_back(n); };
    s.netInit = [] { return ++stubs().netInits, 0; };
    s.wifiConnected = [] { return stubs().wifi; };
    s.bstStatus = [] { return stubs().bst; };
    s.barcodeRefreshDev = [] { return 0; };
  }
  // The root object, as the start-up makes it: the drive list read first.
  void Start() {
    Browser_Refresh_Drvs();
    app = Core::New<Application::Application>();
    app->discoScan = [](int) { return 0; };
    home = app->Home;
    driver = std::make_unique<Core::TestDriver>(app, Core::Clock::Now());
    driver->TapGap = 400;  // taps of a test are never one rapid series
    driver->RunUntilIdle();
  }
  void TearDown() override {
    home.reset();
    app.reset();
    driver.reset();
    test::EndDeviceRuntime();
    unsetenv("QTD_ROOT");
  }

  // A registered tool record in the tool table.
  void AddTool(const char* name, const char* serial, uint8_t type, uint32_t model, uint32_t state,
               uint16_t fw = 1405, uint32_t ip = 0xC0A80A15, uint16_t port = 5020) {
    RegTool_t t = test::RegTool(name, type, state);
    g_strlcpy(t.reportedName, serial, sizeof t.reportedName);
    t.modelNumber = model;
    t.fwVersion = fw;
    t.ip = ip;
    t.port = port;
    const uint8_t mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, (uint8_t)(0x50 + regTools.array->len)};
    memcpy(t.mac, mac, 6);
    test::AddRegTool(t);
  }
  void SetState(int tdx, uint32_t state) {
    g_mutex_lock(&regTools.mutex);
    ToolManager_GetRegTool(tdx)->state = state;
    g_mutex_unlock(&regTools.mutex);
  }
  void Touch(const Core::View& v) { driver->Tap(Core::TestDriver::CenterOf(v)); }
  // Starts with this login password and logs in with it (administrator).
  void StartAsAdministrator(const char16_t* password = u"2468") {
    ASSERT_EQ(0, dev->SetSysPwd(password));
    Start();
    LogIn(password);
  }
  // Logs in through the guest menu's "Login" tile.
  void LogIn(const char16_t* password) {
    ASSERT_TRUE(TapText("Login"));
    driver->RunUntilIdle();
    ASSERT_TRUE(home->Password);
    home->Password->TextBox->OnSetString(password);
    Touch(*home->Password->OkButton);
    driver->RunUntilIdle();
    ASSERT_EQ(1, dev->AccessLevel);
  }
  bool TapText(const std::string& text) { return driver->TapText(text); }
  // Taps a text box open, types keys on its keypad ('\b' is backspace) and
  // hands them over with Enter.
  void TypeInto(const Core::View& box, const std::string& keys) {
    Touch(box);
    driver->RunUntilIdle();
    auto keypad = TopDialog<Unit::Keypad>(*app);
    ASSERT_TRUE(keypad);
    Type(*driver, *keypad, keys);
    Touch(*keypad->EnterKey);
    driver->RunUntilIdle();
  }
  // Logged in with 2468: Settings > System from the tiles, the new password
  // typed as keys in its two boxes and applied, back home and logged out.
  // What the page said.
  std::string ChangePasswordTyping(const std::string& keys) {
    if (!TapText("Setting")) return "no Setting tile";
    driver->RunUntilIdle();
    auto hub = std::dynamic_pointer_cast<Page::Setting>(home->OpenScreen(Page::Home::Setting));
    if (!hub) return "no settings screen";
    Touch(*hub->Touches[Page::Setting::System]);
    driver->RunUntilIdle();
    auto& page = *hub->SystemPage;
    TypeInto(*page.PasswordBoxes[0], "2468");
    TypeInto(*page.PasswordBoxes[1], keys);
    TypeInto(*page.PasswordBoxes[2], keys);
    Touch(*page.PasswordApplyButton);
    driver->RunUntilIdle();
    if (!page.Dialog1) return "nothing said";
    std::string said = Core::ToUtf8(page.Dialog1->Message->GetString());
    Touch(*page.Dialog1->OkButton);
    Touch(*hub->Touches[Page::Setting::BackHome]);
    driver->RunUntilIdle();
    if (!TapText("Logout")) return "no Logout tile";
    driver->RunUntilIdle();
    return said;
  }
  // Logs in through the guest menu's "Login" tile, the password typed as
  // keys; the access level it gives (0 refused).
  int32_t LogInTyping(const std::string& keys) {
    if (!TapText("Login")) return -1;
    driver->RunUntilIdle();
    if (!home->Password) return -1;
    TypeInto(*home->Password->TextBox, keys);
    Touch(*home->Password->OkButton);
    driver->RunUntilIdle();
    return dev->AccessLevel;
  }
  int Sounds(int n) const { return (int)std::count(stubs().sounds.begin(), stubs().sounds.end(), n); }
  // The dialog of class T presented on owner (the top-most one), or null.
  template <class T>
  Core::Ref<T> Dialog(const Core::Ref<Core::Group>& owner) const {
    auto dialogs = owner->Dialogs();
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
      if (auto d = std::dynamic_pointer_cast<T>(*it)) return d;
    return nullptr;
  }
  bool Shown(const std::string& text) const { return Core::FindFirstByText(app, text, true) != nullptr; }
  // A file under the test root ("/dev/input/event1").
  void MakeFile(const std::string& path, const std::string& content = "") {
    std::string full = dir / ("root" + path);
    g_mkdir_with_parents(full.substr(0, full.rfind('/')).c_str(), 0755);
    test::WriteFile(full, content);
  }

  TempDir dir;
  Core::Ref<Application::DeviceClass> dev;
  Core::Ref<Application::Application> app;
  Core::Ref<Page::Home> home;
  std::unique_ptr<Core::TestDriver> driver;
};

}  // namespace test
