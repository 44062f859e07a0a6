// The barcode table screens, empty and filled, and their rule editors; the
// pop-ups of the tool tables over the screens that show those tables.
#include <glib.h>

#include "gui/application/device.hpp"
#include "gui/page/job/barcode.hpp"
#include "gui/page/job/param_barcode.hpp"
#include "gui/page/job/setting_barcode.hpp"
#include "native/barcode.h"
#include "native/tools.h"
#include "tests/support/entry.hpp"
#include "tests/support/regtools.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"

namespace {

using tour::Register;
using tour::Stage;

// Empty tables and two registered tools (no links); all gone again on close.
void Tables() {
  test::ClearRegTools();
  for (auto [name, type] : {std::pair{"KJV-A1", 3}, std::pair{"KJ-B2", 2}})
    test::AddRegTool(test::RegTool(name, (uint8_t)type));
  Barcode_Load();
}

void Untables(Stage& s) {
  s.close = [] {
    Application::Device()->CurrTdx = -1;
    g_mutex_lock(&regTools.mutex);
    for (guint i = 0; i < regTools.array->len; i++) {
      RegTool_t* t = ToolManager_GetRegTool((int)i);
      if (t->barcodes) g_array_free(t->barcodes, TRUE);
      t->barcodes = nullptr;
    }
    g_array_set_size(regTools.array, 0);
    g_mutex_unlock(&regTools.mutex);
    Barcode_Load();
  };
}

void JobRules() {
  auto dev = Application::Device();
  dev->BarcodeAddJob(8, u"A7-2291-0042", 1, 4, 7, u"Door assembly left");
  dev->BarcodeAddJob(8, u"HOOD-STD", 0, 0, 0, u"Hood");
  dev->BarcodeAddJob(8, u"{x}%clr1", 0, 0, 0, u"Markup test");
  for (int i = 0; i < 8; i++)
    dev->BarcodeAddJob(8, u"SER-10" + Core::FromInt(i), 1, 1, 3, u"Series job " + Core::FromInt(i + 1));
}

Core::Ref<Page::Barcode> JobTable(Stage& s, bool filled = false) {
  Tables();
  Untables(s);
  if (filled) JobRules();
  auto t = Core::New<Page::Barcode>();
  s.root->PresentDialog(t);
  s.driver.Pass();
  return t;
}

Register jobEmpty("job", "barcode", "empty", [](Stage& s) { JobTable(s); });

Register jobFilled("job", "barcode", "filled", [](Stage& s) {
  auto t = JobTable(s, true);
  t->List->SetSelectedItem(1);
});

// The longest codes a rule holds, in wide letters: whole and with a range.
const std::u16string kWidest(32, u'W');

Register jobLongest("job", "barcode", "longest-codes", [](Stage& s) {
  Tables();
  Untables(s);
  auto dev = Application::Device();
  dev->BarcodeAddJob(8, kWidest, 0, 0, 0, u"Front door left lower hinge bolt");
  dev->BarcodeAddJob(8, kWidest, 1, 29, 32, u"Front door left lower hinge bolt");
  dev->BarcodeAddJob(8, u"0123456789ABCDEFGHIJKLMNOPQRSTUV", 1, 11, 20, u"Hood");
  auto t = Core::New<Page::Barcode>();
  s.root->PresentDialog(t);
  s.driver.Pass();
});

// "Select All" tapped: every rule ticked, the button offering to untick them.
Register jobSelectAll("job", "barcode", "select-all", [](Stage& s) {
  auto t = JobTable(s, true);
  test::TouchView(s.driver, *t->Menu->Buttons[8]);
});

Register jobSelect("job", "barcode", "select-mode", [](Stage& s) {
  auto t = JobTable(s, true);
  t->SelectSlot(nullptr);
  Application::Device()->BarcodeSetSelect(8, 0, 1);
  Application::Device()->BarcodeSetSelect(8, 2, 1);
  t->List->InvalidateAll();
});

// The table's confirmations, as its buttons open them on the second rule.
tour::SlotShots<Page::BarcodeTable> tableConfirms(
    "job", "barcode",
    [](Stage& s) -> Core::Ref<Page::BarcodeTable> {
      auto t = JobTable(s, true);
      t->List->SetSelectedItem(1);
      return t;
    },
    {{"confirm-top", &Page::BarcodeTable::TopSlot},
     {"confirm-end", &Page::BarcodeTable::EndSlot},
     {"confirm-delete", &Page::BarcodeTable::DeleteSlot}});

Register jobEditorNew("job", "barcode-editor-job", "scanned", [](Stage& s) {
  auto t = JobTable(s);
  t->PresentBarcodeEditor(u"A7-2291-0042", -1);
});

// The rule of the row tapped, then "Edit".
void EditRow(Stage& s, Page::BarcodeTable& t, int32_t row) {
  test::TouchView(s.driver, *t.List->ViewForItem(row));
  test::TouchView(s.driver, *t.Menu->Buttons[6]);
}

Register jobEditorRange("job", "barcode-editor-job", "range", [](Stage& s) {
  auto t = JobTable(s, true);
  EditRow(s, *t, 0);
});

Register jobEditorRefused("job", "barcode-editor-job", "refused", [](Stage& s) {
  auto t = JobTable(s);
  t->PresentBarcodeEditor(u"AB~CD", -1);
  t->DismissBarcodeEditor(t->Editor->OkButton.get());
});

// A tool's code longer than a rule holds (a tool sends up to 63 characters).
Register jobEditorLong("job", "barcode-editor-job", "too-long", [](Stage& s) {
  auto t = JobTable(s);
  t->PresentBarcodeEditor(u"SER-4711-20261215-LINE7-ST04-A-0042", -1);
  t->DismissBarcodeEditor(t->Editor->OkButton.get());
});

Core::Ref<Page::SettingBarcode> ToolTable(Stage& s, int32_t curr) {
  Tables();
  Untables(s);
  Application::Device()->CurrTdx = curr;
  auto t = Core::Put<Page::SettingBarcode>(*s.screen, {190, 40, 1280, 800}, "SettingBarcode");
  t->RefreshBarcodes();
  return t;
}

// The same table as the operator reaches it: the settings screen, its
// Barcode entry tapped, tool 1 current.
Core::Ref<Page::SettingBarcode> HubTable(Stage& s) {
  Tables();
  Application::Device()->CurrTdx = 0;
  auto hub = tour::SettingsHub(s);
  test::TouchView(s.driver, *hub->Touches[Page::Setting::Barcode]);
  Untables(s);
  return hub->BarcodePage;
}

Register toolNone("job", "setting-barcode", "no-tool", [](Stage& s) { ToolTable(s, -1); });

Register toolEmpty("job", "setting-barcode", "empty", [](Stage& s) { ToolTable(s, 0); });

Core::Ref<Page::SettingBarcode> FilledToolTable(Stage& s) {
  auto t = ToolTable(s, 0);
  auto dev = Application::Device();
  dev->SetSettingBarcodeTdx(0, true);
  const int32_t presets[] = {3, 16, 17, 15, 1, 7, 2, 9, 4, 5, 6, 8};
  for (int i = 0; i < 12; i++)
    dev->BarcodeAddPreset(0, u"LOT-" + Core::FromInt(7700 + i), i % 3 == 0 ? 1 : 0, i % 3 == 0 ? 5 : 0,
                          i % 3 == 0 ? 8 : 0, presets[i]);
  t->RefreshBarcodes();
  return t;
}

Register toolFilled("job", "setting-barcode", "filled",
                    [](Stage& s) { FilledToolTable(s)->List->SetSelectedItem(2); });

Register toolSelectAll("job", "setting-barcode", "select-all",
                       [](Stage& s) { test::TouchView(s.driver, *FilledToolTable(s)->Menu->Buttons[8]); });

Register toolLongest("job", "setting-barcode", "longest-codes", [](Stage& s) {
  auto t = ToolTable(s, 0);
  auto dev = Application::Device();
  dev->BarcodeAddPreset(0, kWidest, 0, 0, 0, 17);
  dev->BarcodeAddPreset(0, kWidest, 1, 2, 30, 15);
  t->RefreshBarcodes();
});

// A code read by the other tool: the question the screen asks then.
Register toolSwitch("job", "setting-barcode", "switch-tool-confirm", [](Stage& s) {
  auto t = HubTable(s);
  t->OpenConfirm(u"A barcode has been received from KJ-B2.\nDo you want to switch target tools?", u"barcode");
});

// A code read by the current tool.
Register presetEditorNew("job", "barcode-editor-preset", "new", [](Stage& s) {
  auto t = HubTable(s);
  t->PresentBarcodeEditor(u"LOT-7731", -1);
});

Register presetEditorEdit("job", "barcode-editor-preset", "edit", [](Stage& s) {
  auto t = HubTable(s);
  Application::Device()->BarcodeAddPreset(0, u"LOT-7731-B", 1, 5, 8, 16);
  t->RefreshBarcodes();
  EditRow(s, *t, 0);
});

Core::Ref<Page::ParamBarcode> Internal(Stage& s) {
  auto t = Core::Put<Page::ParamBarcode>(*s.screen, {190, 40, 1280, 800}, "ParamBarcode");
  s.driver.Pass();
  return t;
}

Register internalEmpty("job", "param-barcode", "empty", [](Stage& s) { Internal(s); });

Register internalFilled("job", "param-barcode", "filled", [](Stage& s) {
  auto t = Internal(s);
  t->Entries[0] = {u"XABCY-12", 3, 2, 4};
  t->Entries[1] = {u"WHOLE-CODE", 16, 0, 0};
  t->Entries[3] = {u"0123456789ABCDEFGHIJKLMNOPQRSTUV", 17, 11, 20};
  t->Entries[4] = {u"BAD-RANGE", 5, 4, 2};
  t->List->InvalidateAll();
  t->List->SetSelectedItem(3);
});

Register internalLongest("job", "param-barcode", "longest-codes", [](Stage& s) {
  auto t = Internal(s);
  t->Entries[0] = {kWidest, 17, 0, 0};
  t->Entries[1] = {kWidest, 15, 2, 30};
  t->List->InvalidateAll();
});

// The table of a KJV tool on its tab of the parameter screen, read.
Core::Ref<Page::ParamBarcode> ToolsOwn(Stage& s) { return tour::ParamScreen(s, 3, "barcode")->Barcode; }

// The third entry as the tool holds it, tapped.
Register internalEditor("job", "barcode-editor-preset", "internal", [](Stage& s) {
  auto t = ToolsOwn(s);
  t->Entries[2] = {u"XABCY-12", 15, 2, 4};
  t->List->InvalidateAll();
  test::TouchView(s.driver, *t->List->ViewForItem(2));
});

// The tab just released: the table is read 300 ms later.
Register internalWait("job", "param-barcode", "reading", [](Stage& s) {
  tour::ParamScreen(s, 3);
  s.driver.TapText("Barcode");
}, 100);

Register internalClear("job", "param-barcode", "clear-all-confirm", [](Stage& s) {
  test::TouchView(s.driver, *ToolsOwn(s)->ClearButton);
});

}  // namespace
