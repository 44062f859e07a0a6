// The home screen with its menus and pop-ups, the status bar with tools and
// devices, the top-down tool box, the tool-prompt panel and the tool rows.
#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "gui/application/device.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "gui/unit/disco_tools_item.hpp"
#include "gui/unit/please_select_tool.hpp"
#include "gui/unit/reg_tools_item.hpp"
#include "gui/unit/select_fasten_tool_item.hpp"
#include "kit/core/list.hpp"
#include "native/tools.h"
#include "tests/support/entry.hpp"
#include "tests/support/regtools.hpp"
#include "tests/support/support.hpp"
#include "tests/support/views.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Core::Ref;
using tour::Home;
using tour::PickerBox;
using tour::Register;
using tour::Stage;

// Three registered tools: connected, connecting, one connection up.
void Tools(int count = 3) {
  test::ClearRegTools();
  struct {
    const char* name;
    const char* serial;
    uint8_t type;
    uint32_t model, state;
    uint16_t fw;
    uint32_t ip;
  } tools[] = {{"Front door left", "A1B2C3D4", 2, 3201, 3, 1405, 0xC0A80A15},
               {"Front door right", "E5F6G7H8", 4, 1500, 2, 1005, 0xC0A88314},
               {"Tailgate", "J9K0L1M2", 5, 800, 4, 2011, 0xC0A88316}};
  for (int i = 0; i < count && i < 3; i++) {
    RegTool_t t = test::RegTool(tools[i].name, tools[i].type, tools[i].state);
    g_strlcpy(t.reportedName, tools[i].serial, sizeof t.reportedName);
    t.modelNumber = tools[i].model;
    t.fwVersion = tools[i].fw;
    t.ip = tools[i].ip;
    t.port = 5020;
    const uint8_t mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, uint8_t(0x5e + i)};
    memcpy(t.mac, mac, 6);
    test::AddRegTool(t);
  }
}

// A test root (not the working folder) with a USB stick, the barcode scanner,
// a tray and the Wi-Fi adapter; removed when the shot closes.
struct DeviceRoot {
  std::string path;
  DeviceRoot() {
    char* d = g_dir_make_tmp("qtdtour-XXXXXX", nullptr);
    path = d;
    g_free(d);
    for (auto* p : {"/media/sda1", "/dev/input"}) g_mkdir_with_parents((path + p).c_str(), 0755);
    test::WriteFile(path + "/dev/sda1", "");
    test::WriteFile(path + "/dev/input/event1", "");
    setenv("QTD_ROOT", path.c_str(), 1);
  }
  ~DeviceRoot() {
    unsetenv("QTD_ROOT");
    for (auto* p : {"/dev/input/event1", "/dev/sda1", "/dev/input", "/dev", "/media/sda1", "/media", ""})
      g_remove((path + p).c_str());
  }
};

std::shared_ptr<DeviceRoot> Devices() {
  auto dir = std::make_shared<DeviceRoot>();
  auto dev = Application::Device();
  dev->nativeServices.wifiConnected = [] { return 1; };
  dev->nativeServices.bstStatus = [] { return 2; };
  dev->RefreshDrvs();
  return dir;
}

// Types entry into the home screen's login pop-up and confirms it.
void Login(Stage& s, Page::Home& home, const char16_t* entry) {
  s.driver.TapText("Login");
  s.driver.RunUntilIdle();
  home.Password->TextBox->OnSetString(entry);
  test::TouchView(s.driver, *home.Password->OkButton);
}

void Cleanup(Stage& s, std::shared_ptr<DeviceRoot> dir) {
  s.close = [dir]() mutable { dir.reset(); };
}

Register homeGuest("operation", "home", "guest", [](Stage& s) {
  Tools();
  auto dir = Devices();
  Application::Device()->OnSetCurrTdx(0);
  Home(s);
  Cleanup(s, dir);
}, 1100);

Register homeAdmin("operation", "home", "administrator", [](Stage& s) {
  Tools();
  Application::Device()->SetSysPwd(u"2468");
  Login(s, *Home(s), u"2468");
}, 1100);

Register homePassword("operation", "home", "password-refused", [](Stage& s) {
  Login(s, *Home(s), u"1357");
}, 200);

// The file browser of the home screen's tile, in a working folder of its own.
Register homeBrowser("operation", "home", "file-browser", [](Stage& s) {
  auto dir = std::make_shared<test::TempDir>();
  g_mkdir_with_parents("files/image", 0755);
  test::WriteFile("files/Params_KJ_FW1.40_Front_door_left_side_assembly_line_2_station_14_backup_2026-12-15.csv", "1\n");
  Application::Device()->SetSysPwd(u"2468");
  Login(s, *Home(s), u"2468");
  s.driver.RunFor(1000);
  s.driver.TapText("File browser");
  s.close = [dir]() mutable { dir.reset(); };
}, 300);

Register homeNotAvailable("operation", "home", "not-available", [](Stage& s) {
  auto home = Home(s);
  home->Makers[Page::Home::Monitor] = nullptr;  // a program without the monitor
  s.driver.TapText("Monitor");
});

Register homeScanning("operation", "home", "scanning", [](Stage& s) {
  auto home = Home(s);
  home->PresentScanning();
});

Register homeScanFailed("operation", "home", "scanning-failed", [](Stage& s) {
  auto home = Home(s);
  home->PresentScanning();
  home->ScanningTimeOutProc(nullptr);
});

// The log set to a micro SD card that is not there (an empty test root).
Register homeLogCard("operation", "home", "log-card-missing", [](Stage& s) {
  auto dir = std::make_shared<test::TempDir>();
  setenv("QTD_ROOT", dir->path().c_str(), 1);
  Application::Device()->OnSetLogPath(1);
  Home(s)->CheckLogLocation();
  unsetenv("QTD_ROOT");
  s.close = [dir]() mutable { dir.reset(); };
});

Register homeStorage("operation", "home", "storage-warning", [](Stage& s) {
  auto home = Home(s);
  home->UsedPercent = [](const Core::String&) { return 93; };
  home->StorageWarning();
});

Register statusBarTray("operation", "status-bar", "tray-failed", [](Stage& s) {
  Tools();
  auto dir = Devices();
  Home(s);
  Application::Device()->TriggerBstCommFail(1);
  Cleanup(s, dir);
}, 200);

// Eight tools, the current one's name of 32 characters whole, the device
// icons moved on to its right.
Register statusBarLongName("operation", "status-bar", "long-tool-name", [](Stage& s) {
  test::ClearRegTools();
  test::AddLongNamedTools();
  auto dir = Devices();
  Home(s);
  Application::Device()->OnSetCurrTdx(1);
  s.close = [dir]() mutable {
    dir.reset();
    test::ClearRegTools();
  };
}, 200);

Ref<Page::TopDownBox> OpenBox(Stage& s, int32_t level, int32_t current) {
  Home(s);
  auto dev = Application::Device();
  dev->AccessLevel = level;
  dev->OnSetCurrTdx(current);
  auto box = Core::New<Page::TopDownBox>();
  s.root->PresentDialog(box);
  box->BeginModal();
  return box;
}

Ref<Page::TopDownBox> Box(Stage& s, int32_t level, int tools) {
  Tools(tools);
  return OpenBox(s, level, tools ? 0 : -1);
}

Register boxGuest("operation", "top-down-box", "guest", [](Stage& s) { Box(s, 0, 3); });
Register boxLongNames("operation", "top-down-box", "long-names", [](Stage& s) {
  test::ClearRegTools();
  test::AddLongNamedTools();
  OpenBox(s, 1, 1);
  s.close = [] { test::ClearRegTools(); };
});
Register boxAdmin("operation", "top-down-box", "administrator", [](Stage& s) { Box(s, 1, 3); });
Register boxEmpty("operation", "top-down-box", "no-tools", [](Stage& s) { Box(s, 0, 0); });
Register boxError("operation", "top-down-box", "editor-not-available", [](Stage& s) {
  auto box = Box(s, 1, 3);
  test::TouchView(s.driver, *box->EditArea);
});

}  // namespace

// The parameter backup and restore pickers of a tool's row, in a working
// folder of their own.
Ref<Page::TopDownBox> tour::PickerBox(Stage& s) {
  auto dir = std::make_shared<test::TempDir>();
  g_mkdir_with_parents("files/tool1", 0755);
  test::WriteFile("files/tool1/Params_KJ_FW1.40.csv", "1\n");
  auto box = Box(s, 1, 3);
  s.close = [dir]() mutable { dir.reset(); };
  return box;
}

namespace {

Register boxBackup("operation", "top-down-box", "backup-folder", [](Stage& s) {
  PickerBox(s)->OpenSelectFolder(u"Params_KJ_FW1.40.csv");
});

Register boxRestore("operation", "top-down-box", "restore-file", [](Stage& s) { PickerBox(s)->OpenSelectFile(u".csv"); });

Register boxRestoreEmpty("operation", "top-down-box", "restore-no-file", [](Stage& s) {
  auto box = PickerBox(s);
  box->OpenSelectFile(u".csv");
  box->CloseSelectFile(box->SelectFile->OkButton.get());
});

// A restore file refused at a register number beyond 16 bits, on its last
// possible line.
Register boxRestoreRefused("operation", "top-down-box", "restore-register-refused", [](Stage& s) {
  PickerBox(s)->OpenDialog1(u"Error", u"Invalid data file.\nLine 838861: register number out of range.", u"do not care");
});

// A file name the backup refuses.
Register boxBackupRefused("operation", "top-down-box", "backup-name-refused", [](Stage& s) {
  auto box = PickerBox(s);
  box->OpenSelectFolder(u"Params?");
  box->CloseSelectFolder(box->SelectFolder->OkButton.get());
});

Register selectTool("operation", "please-select-tool", "default", [](Stage& s) {
  auto p = test::Place<Unit::PleaseSelectTool>(*s.root, {0, 60, 1280, 800});
});

// The rows of the tool lists of other screens, in lists of their own.
Register rows("unit", "tool-rows", "lists", [](Stage& s) {
  Tools();
  auto dev = Application::Device();
  auto list = [&](Core::Rect r, std::function<Ref<Core::Group>()> make, auto fill) {
    auto l = Core::New<Core::VerticalList>();
    l->SetBounds(r);
    l->SetItemHeight(60);
    l->SetItemClass(make);
    Core::WeakRef<Core::VerticalList> weak = l;  // the list holds the slot
    l->OnLoadItem = Core::Slot::Function([weak, fill](Core::Object*) {
      if (auto list = weak.lock()) fill(list->CurrentView, list->CurrentItem);
    });
    s.root->Add(l);
    l->SetNoOfItems(3);
    l->SetSelectedItem(1);
  };
  list({20, 100, 820, 280}, [] { return std::static_pointer_cast<Core::Group>(Core::New<Unit::SelectFastenToolItem>()); },
       [dev](Ref<Core::Group> v, int i) {
         std::static_pointer_cast<Unit::SelectFastenToolItem>(v)->ShowTool(i, *dev->GetRegToolInfo(i));
       });
  list({20, 320, 620, 500}, [] { return std::static_pointer_cast<Core::Group>(Core::New<Unit::RegToolsItem>()); },
       [dev](Ref<Core::Group> v, int i) {
         std::static_pointer_cast<Unit::RegToolsItem>(v)->Show(i, *dev->GetRegToolInfo(i));
       });
  list({660, 320, 1260, 500}, [] { return std::static_pointer_cast<Core::Group>(Core::New<Unit::DiscoToolsItem>()); },
       [](Ref<Core::Group> v, int i) {
         std::static_pointer_cast<Unit::DiscoToolsItem>(v)->Show(i, u"SN0000" + Core::FromInt(i), 1 + i, 1000 + i);
       });
});

}  // namespace
