// The backup data manager (choosing, and fetching one tool), the barcode
// table rows with their button bars, and the scanned-code banner.
#include <glib.h>

#include "gui/application/device.hpp"
#include "gui/unit/barcode_item.hpp"
#include "gui/unit/barcode_item2.hpp"
#include "gui/unit/barcode_item3.hpp"
#include "gui/unit/barcode_menu1.hpp"
#include "gui/unit/barcode_menu2.hpp"
#include "gui/unit/bcode_disp.hpp"
#include "gui/unit/pending_results.hpp"
#include "kit/views/put.hpp"
#include "native/tools.h"
#include "resources/palette.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/regtools.hpp"
#include "tests/support/views.hpp"
#include "tests/tour/tour.hpp"

namespace {

using tour::Register;
using tour::Stage;

// Registered tools by name, model type and connection state (no links).
void Tools(std::initializer_list<std::tuple<const char*, uint8_t, uint32_t>> tools) {
  test::ClearRegTools();
  for (auto& [name, type, state] : tools) test::AddRegTool(test::RegTool(name, type, state));
}

void NoTools() { test::ClearRegTools(); }

// The manager opened by the glue over four tools with stored results.
Core::Ref<Unit::PendingResults> OpenManager(Stage& s, bool jobLoaded) {
  Tools({{"Front left", 2, 3}, {"Front right", 1, 3}, {"Rear", 4, 5}, {"Spare", 3, 1}});
  auto dev = Application::Device();
  dev->PendingResults = {3, 0, 2, 5, 0, 0, 0, 0};
  auto glue = Core::New<Unit::PendingResults>();
  glue->Setup(Unit::PendingResults::WithoutJob(), *s.root);
  glue->CancelHidden = [jobLoaded] { return jobLoaded; };
  glue->OpenBackupManager();
  s.driver.Pass();
  s.close = [glue] {
    glue->FetchCheckTimer->SetEnabled(false);
    glue->DismissManager();
    Application::Device()->PendingResults.fill(0);
    NoTools();
  };
  return glue;
}

Register managerChoosing("unit", "backup-data-manager", "choosing", [](Stage& s) {
  auto glue = OpenManager(s, false);
  test::TouchView(s.driver, *glue->BackupManagerPopup->Row(0)->BackupButton);
});

Register managerJob("unit", "backup-data-manager", "job-loaded", [](Stage& s) { OpenManager(s, true); });

Register managerFetching("unit", "backup-data-manager", "fetching", [](Stage& s) {
  auto glue = OpenManager(s, false);
  auto m = glue->BackupManagerPopup;
  test::TouchView(s.driver, *m->Row(0)->BackupButton);
  s.driver.TapGap = 400;
  test::TouchView(s.driver, *m->OkButton);
  // One of the three has come in.
  auto& counts = Application::Device()->PendingResults;
  counts[0] = 2;
  m->Row(0)->ValueBar->SetCurrentValue(1);
  m->OnTimer500ms(nullptr);
});

template <class Row>
Core::Ref<Row> PutRow(Stage& s, Core::Rect r) {
  auto row = test::Place<Row>(*s.screen, r);
  return row;
}

Register barcodeTables("unit", "barcode-rows", "tables", [](Stage& s) {
  Views::PutRect(*s.screen, {0, 0, 1280, 800}, "Back", Palette::White);
  // Job barcodes in select mode, the second one ticked.
  PutRow<Unit::BarcodeItem>(s, {20, 20, 1260, 70});
  auto a = PutRow<Unit::BarcodeItem>(s, {20, 70, 1260, 120});
  a->Show(0, u"LOT-2026-0042", 0, 0, 0, u"Front panel");
  a->ShowCheck(true, false);
  auto b = PutRow<Unit::BarcodeItem>(s, {20, 120, 1260, 170});
  b->Show(1, u"VIN8842190XYZ", 1, 4, 7, u"Door hinge left");
  b->ShowCheck(true, true);
  auto m1 = test::Place<Unit::BarcodeMenu1>(*s.screen, {20, 180, 1260, 270});
  // Preset barcodes of a tool.
  PutRow<Unit::BarcodeItem2>(s, {20, 300, 1070, 350});
  auto c = PutRow<Unit::BarcodeItem2>(s, {20, 350, 1070, 400});
  c->Show(0, u"SCREW-M6", 1, 1, 8, 16);
  auto d = PutRow<Unit::BarcodeItem2>(s, {20, 400, 1070, 450});
  d->Show(1, u"SCREW-M8-LONG", 0, 0, 0, 5);
  auto m2 = test::Place<Unit::BarcodeMenu2>(*s.screen, {20, 460, 1070, 550});
  // The tool's own table: a range, an empty entry.
  auto e = PutRow<Unit::BarcodeItem3>(s, {20, 580, 1070, 630});
  e->Show(0, u"ABCDEF", 2, 4, 3);
  auto f = PutRow<Unit::BarcodeItem3>(s, {20, 630, 1070, 680});
  f->Show(1, u"", 0, 0, 0);
});

Register bannerShot("unit", "bcode-disp", "scanned", [](Stage& s) {
  auto disp = Core::New<Unit::BcodeDisp>();
  disp->Show(*s.root, u"LOT-2026-0042-A7");
  s.close = [disp] { disp->Dismiss(); };
}, 100);

}  // namespace
