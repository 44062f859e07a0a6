// The earlier program's settings screen (its one operation page with both
// choosers, the I/O page with its selector and clear question, the log page,
// the share page, the factory reset's question) and its system hub (device
// information, network addresses, the vendor page, the debug switches).
#include <glib.h>

#include <memory>

#include "edition1/gui/page/settings/setting_operation.hpp"
#include "gui/application/device.hpp"
#include "gui/page/job/setting_barcode.hpp"
#include "gui/page/system/system.hpp"
#include "gui/unit/p2p_select_folder.hpp"
#include "gui/unit/p2p_select_type.hpp"
#include "native/barcode.h"
#include "native/job.h"
#include "native/setting.h"
#include "tests/support/regtools.hpp"
#include "tests/support/support.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Core::Ref;
using Page::Setting;
using tour::Register;
using tour::Stage;

void Tap(Stage& s, const Core::View& v) {
  s.driver.Tap(Core::TestDriver::CenterOf(v));
  s.driver.RunFor(400);
}

}  // namespace

// The settings screen as the home screen presents it.
Ref<Setting> tour::SettingsHub(Stage& s) {
  auto hub = Core::New<Setting>();
  s.root->PresentDialog(hub);
  s.driver.RunFor(50);
  return hub;
}

namespace {

Ref<Setting> OnPage(Stage& s, int32_t entry) {
  auto hub = tour::SettingsHub(s);
  Tap(s, *hub->Touches[size_t(entry)]);
  return hub;
}

// Every radio row on its right, both choosers shown with names as long as
// they are kept.
Register operation("ed1-settings", "setting", "operation-choosers", [](Stage& s) {
  auto dev = Application::Device();
  for (auto set : {&Application::DeviceClass::OnSetOpmode, &Application::DeviceClass::OnSetScrewCountDir,
                   &Application::DeviceClass::OnSetScrewCountUnit, &Application::DeviceClass::OnSetJobSelType,
                   &Application::DeviceClass::OnSetBarcodeIF})
    ((*dev).*set)(1);
  dev->OnSetAutoStartJobOnBoot(true);
  dev->OnSetBitSocketTray(true);
  dev->OnSetBackupManager(true);
  dev->SetDefaultJobName(u"Front door left hinge assembly W");
  dev->SetBstToolName(u"Front door left lower hinge bolt");
  tour::SettingsHub(s);
});

Register operationJobs("ed1-settings", "setting", "operation-select-job", [](Stage& s) {
  auto dir = std::make_shared<test::TempDir>();
  g_mkdir_with_parents(JOB_DIR, 0755);
  load_job();
  auto dev = Application::Device();
  for (auto* name : {"Front door assembly", "Rear door assembly", "Tailgate hinge"}) dev->JobCreateNew(Core::S(name));
  dev->OnSetAutoStartJobOnBoot(true);
  auto hub = tour::SettingsHub(s);
  auto page = std::dynamic_pointer_cast<ed1::SettingOperation>(Core::FindByName(hub, "OperationPage"));
  if (page) Tap(s, *page->JobButton);
  s.close = [dir]() mutable {
    test::TempDir empty;
    g_mkdir_with_parents(JOB_DIR, 0755);
    load_job();
    dir.reset();
  };
});

// Inputs with every function, alarm reset among them; outputs likewise.
void Assignments() {
  const uint32_t inputs[16] = {1, 2, 3, 0, 9, 10, 11, 0, 12, 13, 14, 0, 15, 0, 0, 8};
  const uint32_t outputs[16] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 7, 0, 1, 0, 0, 2};
  for (int i = 0; i < 16; i++) {
    setting.io.input[i] = inputs[i];
    setting.io.output[i] = outputs[i];
  }
}

Register io("ed1-settings", "setting", "io", [](Stage& s) {
  Assignments();
  OnPage(s, Setting::Io);
});

Register ioClear("ed1-settings", "setting", "io-clear", [](Stage& s) {
  Assignments();
  Tap(s, *OnPage(s, Setting::Io)->IoPage->InputClearButton);
});

// Input 5 (Skip): the functions other inputs hold, alarm reset among them, greyed.
Register ioInputSel("ed1-settings", "setting", "io-input-selector", [](Stage& s) {
  Assignments();
  Tap(s, *OnPage(s, Setting::Io)->IoPage->InputList->ViewForItem(4));
}, 600);

Register log("ed1-settings", "setting", "log", [](Stage& s) { OnPage(s, Setting::Log); });

// The barcode page of the current tool (of eight with names as long as they
// are kept), its switch on and its table full of codes of 32 characters.
Core::Ref<Page::SettingBarcode> SettingsBarcode(Stage& s) {
  auto dir = std::make_shared<test::TempDir>();
  test::ClearRegTools();
  test::AddLongNamedTools();
  Barcode_Load();
  auto dev = Application::Device();
  dev->OnSetCurrTdx(1);
  dev->SetSettingBarcodeTdx(1, true);
  const int32_t presets[] = {3, 16, 17, 15, 1, 7, 2, 9, 4, 5, 6, 8};
  for (int i = 0; i < 12; i++) {
    Core::String code = i == 1 ? Core::String(32, u'W') : u"LOT-" + Core::FromInt(7700 + i) + u"-ABCDEFGHIJKLMNOPQRSTUV";
    dev->BarcodeAddPreset(1, code, i % 3 == 0 ? 1 : 0, i % 3 == 0 ? 25 : 0, i % 3 == 0 ? 32 : 0, presets[i]);
  }
  auto hub = OnPage(s, Setting::Barcode);
  s.close = [dir]() mutable {
    Application::Device()->OnSetCurrTdx(-1);
    test::ClearRegTools();
    dir.reset();
    Barcode_Load();
  };
  return hub->BarcodePage;
}

Register settingsBarcode("ed1-settings", "setting", "barcode", [](Stage& s) {
  if (auto t = SettingsBarcode(s)) t->List->SetSelectedItem(1);
});

// "Select All" tapped: every code ticked, the button offering to untick them.
Register settingsBarcodeAll("ed1-settings", "setting", "barcode-select-all", [](Stage& s) {
  if (auto t = SettingsBarcode(s)) Tap(s, *t->Menu->Buttons[8]);
});

Register settingsNetwork("ed1-settings", "setting", "network", [](Stage& s) { OnPage(s, Setting::Network); });

Register share("ed1-settings", "setting", "share", [](Stage& s) { OnPage(s, Setting::Share); });

Register reset("ed1-settings", "setting", "system-factory-reset", [](Stage& s) {
  Tap(s, *OnPage(s, Setting::System)->SystemPage->ResetApplyButton);
});

// A file name holding "/" refused over the folder picker.
Register p2pSlash("ed1-settings", "setting", "system-p2p-name-slash", [](Stage& s) {
  auto dir = std::make_shared<test::TempDir>();
  g_mkdir_with_parents("files/setting", 0755);
  auto page = OnPage(s, Setting::System)->SystemPage;
  Tap(s, *page->P2PButton);
  if (!page->SelectType) return;
  Tap(s, *page->SelectType->TypeRadios[0]);
  Tap(s, *page->SelectType->OkButton);
  if (!page->SelectFolder) return;
  page->SelectFolder->OnSetFilename(u"line 2/backup");
  Tap(s, *page->SelectFolder->OkButton);
  s.close = [dir]() mutable { dir.reset(); };
}, 600);

// ---- system hub -------------------------------------------------------------

Ref<Page::System> SystemHub(Stage& s, int32_t level) {
  Application::Device()->AccessLevel = level;
  auto hub = Core::New<Page::System>();
  s.root->PresentDialog(hub);
  s.driver.RunFor(50);
  return hub;
}

// The hub's entries as the earlier program has them: six, each on one line.
enum : int32_t { kNetwork = 3, kDebug = 4, kVendor = 5 };

Register infoAdmin("ed1-system", "hub", "device-info-admin", [](Stage& s) { SystemHub(s, 1); });

// The serial in a vendor file of a working folder of the shot's own.
Register infoService("ed1-system", "hub", "device-info-service", [](Stage& s) {
  auto dir = std::make_shared<test::TempDir>();
  auto dev = Application::Device();
  dev->GetVendorInfo()->Info = u"CL-2612-0042";
  dev->SetVendorInfo();
  SystemHub(s, 2);
  s.close = [dir]() mutable {
    Application::Device()->GetVendorInfo()->Info.clear();
    dir.reset();
  };
});

Register network("ed1-system", "hub", "network", [](Stage& s) { Tap(s, *SystemHub(s, 1)->Touches[kNetwork]); });

Register vendor("ed1-system", "hub", "vendor", [](Stage& s) { Tap(s, *SystemHub(s, 2)->Touches[kVendor]); });

// Closing removes the page the hub added to the root.
Register debug("ed1-system", "debug", "switches", [](Stage& s) {
  auto hub = SystemHub(s, 2);
  Tap(s, *hub->Touches[kDebug]);
  Ref<Page::Debug> page = hub->DebugPage.lock();
  if (page) page->PresentDebugSetting();
  s.close = [page]() mutable {
    if (page && page->Owner()) page->Owner()->Remove(page);
    Application::Device()->DebugPageOpen = false;
    page.reset();
  };
}, 600);

}  // namespace
