// The earlier edition's parameter screen on a simulated tool of the earlier
// profile linked straight to the register access (no discovery): every page
// with its largest values, the pickers over the controller page, the
// refusals and failures, and the notices.
#include <modbus/modbus.h>
#include <unistd.h>

#include <memory>

#include "edition1/gui/page/params/parameters.hpp"
#include "edition1/gui/unit/choice_picker.hpp"
#include "edition1/gui/unit/mask_picker.hpp"
#include "gui/application/device.hpp"
#include "gui/unit/param_multiseq.hpp"
#include "sim/toolsim/toolsim.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/regtools.hpp"
#include "tests/tour/tour.hpp"

namespace {

using ed1::ParamController;
using ed1::Parameters;
using tour::Register;
using tour::Stage;

// A tool of the earlier profile registered as tool 0, its command connection
// open unless linked is false (then every read fails).
struct Tool {
  // The simulator and the command connection last as long as the tool; ctx stays null when linked
  // is false or the connection could not be made.
  std::unique_ptr<toolsim::Sim> sim;
  modbus_t* ctx = nullptr;

  Tool(uint8_t type, bool linked) {
    toolsim::Options o;
    // The port falls in 40000..59999 and follows the process id, so processes whose ids differ
    // modulo 20000 do not share it; pid 12345 gives 52345.
    o.discoPort = uint16_t(40000 + getpid() % 20000);
    sim = std::make_unique<toolsim::Sim>(o);
    toolsim::ToolSpec tool;
    tool.name = "PARAM-E" + std::to_string(type);
    tool.model = type;
    tool.profile = toolsim::Profile::Earlier;
    sim->Add(tool);
    // When the simulator does not start, the constructor returns before anything is registered or
    // any register is set.
    if (!sim->Start()) return;
    if (linked) {
      ctx = modbus_new_tcp(sim->Addr(1).c_str(), sim->Port(1));
      // A failed connect frees the context and leaves ctx null, so the tool is registered
      // unconnected, as if linked were false.
      if (ctx && modbus_connect(ctx) != 0) {
        modbus_free(ctx);
        ctx = nullptr;
      }
    }
    test::ClearRegTools();
    RegTool_t t = test::RegTool(tool.name.c_str(), type, TOOL_STATE_CONNECTED);
    t.mbCtx = ctx;
    t.mbConnected = ctx ? 1 : 0;
    test::AddRegTool(t);
    // The largest values are written after registration and before Screen's callback runs, so a
    // shot's callback can override any of them.
    Largest();
  }
  // The registry is emptied before the context it was given is closed and freed.
  ~Tool() {
    test::EmptyRegTools();
    if (ctx) {
      modbus_close(ctx);
      modbus_free(ctx);
    }
  }
  // Each parameter has three registers: the value at a, its minimum at a + 1000 and its maximum at
  // a + 2000; Param(2, 1250, 50, 5000) sets 2, 1002 and 2002.
  void Param(int a, uint16_t v, uint16_t min, uint16_t max) {
    sim->SetReg(1, a, v);
    sim->SetReg(1, a + 1000, min);
    sim->SetReg(1, a + 2000, max);
  }
  // Values as wide as they go: 655.35 on the two-decimal rows, five digits elsewhere.
  void Largest() {
    // Fifteen blocks of fifteen registers; k from 2 to 15 leaves out only 1 + 15p (1, 16, ...,
    // 211), since k = 15 of one block is k = 0 of the next. Shots set registers 1 and 211
    // themselves.
    for (int p = 0; p < 15; p++)
      for (int k = 2; k <= 15; k++) Param(15 * p + k, 65535, 0, 65535);
    // A second area of 225 registers, 15 blocks of 15.
    for (int a = 500; a < 725; a++) Param(a, 65535, 0, 65535);
    // The skipped offsets are registers 240, 251, 258, 260, 261 and 265; all but 240 get their own
    // values below, and 240 is set only by the dispPreset shot's callback.
    for (int k = 0; k < 29; k++)
      if (k != 2 && k != 13 && k != 20 && k != 22 && k != 23 && k != 27) Param(238 + k, 65535, 0, 65535);
    for (int a = 355; a < 360; a++) Param(a, 65535, 0, 65535);
    // Switches on, the pickers' masks as the shots want them.
    for (int a : {238, 241, 254, 256, 257, 259, 264, 355}) Param(a, 1, 0, 1);
    // Offsets 6, 11 and 14 of each block in the second area become switches; for p = 1 that is
    // 521, 526 and 529.
    for (int p = 0; p < 15; p++)
      for (int i : {6, 11, 14}) Param(500 + 15 * p + i, 1, 0, 1);
    Param(258, 1, 0, 2);
    // 32767 has bits 0 to 14 set and 511 has bits 0 to 8 set.
    Param(261, 32767, 0, 65535);
    Param(265, 511, 0, 65535);
    Param(252, 78, 0, 100);
    Param(251, 7, 0, 10);
    Param(260, 6, 0, 6);
    const uint16_t seq[10] = {4003, 1015, 3999, 5999, 6010, 7999, 8000, 2000, 12000, 1001};
    // Registers 331 to 340, each with a maximum of 9999.
    for (int i = 0; i < 10; i++) Param(331 + i, seq[i], 0, 9999);
    // Each text fills 16 registers, 287..302 and 303..318.
    Text(287, "Assembly-Line-7-Station-2-North!");
    Text(303, "a-passphrase-of-32-characters!!!");
    // SetReg writes only the value, so these registers get no minimum or maximum.
    for (int a = 269; a <= 280; a++) sim->SetReg(1, a, 255);
    sim->SetReg(1, 281, 65535);
    sim->SetReg(1, 320, 65535);
  }
  // Two bytes per register, the first byte in the high half, padded with zeros; bytes past the
  // 32nd are dropped. "short" puts 't' in the high byte of the third register and 0 in the low
  // byte.
  void Text(int first, const std::string& text) {
    for (int k = 0; k < 16; k++) {
      size_t i = 2 * size_t(k);
      uint8_t hi = i < text.size() ? uint8_t(text[i]) : 0, lo = i + 1 < text.size() ? uint8_t(text[i + 1]) : 0;
      sim->SetReg(1, first + k, uint16_t(hi << 8 | lo));
    }
  }
};

// The screen on a tool of type (none: 0), on tab, the tool kept for the shot.
Core::Ref<Parameters> Screen(Stage& s, uint8_t type, Parameters::Tab tab, bool linked = true,
                             std::function<void(Tool&)> before = nullptr) {
  // Stays null when type is 0; the close lambda's copy keeps the tool, its simulator and its
  // connection alive until the shot closes.
  std::shared_ptr<Tool> tool;
  if (type) {
    tool = std::make_shared<Tool>(type, linked);
    if (before) before(*tool);
  }
  // Tool 0 is made current when there is a tool, and -1 (none) otherwise.
  Application::Device()->OnSetCurrTdx(type ? 0 : -1);
  auto page = Core::New<Parameters>();
  s.root->PresentDialog(page);
  s.driver.Pass();
  // The Fastening tab is shot as the screen opens; every other tab is reached by tapping its
  // touch.
  if (tab != Parameters::Fastening) test::TouchView(s.driver, *page->Touches[tab]);
  s.driver.Pass();
  s.close = [tool]() mutable {
    // The current tool is cleared before the tool is destroyed.
    Application::Device()->OnSetCurrTdx(-1);
    tool.reset();
  };
  return page;
}

void Tap(Stage& s, const Core::View& v) {
  test::TouchView(s.driver, v);
  s.driver.Pass();
}

// Rows below kLeftRows are in the left list and the rest are in the right list, counted from its
// start; row kLeftRows + 1 is item 1 of the right list. The row is scrolled into view and a pass
// run so its view exists; a missing view or one of another kind gives null.
Core::Ref<Unit::ParamWrapper> ControllerRow(Stage& s, Parameters& p, int32_t k) {
  auto& c = *p.ControllerPage;
  bool left = k < ParamController::kLeftRows;
  auto& list = left ? *c.LeftList : *c.RightList;
  int32_t i = left ? k : k - ParamController::kLeftRows;
  list.EnsureItemVisible(i);
  s.driver.Pass();
  return std::dynamic_pointer_cast<Unit::ParamWrapper>(list.ViewForItem(i));
}

// A picker opened from its row on the controller page of a KJV tool.
void PickerShot(Stage& s, int32_t row) {
  auto p = Screen(s, 3, Parameters::Controller);
  if (auto r = ControllerRow(s, *p, row)) Tap(s, *r->EditorAs<Unit::ParamListbox>()->Box);
}

Register noTool("ed1-params", "parameters", "no-tool", [](Stage& s) { Screen(s, 0, Parameters::Network); });
Register lnr("ed1-params", "parameters", "lnr-notice", [](Stage& s) { Screen(s, 1, Parameters::Controller); });
Register fastening("ed1-params", "parameters", "fastening-largest", [](Stage& s) {
  // Register 1 is one of those Largest leaves out.
  Screen(s, 2, Parameters::Fastening, true, [](Tool& t) { t.Param(1, 0, 0, 1); });
});
Register fasteningB("ed1-params", "parameters", "fastening-preset15-set-b", [](Stage& s) {
  // 211 = 1 + 15 × 14, the register Largest leaves out in the fifteenth block; Cells[14] is that
  // block's cell.
  auto p = Screen(s, 2, Parameters::Fastening, true, [](Tool& t) { t.Param(211, 1, 0, 1); });
  Tap(s, *p->FasteningPage->Selector->Cells[14]);
});
Register advanced("ed1-params", "parameters", "advanced-largest",
                  [](Stage& s) { Screen(s, 2, Parameters::Advanced); });
Register controller("ed1-params", "parameters", "controller-kjv",
                    [](Stage& s) { Screen(s, 3, Parameters::Controller); });
Register controllerEnd("ed1-params", "parameters", "controller-kjv-scrolled", [](Stage& s) {
  auto p = Screen(s, 3, Parameters::Controller);
  // The last right row, then the last left row, so both lists end scrolled to their bottoms.
  ControllerRow(s, *p, ParamController::kLeftRows + ParamController::kRightRows - 1);
  ControllerRow(s, *p, ParamController::kLeftRows - 1);
});
Register multiseq("ed1-params", "parameters", "multiseq-b", [](Stage& s) {
  auto p = Screen(s, 2, Parameters::Multiseq);
  Tap(s, *p->MultiseqPage->Selector->Cells[1]);
});
// The widest name of 32 characters: capitals.
Register network("ed1-params", "parameters", "network-largest", [](Stage& s) {
  // Overrides the name Largest wrote to 287.
  Screen(s, 2, Parameters::Network, true, [](Tool& t) { t.Text(287, "WORKSHOP-MAIN-FLOOR-WIFI-NETWORK"); });
});
Register networkDhcp("ed1-params", "parameters", "network-dhcp", [](Stage& s) {
  Screen(s, 2, Parameters::Network, true, [](Tool& t) { t.sim->SetReg(1, 268, 1); });
});
Register networkPart("ed1-params", "parameters", "network-ssid-part-written", [](Stage& s) {
  // Register 290 is the fourth of the name's sixteen, characters 7 and 8, so the name is written
  // only in part.
  auto p = Screen(s, 2, Parameters::Network, true, [](Tool& t) { t.sim->RefuseWrites(1, 290, true); });
  p->NetworkPage->OnSetSSID_Outlet(u"Assembly-Line-8-Station-1-South!");
});
Register networkShort("ed1-params", "parameters", "network-passphrase-short", [](Stage& s) {
  auto p = Screen(s, 2, Parameters::Network);
  p->NetworkPage->OnSetPSK_Outlet(u"short12");
});
// A name of 34 characters refused after another was taken: the box keeps the one taken.
Register networkLong("ed1-params", "parameters", "network-ssid-too-long", [](Stage& s) {
  auto p = Screen(s, 2, Parameters::Network);
  p->NetworkPage->OnSetSSID_Outlet(u"Assembly-Line-8-Station-1-South!");
  // 34 characters, two more than the sixteen registers hold.
  p->NetworkPage->OnSetSSID_Outlet(u"Assembly-Line-8-Station-1-South-34");
});
Register readFailed("ed1-params", "parameters", "read-failed",
                    [](Stage& s) { Screen(s, 2, Parameters::Advanced, false); });
Register writeFailed("ed1-params", "parameters", "write-failed", [](Stage& s) {
  auto p = Screen(s, 2, Parameters::Fastening, true, [](Tool& t) {
    t.Param(2, 1250, 50, 5000);
    t.sim->RefuseWrites(1, 2, true);
  });
  // Item 1 of the left list, whose value 1250 can still go up within 50..5000 while writes to
  // register 2 are refused.
  auto row = std::dynamic_pointer_cast<Unit::ParamWrapper>(p->FasteningPage->LeftList->ViewForItem(1));
  if (row) Tap(s, *row->EditorAs<Unit::ParamLvbar>()->Bar->PlusTouch);
});
Register initConfirm("ed1-params", "parameters", "initialize-confirm", [](Stage& s) {
  auto p = Screen(s, 2, Parameters::Controller);
  if (auto row = ControllerRow(s, *p, 14)) Tap(s, *row->EditorAs<Unit::ParamLvbar>()->Bar->MinusTouch);
});
Register driverModel("ed1-params", "driver-model", "kjv", [](Stage& s) { PickerShot(s, 13); });
Register torqueUnit("ed1-params", "torque-unit", "lbf-ft", [](Stage& s) { PickerShot(s, 22); });
Register buttonLock("ed1-params", "button-lock", "open", [](Stage& s) { PickerShot(s, 20); });
Register screwType("ed1-params", "screw-type", "all-ccw", [](Stage& s) { PickerShot(s, 23); });
Register backupType("ed1-params", "backup-data-type", "all", [](Stage& s) { PickerShot(s, 27); });
Register dispPreset("ed1-params", "select-disp-preset", "p1-p3", [](Stage& s) {
  // Register 240 holds 5 with a range of 0..0.
  auto p = Screen(s, 3, Parameters::Controller, true, [](Tool& t) { t.Param(240, 5, 0, 0); });
  if (auto r = ControllerRow(s, *p, 2)) Tap(s, *r->EditorAs<Unit::ParamListbox>()->Box);
});

// The command picker of a multi-sequence row, opened from the row's command.
Register multiseqCmd("ed1-params", "multiseq-cmd", "open", [](Stage& s) {
  auto p = Screen(s, 2, Parameters::Multiseq);
  // Nothing is opened when item 2 is missing or is not a multi-sequence row.
  if (auto row = std::dynamic_pointer_cast<Unit::ParamMultiseq>(p->MultiseqPage->List->ViewForItem(2)))
    row->OpenMultiseqCmd(nullptr);
});

// The tool's own barcode table on its tab, read, then shown with entries as
// long as the tool holds them.
Register barcodeTable("ed1-params", "parameters", "barcode-table", [](Stage& s) {
  auto p = Screen(s, 3, Parameters::Barcode);
  s.driver.RunFor(400);  // the table is read 300 ms after the tab
  auto& t = *p->BarcodePage;
  // The entries read from the tool are overwritten in place; entry 2 keeps what was read, and
  // InvalidateAll redraws the rows.
  t.Entries[0] = {u"XABCY-12", 3, 2, 4};
  t.Entries[1] = {u"WHOLE-CODE", 16, 0, 0};
  t.Entries[3] = {u"0123456789ABCDEFGHIJKLMNOPQRSTUV", 17, 11, 20};
  t.Entries[4] = {u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 65535, 65535, 65535};
  t.List->InvalidateAll();
  t.List->SetSelectedItem(3);
});

}  // namespace
