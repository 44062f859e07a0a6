// The settings screen: its two operation pages (each chooser shown), the I/O
// page with its confirmation and function selectors, the barcode page in
// place, and the home screen's message when the settings cannot be saved.
#include <glib.h>
#include <glib/gstdio.h>

#include <memory>

#include "gui/application/device.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/page/settings/setting_operation1.hpp"
#include "gui/page/settings/setting_operation2.hpp"
#include "native/job.h"
#include "native/setting.h"
#include "native/tools.h"
#include "tests/support/entry.hpp"
#include "tests/support/regtools.hpp"
#include "tests/support/support.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Core::Ref;
using Page::Setting;
using tour::Register;
using tour::SettingsHub;
using tour::Stage;

// Every tool is registered in state 3 with model number 3201. Types cycle 2, 3, 4 and serials
// count up from SN120400.
void Tools(std::initializer_list<const char*> names) {
  test::ClearRegTools();
  uint8_t n = 0;
  for (const char* name : names) {
    RegTool_t t = test::RegTool(name);
    g_snprintf(t.reportedName, sizeof t.reportedName, "SN%06u", 120400u + n);
    t.modelType = uint8_t(2 + n % 3);
    t.modelNumber = 3201;
    t.state = 3;
    n++;
    test::AddRegTool(t);
  }
}

}  // namespace

// The status bar and the settings screen as the home screen presents it.
Ref<Setting> tour::SettingsHub(Stage& s) {
  auto hub = Core::New<Setting>();
  s.root->PresentDialog(hub);
  // Any close set earlier is replaced. Shots that set their own close after this, such as
  // jobChooser and barcode, lose the tool clearing unless they do it themselves.
  s.close = [] { Tools({}); };
  // 50 ms lets the hub's first frames run before the caller taps.
  s.driver.RunFor(50);
  return hub;
}

namespace {

void Tap(Stage& s, const Core::View& v) {
  test::TouchView(s.driver, v);
  // Unlike the pages' tour, this Tap waits until the driver is idle rather than a fixed time.
  s.driver.RunUntilIdle();
}

void Assignments() {
  // Sixteen input and output assignments, some slots 0, are written straight into the settings
  // before the I/O page reads them.
  const uint32_t inputs[16] = {1, 2, 3, 0, 9, 10, 11, 0, 12, 13, 14, 0, 15, 16, 0, 8};
  const uint32_t outputs[16] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 7, 0, 1, 0, 0, 2};
  for (int i = 0; i < 16; i++) {
    setting.io.input[i] = inputs[i];
    setting.io.output[i] = outputs[i];
  }
}

Register operation1("settings", "setting", "operation-1", [](Stage& s) {
  auto dev = Application::Device();
  // The device flags are set before the hub is built, so the operation page shows them from the
  // start.
  dev->OnSetScrewCountDir(1);
  dev->OnSetBarcodeScanJobRunning(1);
  SettingsHub(s);
});

Register operation2Job("settings", "setting", "operation-2-default-job", [](Stage& s) {
  auto dev = Application::Device();
  dev->OnSetAutoStartJobOnBoot(true);
  dev->OnSetBackupManager(true);
  dev->SetDefaultJobName(u"Front door assembly");
  auto hub = SettingsHub(s);
  // Tapping the first page's indicator moves to the second operation page.
  Tap(s, *hub->Operation1->Indicator->Touch);
});

// The second page without job, the tray on and serving "Tailgate".
Ref<Setting> TrayPage(Stage& s) {
  auto dev = Application::Device();
  dev->OnSetOpmode(1);
  dev->OnSetAutoStartJobOnBoot(true);
  dev->OnSetBitSocketTray(true);
  // The tray's tool is given by name only; in trayChooser the tools are registered before this
  // page is built.
  dev->SetBstToolName(u"Tailgate");
  auto hub = SettingsHub(s);
  Tap(s, *hub->Operation1->Indicator->Touch);
  return hub;
}

Register operation2Tray("settings", "setting", "operation-2-tray-tool", [](Stage& s) { TrayPage(s); });

Register trayChooser("settings", "setting", "operation-2-select-tool", [](Stage& s) {
  Tools({"Front door left", "Front door right", "Tailgate"});
  // The hub's close, set inside TrayPage, clears these three tools when the shot ends.
  Tap(s, *TrayPage(s)->Operation2->ToolButton);
});

Register jobChooser("settings", "setting", "operation-2-select-job", [](Stage& s) {
  // The folder is shared so that the close hook keeps it alive past this lambda.
  auto dir = std::make_shared<test::TempDir>();
  g_mkdir_with_parents(JOB_DIR, 0755);
  load_job();
  auto dev = Application::Device();
  // The three jobs are created but never saved.
  for (auto* name : {"Front door assembly", "Rear door assembly", "Tailgate hinge"}) dev->JobCreateNew(Core::S(name));
  dev->OnSetAutoStartJobOnBoot(true);
  auto hub = SettingsHub(s);
  Tap(s, *hub->Operation1->Indicator->Touch);
  Tap(s, *hub->Operation2->JobButton);
  // The hook reloads the list from an empty job folder first and only then releases the shot's
  // folder, so the in-memory list never refers to the removed one.
  s.close = [dir]() mutable {
    test::TempDir empty;
    g_mkdir_with_parents(JOB_DIR, 0755);
    load_job();
    dir.reset();
  };
});

Register io("settings", "setting", "io", [](Stage& s) {
  Assignments();
  auto hub = SettingsHub(s);
  Tap(s, *hub->Touches[Setting::Io]);
});

Register ioClear("settings", "setting", "io-clear-all", [](Stage& s) {
  Assignments();
  auto hub = SettingsHub(s);
  Tap(s, *hub->Touches[Setting::Io]);
  Tap(s, *hub->IoPage->OutputClearButton);
});

Register ioInputSel("settings", "setting", "io-input-selector", [](Stage& s) {
  Assignments();
  auto hub = SettingsHub(s);
  Tap(s, *hub->Touches[Setting::Io]);
  Tap(s, *hub->IoPage->InputList->ViewForItem(4));  // input 5: Skip, others held elsewhere
}, 600);

Register ioOutputSel("settings", "setting", "io-output-selector", [](Stage& s) {
  Assignments();
  auto hub = SettingsHub(s);
  Tap(s, *hub->Touches[Setting::Io]);
  // Index 10 is output 11, assigned 7 in outputs.
  Tap(s, *hub->IoPage->OutputList->ViewForItem(10));
}, 600);

// Tools registered, none of them current: the table's notice.
Register barcode("settings", "setting", "barcode-no-tool", [](Stage& s) {
  Tools({"Front door left lower hinge bolt", "Rear door right upper hinge bolt"});
  auto dev = Application::Device();
  const int32_t current = dev->CurrTdx;
  // With no tool current, the barcode page shows its notice even though two tools are registered.
  dev->CurrTdx = -1;
  auto hub = SettingsHub(s);
  Tap(s, *hub->Touches[Setting::Barcode]);
  // This replaces the hub's close, so it clears the tools itself and restores the saved current
  // index.
  s.close = [current] {
    Tools({});
    Application::Device()->CurrTdx = current;
  };
});

// Leaving the settings with the settings folder replaced by a file.
Register saveFailed("operation", "home", "setting-save-failed", [](Stage& s) {
  auto dir = std::make_shared<test::TempDir>();
  // A plain file named "files" is made in the temporary folder.
  test::WriteFile("files", "");
  auto dev = Application::Device();
  dev->SetSysPwd(u"2468");
  auto home = Core::New<Page::Home>();
  s.root->PresentDialog(home);
  s.driver.RunFor(50);
  // The system password is set, then the login is typed and confirmed, so the Setting button can
  // be used.
  s.driver.TapText("Login");
  s.driver.RunUntilIdle();
  home->Password->TextBox->OnSetString(u"2468");
  Tap(s, *home->Password->OkButton);
  s.driver.TapText("Setting");
  s.driver.RunUntilIdle();
  // If the opened screen is not a Setting, the back tap is skipped and the shot shows whatever is
  // open.
  auto hub = std::dynamic_pointer_cast<Setting>(home->OpenScreen(Page::Home::Setting));
  if (hub) Tap(s, *hub->Touches[Setting::BackHome]);
  // Only the folder is released at close; leaving it alive until then keeps the file in place
  // while the settings screen closes.
  s.close = [dir]() mutable { dir.reset(); };
}, 600);

}  // namespace
