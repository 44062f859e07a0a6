// The parameter screen of each model family, on a simulated tool linked
// straight to the register access (no discovery), its group pages and the
// editors' pop-ups; and the screen with no tool.
#include <glib.h>
#include <modbus/modbus.h>
#include <unistd.h>

#include <memory>

#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "gui/page/params/parameters.hpp"
#include "gui/unit/param_text.hpp"
#include "native/tools.h"
#include "native/xml.h"
#include "sim/toolsim/toolsim.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/regtools.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"

namespace {

using tour::ParamScreen;
using tour::Register;
using tour::Stage;
using Form = Application::ParamForm;

// A simulated tool of one model type, registered as tool 0 with its command
// connection open, its registers filled with plausible values.
struct Tool {
  // The simulator and the Modbus connection to it; ctx stays null when the simulator does not
  // start or the connection fails, and the destructor then skips closing it.
  std::unique_ptr<toolsim::Sim> sim;
  modbus_t* ctx = nullptr;

  // The discovery port is 40000 + pid % 20000, so it stays in 40000..59999; pid 12345 gives 52345.
  explicit Tool(uint8_t type) {
    toolsim::Options o;
    o.discoPort = uint16_t(40000 + getpid() % 20000);
    sim = std::make_unique<toolsim::Sim>(o);
    toolsim::ToolSpec tool;
    tool.name = "PARAM-T" + std::to_string(type);
    tool.model = type;
    sim->Add(tool);
    // If the simulator does not start, the constructor stops here: no tool is registered, no maps
    // are parsed and no registers are filled.
    if (!sim->Start()) return;
    // On a failed connect the context is freed and nulled, so the registered tool below gets
    // mbConnected 0 instead of a dead context.
    ctx = modbus_new_tcp(sim->Addr(1).c_str(), sim->Port(1));
    if (ctx && modbus_connect(ctx) != 0) {
      modbus_free(ctx);
      ctx = nullptr;
    }
    // Clearing first makes the simulated tool index 0, the index ParamScreen selects with
    // OnSetCurrTdx(0).
    test::ClearRegTools();
    RegTool_t t = test::RegTool(tool.name.c_str(), type, TOOL_STATE_CONNECTED);
    t.mbCtx = ctx;
    t.mbConnected = ctx ? 1 : 0;
    test::AddRegTool(t);
    // Map files 1 to 6 are parsed into map slots 1 to 6. This must come before Fill, which reads
    // every register address from these maps.
    for (int f = 1; f <= 6; f++)
      xml_ParseFile((std::string(QTD_SOURCE_DIR) + "/data/" + xmap_FileName(f)).c_str(), f);
    Fill(type);
  }
  // The registered tools are dropped before ctx is closed and freed, so no registered entry still
  // points at it. Then every map slot from 0 to XMAP_TYPES - 1 is cleared.
  ~Tool() {
    test::EmptyRegTools();
    if (ctx) {
      modbus_close(ctx);
      modbus_free(ctx);
    }
    for (int f = 0; f < XMAP_TYPES; f++) xmap_ClearAll(f);
  }
  // The value goes at a, its minimum at a + 1000 and its maximum at a + 2000 on unit 1; a = 120
  // writes 120, 1120 and 2120. An address of 0 or below means no register and is skipped.
  void Param(int a, uint16_t v, uint16_t min, uint16_t max) {
    if (a <= 0) return;
    sim->SetReg(1, a, v);
    sim->SetReg(1, a + 1000, min);
    sim->SetReg(1, a + 2000, max);
  }
  // Fill walks every item of every group in both address columns c = 0 and 1. It writes values
  // chosen by group or by editor form, and it leaves other forms at the simulator's defaults.
  void Fill(uint8_t type) {
    auto maps = Application::CurrentDevice();
    const uint16_t steps[] = {0x1A05, 0x2064, 0x3203, 0x4802, 0x501E, 0x1305};
    const uint16_t seq[] = {4003, 1001, 3050, 5010, 6002, 7005, 8000, 2000};
    const char* text = "Line-7 Station 2";
    for (int g = 0; g < XMAP_GROUPS; g++)
      for (int i = 0; i < maps->XmapGet_ParamGroup_NoItems(type, g); i++)
        for (int c = 0; c < 2; c++) {
          int a = maps->XmapGet_ParamGroupItem_Addr(type, g, i, c);
          auto form = maps->XmapGet_ParamGroupItem_Form(type, g, i);
          // Groups 10 and 11 take seq[i % 8] and steps[i % 6] in column 0 and 0 in column 1.
          // Switches alternate 0 and 1. Level bars get 50 + (i * 37 % 400), so item 3 gives 161.
          // List boxes get 5 when their list kind is 4 and 1 otherwise.
          if (g == 10) Param(a, c ? 0 : seq[i % 8], 0, 0);
          else if (g == 11) Param(a, c ? 0 : steps[i % 6], 0, 0);
          else if (form == Form::ParamFormSwitch) Param(a, uint16_t(i % 2), 0, 1);
          else if (form == Form::ParamFormLvbar) Param(a, uint16_t(50 + i * 37 % 400), 0, 1000);
          else if (form == Form::ParamFormListbox) Param(a, uint16_t(maps->XmapGet_ParamGroupItem_List(type, g, i)->Kind == 4 ? 5 : 1), 0, 0);
        }
    // The advanced mode: prevailing control.
    for (int c = 0; c < 2; c++) Param(maps->XmapGet_ParamGroupItem_Addr(type, 4, 0, c), 2, 0, 4);
    // Group 12 fills every address of each item rather than only two columns.
    for (int i = 0; i < maps->XmapGet_ParamGroup_NoItems(type, 12); i++) {
      auto form = maps->XmapGet_ParamGroupItem_Form(type, 12, i);
      int n = maps->XmapGet_ParamGroupItem_NoAddrs(type, 12, i);
      for (int k = 0; k < n; k++) {
        int a = maps->XmapGet_ParamGroupItem_Addr(type, 12, i, k);
        // The four IPv4 words read 192, 168, 10 and 20 + i; item 2 shows 192.168.10.22.
        if (form == Form::ParamFormIpv4) sim->SetReg(1, a, uint16_t(k == 0 ? 192 : k == 1 ? 168 : k == 2 ? 10 : 20 + i));
        // Odd items get the 16-character text, packed two characters per register with the first
        // in the high byte. Registers 8 and on, and all registers of even items, are set to 0. k *
        // 2 < 16 keeps text[k * 2 + 1] inside the string.
        if (form == Form::ParamFormText)
          sim->SetReg(1, a, uint16_t(i % 2 ? (k * 2 < 16 ? text[k * 2] << 8 | text[k * 2 + 1] : 0) : 0));
      }
    }
  }
};

}  // namespace

// The screen on a tool of this type, after the given menu keyword.
Core::Ref<Page::Parameters> tour::ParamScreen(Stage& s, uint8_t type, const char* keyword) {
  // The tool is held by the close lambda below, so the simulator and its connection live until the
  // shot closes.
  auto tool = std::make_shared<Tool>(type);
  auto dev = Application::Device();
  dev->OnSetCurrTdx(0);
  auto page = Core::New<Page::Parameters>();
  s.root->PresentDialog(page);
  s.driver.Pass();  // the change of tool reaches the screen first
  // The tab released as the operator does (the highlight follows the press).
  auto menu = page->Menu->Held;
  // With a null keyword, or with no tab whose keyword matches, nothing is touched and the screen
  // keeps its default tab.
  for (size_t i = 0; keyword && i < menu->Touches.size(); i++)
    if (std::string(menu->Tabs()[i].keyword) == keyword) test::TouchView(s.driver, *menu->Touches[i]);
  // A second pass lets the touched tab's page take effect before callers reach into its groups.
  s.driver.Pass();
  // The current tool is deselected before the tool is destroyed, so the index no longer names tool
  // 0 when the registry is emptied.
  s.close = [tool]() mutable {
    Application::Device()->OnSetCurrTdx(-1);
    tool.reset();
  };
  return page;
}

namespace {

// An index of -1 leaves the screen with no current tool, before any simulator exists.
Register noTool("params", "parameters", "no-tool", [](Stage& s) {
  Application::Device()->OnSetCurrTdx(-1);
  s.root->PresentDialog(Core::New<Page::Parameters>());
});


// Model types 1 to 6 each open on their default tab. The type-4 shot also sets the fastening
// selector to preset 5.
Register ln("params", "parameters", "LN-fastening", [](Stage& s) { ParamScreen(s, 1); });
Register kj("params", "parameters", "KJ-fastening", [](Stage& s) { ParamScreen(s, 2); });
Register kjv("params", "parameters", "KJV-fastening", [](Stage& s) { ParamScreen(s, 3); });
Register lnv("params", "parameters", "LNV-fastening-preset5", [](Stage& s) {
  auto p = ParamScreen(s, 4);
  p->Fastening->Selector->OnSetNo(5);
});
Register kwv("params", "parameters", "KWV-fastening", [](Stage& s) { ParamScreen(s, 5); });
Register lnvp("params", "parameters", "LNV+-fastening", [](Stage& s) { ParamScreen(s, 6); });

// One row per tab shot: the shot's state name, the model type to simulate and the menu keyword to
// release.
struct Tab {
  const char* state;
  uint8_t type;
  const char* keyword;
};
const Tab kTabs[] = {
    {"LN-io", 1, "io"},
    {"LN-screw-count", 1, "screw count"},
    {"LN-advanced", 1, "advanced"},
    {"LNV+-advanced-prevailing", 6, "advanced"},
    {"LN-controller", 1, "controller"},
    {"KJ-controller", 2, "controller"},
    {"LN-multi-seq", 1, "multi seq"},
    {"LN-model", 1, "model"},
    {"LN-network", 1, "network"},
    {"KWV-network", 5, "network"},
    {"KJV-barcode", 3, "barcode"},
};
// This file-scope object's constructor runs at static initialization and registers one shot per
// kTabs row. Each row is captured by value, with 800 as the last argument.
struct TabShots {
  TabShots() {
    for (const Tab& t : kTabs)
      Register("params", "parameters", t.state, [t](Stage& s) { ParamScreen(s, t.type, t.keyword); }, 800);
  }
} tabShots;

// The row of an item on a two-list page.
Core::Ref<Unit::ParamWrapper> Row(Page::ParamGroupPage& page, int item) {
  // Items below LeftRows are in the left list and the rest are in the right list, shifted down;
  // with LeftRows 5, item 7 is row 2 of the right list. The cast yields null when the view is not
  // a ParamWrapper, and callers test for that.
  bool left = item < page.LeftRows;
  return std::dynamic_pointer_cast<Unit::ParamWrapper>(
      (left ? page.LeftList : page.RightList)->ViewForItem(left ? item : item - page.LeftRows));
}

// Returns the index of the first list-box item in the group whose list has the given kind, or -1
// when none matches.
int Find(uint8_t type, int group, int kind) {
  auto maps = Application::CurrentDevice();
  for (int i = 0; i < maps->XmapGet_ParamGroup_NoItems(type, group); i++)
    if (maps->XmapGet_ParamGroupItem_Form(type, group, i) == Form::ParamFormListbox &&
        maps->XmapGet_ParamGroupItem_List(type, group, i)->Kind == kind)
      return i;
  return -1;
}

// Opens the select box of the first group-9 list box of kind 2 on the controller tab, but only
// when its row is found.
Register selectBox("params", "select-box", "torque-unit", [](Stage& s) {
  auto p = ParamScreen(s, 1, "controller");
  if (auto row = Row(*p->Controller, Find(1, 9, 2))) row->EditorAs<Unit::ParamListbox>()->Box->PresentSelectBox();
});

// The same lookup with list kind 4 opens that editor's check list instead.
Register checkList("params", "check-list", "display-presets", [](Stage& s) {
  auto p = ParamScreen(s, 1, "controller");
  if (auto row = Row(*p->Controller, Find(1, 9, 4))) row->EditorAs<Unit::ParamListbox>()->Box->PresentCheckList();
});

// The third row (index 2) of the model list has its kind selector opened.
Register modelKinds("params", "select-box", "model-kinds", [](Stage& s) {
  auto p = ParamScreen(s, 1, "model");
  if (auto row = std::dynamic_pointer_cast<Unit::ParamModel>(p->Model->List->ViewForItem(2)))
    row->Kind->PresentSelectBox();
});

// The third row of the multi-sequence list opens its command pop-up with a null sender.
Register multiseqCmd("params", "multiseq-cmd", "open", [](Stage& s) {
  auto p = ParamScreen(s, 1, "multi seq");
  if (auto row = std::dynamic_pointer_cast<Unit::ParamMultiseq>(p->Multiseq->List->ViewForItem(2)))
    row->OpenMultiseqCmd(nullptr);
});

// Rows are tried in order until one has a text editor; that editor alone receives 40 'W'
// characters, and the break keeps the others untouched.
Register textError("params", "param-text", "too-long", [](Stage& s) {
  auto p = ParamScreen(s, 1, "network");
  for (int i = 0; i < p->Network->NoItems; i++)
    if (auto row = Row(*p->Network, i))
      if (auto text = row->EditorAs<Unit::ParamText>()) {
        text->OnSetOutlet(Core::String(40, u'W'));
        break;
      }
});

}  // namespace
