// The system hub and its pages: device information at each level, the
// upgrade pop-up, storage, network information, parameter maps with the file
// picker, the vendor page and the touch test, the debug page and its
// switches, and the three peer-to-peer pickers where they open.
#include <glib.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "gui/page/system/system.hpp"
#include "gui/page/system/system_param_xml.hpp"
#include "gui/unit/p2p_select_file.hpp"
#include "gui/unit/p2p_select_type.hpp"
#include "tests/support/support.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Core::Ref;
using tour::Register;
using tour::Stage;

// A working folder with maps and an upgrade file, and a test root with the
// internal storage and (when card) the micro SD card; gone when the shot closes.
struct Work {
  // Held through a unique_ptr and built before the constructor body runs, so dir->path() is
  // already available when QTD_ROOT is set below.
  std::unique_ptr<test::TempDir> dir = std::make_unique<test::TempDir>();
  // With card set, the root also gets the card's mount folder and device node; the storage shot
  // with state "card" passes true, every other shot keeps the default.
  explicit Work(bool card = false) {
    // g_mkdir_with_parents creates any missing parent folders, so "root" does not have to exist
    // first; its result is not checked.
    for (const char* d : {"files/maps", "xmap", "root/media/mmcblk3p2", "root/dev"})
      g_mkdir_with_parents(d, 0755);
    // The four maps come from the source tree's data folder. KWV.xml is copied apart into
    // files/maps because the file-picker and model-mismatch shots choose it by that path.
    for (const char* m : {"LN.xml", "LNV.xml", "KJ.xml", "KJV.xml"})
      test::WriteFile(std::string("xmap/") + m, test::ReadFile(std::string(QTD_SOURCE_DIR) + "/data/xmap/" + m));
    test::WriteFile("files/maps/KWV.xml", test::ReadFile(std::string(QTD_SOURCE_DIR) + "/data/xmap/KWV.xml"));
    // The upgrade file's content is a single character; the upgrade shots refer to it only by
    // name, as "app-1.30.3.vkr" or "./files/app-1.30.3.vkr".
    test::WriteFile("files/app-1.30.3.vkr", "x");
    if (card) {
      g_mkdir_with_parents("root/media/mmcblk1p1", 0755);
      test::WriteFile("root/dev/mmcblk1p1", "");
    }
    // The last argument of setenv is 1, so a value left by an earlier shot is replaced. The
    // variable is set only after the folders under root exist.
    setenv("QTD_ROOT", (dir->path() + "/root").c_str(), 1);
    // Called last, after every map file has been written, so whatever it parses includes the
    // copies made above.
    Application::CurrentDevice()->XmlParsingAll();
  }
  // The destructor body runs before the members are destroyed, so QTD_ROOT is unset before dir and
  // its folders go.
  ~Work() { unsetenv("QTD_ROOT"); }
};

// The close lambda holds a copy of the shared_ptr, so the working folder outlives the build and
// lasts until the tour closes the shot. reset drops that last reference, and mutable is needed
// because it changes the captured copy.
void Keep(Stage& s, std::shared_ptr<Work> w) {
  s.close = [w]() mutable { w.reset(); };
}

// Goes through the driver's touch path at the view's centre, then runs 400 ms so the tap's
// response has appeared before the caller goes on.
void Tap(Stage& s, const Core::View& v) {
  s.driver.Tap(Core::TestDriver::CenterOf(v));
  s.driver.RunFor(400);
}

// AccessLevel is set before the page is created, so the hub is built at that level. The shots use
// 0 for guest and 2 for service.
Ref<Page::System> Hub(Stage& s, int32_t level) {
  Application::Device()->AccessLevel = level;
  auto hub = Core::New<Page::System>();
  s.root->PresentDialog(hub);
  // A short run after presenting, so the hub's parts exist and are laid out before callers tap
  // them.
  s.driver.RunFor(50);
  return hub;
}

// Work is created before the hub, so QTD_ROOT and the maps are in place when the page builds.
Register guest("system", "hub", "device-info-guest", [](Stage& s) {
  auto w = std::make_shared<Work>();
  Hub(s, 0);
  Keep(s, w);
});

Register service("system", "hub", "device-info-service", [](Stage& s) {
  auto w = std::make_shared<Work>();
  auto dev = Application::Device();
  // The vendor text is set and saved before the hub is built, then cleared and saved again at the
  // end of build, so it does not carry into later shots.
  dev->GetVendorInfo()->Info = u"CL-2612-0042";
  dev->SetVendorInfo();
  Hub(s, 2);
  dev->GetVendorInfo()->Info.clear();
  dev->SetVendorInfo();
  Keep(s, w);
});

Register password("system", "hub", "upgrade-password", [](Stage& s) {
  auto w = std::make_shared<Work>();
  auto hub = Hub(s, 1);
  // Tapped at access level 1; the shot is named for the password prompt this brings up.
  Tap(s, *hub->Info->UpgradeButton);
  Keep(s, w);
});

Register upgradeChosen("system", "sw-upgrade", "file-chosen", [](Stage& s) {
  auto w = std::make_shared<Work>();
  auto hub = Hub(s, 1);
  // PresentUpgrade is called directly instead of through the button, which skips the password step
  // shown in the previous shot.
  hub->Info->PresentUpgrade();
  s.driver.RunFor(50);
  // Fills the file box as if a file had been picked, without opening a picker.
  hub->Info->Upgrade->FileBox->OnSetString(u"app-1.30.3.vkr");
  Keep(s, w);
});

// Builds the in-progress look by hand: both buttons are hidden, the bar and progress are shown,
// and the timer runs for 4200 ms so the progress advances. The timer is then switched off, and the
// short 50 ms settle keeps the picture at that point.
Register upgradeCounting("system", "sw-upgrade", "counting", [](Stage& s) {
  auto w = std::make_shared<Work>();
  auto hub = Hub(s, 1);
  hub->Info->PresentUpgrade();
  auto up = hub->Info->Upgrade;
  up->UpgradeButton->SetVisible(false);
  up->CancelButton->SetVisible(false);
  up->Bar->SetVisible(true);
  up->Progress->SetVisible(true);
  up->FileBox->OnSetString(u"app-1.30.3.vkr");
  up->Timer->SetEnabled(true);
  s.driver.RunFor(4200);
  up->Timer->SetEnabled(false);
  Keep(s, w);
}, 50);

Register upgradeInvalid("system", "sw-upgrade", "invalid-file", [](Stage& s) {
  auto w = std::make_shared<Work>();
  auto hub = Hub(s, 1);
  hub->Info->PresentUpgrade();
  s.driver.RunFor(50);
  // The error is opened straight on the upgrade pop-up with its text; no invalid file is actually
  // loaded.
  hub->Info->Upgrade->PresentDialog1(u"Error", u"Failed to upgrade.\n\nPlease retry.", {});
  Keep(s, w);
});

// The hub at a level with one menu entry pressed.
Register EntryShot(const char* screen, const char* state, int32_t level, Page::System::Entry entry, bool card = false) {
  // Captures by value because the lambda runs long after EntryShot returns. The 1200 ms settle
  // lets the page opened by the entry finish appearing.
  return Register("system", screen, state, [=](Stage& s) {
    auto w = std::make_shared<Work>(card);
    // Touches is indexed by the Entry value, so the tap goes through the same button a user would
    // press.
    Tap(s, *Hub(s, level)->Touches[entry]);
    Keep(s, w);
  }, 1200);
}

// Each element's construction registers its shot during static initialisation, in the order
// listed.
Register entryShots[] = {
    EntryShot("storage", "no-card", 0, Page::System::Storage),
    EntryShot("storage", "card", 0, Page::System::Storage, true),
    EntryShot("network", "default", 0, Page::System::Network),
    EntryShot("param-xml", "rows", 1, Page::System::Xml),
    EntryShot("param-xml", "guest", 0, Page::System::Xml),
    EntryShot("vendor", "default", 2, Page::System::VendorEntry),
};

// UpdateKWV is called with a null sender, as a slot, to open the file picker. The relative path
// then matches the KWV.xml that Work copied into files/maps.
Register xmlPicker("system", "param-xml", "file-picker", [](Stage& s) {
  auto w = std::make_shared<Work>();
  auto hub = Hub(s, 1);
  Tap(s, *hub->Touches[Page::System::Xml]);
  hub->ParamXml->UpdateKWV(nullptr);
  s.driver.RunFor(50);
  hub->ParamXml->SelectFile->FileBox->OnSetString(u"./files/maps/KWV.xml");
  Keep(s, w);
});

Register xmlMismatch("system", "param-xml", "model-mismatch", [](Stage& s) {
  auto w = std::make_shared<Work>();
  auto hub = Hub(s, 1);
  Tap(s, *hub->Touches[Page::System::Xml]);
  // The target type and the chosen file are set directly. TimerProc then runs the load step with
  // them, which gives the model-mismatch state.
  hub->ParamXml->TargetType = 2;
  hub->ParamXml->ChosenFile = u"./files/maps/KWV.xml";
  hub->ParamXml->TimerProc(nullptr);
  Keep(s, w);
});

Register vendorConfirm("system", "vendor", "delete-all-xml", [](Stage& s) {
  auto w = std::make_shared<Work>();
  auto hub = Hub(s, 2);
  Tap(s, *hub->Touches[Page::System::VendorEntry]);
  Tap(s, *hub->Vendor->DeleteXmlButton);
  Keep(s, w);
});

// After Start, seven taps go along y = 600 at x = 200, 300 … 800 (200 + 6 × 100), with 400 ms
// after each.
Register touchTest("system", "touch-test", "counting", [](Stage& s) {
  auto w = std::make_shared<Work>();
  auto hub = Hub(s, 2);
  Tap(s, *hub->Touches[Page::System::VendorEntry]);
  Tap(s, *hub->Vendor->StartButton);
  for (int i = 0; i < 7; i++) {
    s.driver.Tap({200 + i * 100, 600});
    s.driver.RunFor(400);
  }
  Keep(s, w);
});

// Writes 30 debug lines with i % 8 as the tool number, so i = 9 reads "tool 1". The page is
// reached through the hub's weak pointer; lock or the cast yields null if it is gone or of another
// type.
Ref<Page::Debug> DebugOver(Stage& s) {
  auto hub = Hub(s, 2);
  Tap(s, *hub->Touches[Page::System::DebugEntry]);
  auto dev = Application::Device();
  for (int i = 0; i < 30; i++)
    dev->DebugWrite(1, Core::FromNative(("ToolManager_Connect.412 : tool " + std::to_string(i % 8) +
                                         " connected (state 3)").c_str()));
  s.driver.RunFor(50);
  return std::dynamic_pointer_cast<Page::Debug>(hub->DebugPage.lock());
}

// Closing removes the page the hub added to the root; more runs before.
void DebugClose(Stage& s, std::shared_ptr<Work> w, Ref<Page::Debug> page, std::function<void()> more = nullptr) {
  // The extra step runs first, while the page is still shown. The page is then removed from its
  // owner, the device's open flag is cleared, and the working folder is dropped last.
  s.close = [w, page, more]() mutable {
    if (more) more();
    // Skips removal when the page is null or no longer attached.
    if (page && page->Owner()) page->Owner()->Remove(page);
    Application::Device()->DebugPageOpen = false;
    w.reset();
  };
}

Register debugLines("system", "debug", "lines", [](Stage& s) {
  auto w = std::make_shared<Work>();
  DebugClose(s, w, DebugOver(s));
});

// The Modbus flag is set before the settings are presented so its switch shows as on. It is set
// back to 0 by the extra close step.
Register debugSetting("system", "debug", "switches", [](Stage& s) {
  auto w = std::make_shared<Work>();
  auto page = DebugOver(s);
  Application::Device()->OnSetDebugFlagModbus(1);
  page->PresentDebugSetting();
  DebugClose(s, w, page, [] { Application::Device()->OnSetDebugFlagModbus(0); });
});

// The upgrade pop-up over the device information of the hub.
Ref<Page::SwUpgrade> Upgrade(Stage& s) {
  // Keeps its own Work, so the shots built on it need no working folder of their own.
  auto w = std::make_shared<Work>();
  auto hub = Hub(s, 1);
  hub->Info->PresentUpgrade();
  s.driver.RunFor(50);
  Keep(s, w);
  return hub->Info->Upgrade;
}

// The button is tapped while the file box is still empty.
Register upgradeNoFile("system", "sw-upgrade", "no-file", [](Stage& s) { Tap(s, *Upgrade(s)->UpgradeButton); });

Register upgradeConfirm("system", "sw-upgrade", "confirm", [](Stage& s) {
  auto up = Upgrade(s);
  up->FileBox->OnSetString(u"./files/app-1.30.3.vkr");
  Tap(s, *up->UpgradeButton);
});

Register upgradeDone("system", "sw-upgrade", "restart", [](Stage& s) {
  Upgrade(s)->PresentDialog1(u"Success", u"Press OK to restart the system.", {});
});

// The map page's other answers, through its own pop-up.
struct XmlMessage {
  const char* state;
  const char16_t *title, *text;
};
// One shot per entry. Each message is only displayed; none of these conditions is produced by a
// real load.
const XmlMessage kXmlMessages[] = {
    {"no-file", u"Error", u"Please select file to load."},
    {"updated", u"Message", u"Updated successfully"},
    {"invalid-xml", u"Error", u"Update failed, invalid xml format"},
    {"write-failed", u"Error", u"Update failed, the map could not be written"},
    {"refused-register", u"Error",
     u"Update failed, register 2147483647 of \"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW...\" is beyond 3999"},
    {"refused-entities", u"Error", u"Update failed, entity declarations are not allowed (line 838861)"},
};
// Built as a global object so its constructor registers every entry at static initialisation. The
// Register temporary registers in its own constructor, and m is captured by copy for the later
// build.
struct XmlMessageShots {
  XmlMessageShots() {
    for (const XmlMessage& m : kXmlMessages)
      Register("system", "param-xml", m.state, [m](Stage& s) {
        auto w = std::make_shared<Work>();
        auto hub = Hub(s, 1);
        Tap(s, *hub->Touches[Page::System::Xml]);
        hub->ParamXml->OpenDialog1(m.title, m.text, {});
        Keep(s, w);
      });
  }
} xmlMessageShots;

// Saving the debug lines: the question, the wait and the answer.
Register debugSave("system", "debug", "save-confirm", [](Stage& s) {
  auto w = std::make_shared<Work>();
  auto page = DebugOver(s);
  Tap(s, *page->SaveButton);
  DebugClose(s, w, page);
});

// "Save?" answered OK: the wait, then (after the save's timer) the answer.
void SaveAnswered(Stage& s) {
  auto w = std::make_shared<Work>();
  auto page = DebugOver(s);
  page->PresentDialog2(u"Confirmation", u"Save?", u"save");
  page->DismissDialog2(page->Dialog2->OkButton.get());
  DebugClose(s, w, page);
}

Register debugWait("system", "debug", "save-wait", SaveAnswered, 20);
Register debugSaved("system", "debug", "save-complete", SaveAnswered);

// The scrim is presented before the picker so it sits beneath it, and it is stored on the picker.
// BeginModal follows presentation.
template <class T>
Ref<T> Picker(Stage& s) {
  auto p = Core::New<T>();
  p->Scrim = Core::New<Unit::Scrim>();
  s.root->PresentDialog(p->Scrim);
  s.root->PresentDialog(p, nullptr, nullptr, true);
  p->BeginModal();
  return p;
}

// The type picker of the system settings page, opened by its P2P button.
Ref<Page::SettingSystem> P2PType(Stage& s) {
  auto hub = tour::SettingsHub(s);
  Tap(s, *hub->Touches[Page::Setting::System]);
  Tap(s, *hub->SystemPage->P2PButton);
  return hub->SystemPage;
}

// "Save" (the type chosen at first) confirmed: the settings are written to the
// working folder and the folder picker proposes the archive's name.
Register folder("tools", "p2p-select-folder", "default", [](Stage& s) {
  auto w = std::make_shared<Work>();
  Tap(s, *P2PType(s)->SelectType->OkButton);
  Keep(s, w);
});

// The restore button of a KJ tool's row in the tool box, a file chosen.
Register file("tools", "p2p-select-file", "with-option", [](Stage& s) {
  auto box = tour::PickerBox(s);
  Core::Point restore = Core::TestDriver::CenterOf(*box->RestoreArea);
  restore.y = Core::TestDriver::CenterOf(*box->ToolList->ViewForItem(0)).y;
  s.driver.Tap(restore);
  s.driver.RunFor(400);
  if (box->SelectFile) box->SelectFile->FileBox->OnSetString(u"./files/tool1/Params_KJ_FW1.40.csv");
});

// The extension is set before Browse is tapped, so the browser is opened with ".xml".
Register fileBrowser("tools", "p2p-select-file", "browser", [](Stage& s) {
  auto w = std::make_shared<Work>();
  auto p = Picker<Unit::P2P_SelectFile>(s);
  p->Extension = u".xml";
  Tap(s, *p->BrowseButton);
  Keep(s, w);
});

// Only opens the type picker; nothing is chosen.
Register type("tools", "p2p-select-type", "default", [](Stage& s) { P2PType(s); });

}  // namespace
