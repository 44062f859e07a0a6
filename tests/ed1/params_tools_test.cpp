// The parameter screen against tools of the earlier profile (toolsim) through
// the device layer: the fixed registers each kind of row writes and reads
// back, the presets, the six pickers, drags that start on a row's box, the
// initialisation asked first, a tool that refuses a write or a read, and a
// tool that leaves while a page is open.
#include <algorithm>
#include <functional>

#include "edition1/gui/page/params/parameters.hpp"
#include "edition1/gui/unit/choice_picker.hpp"
#include "edition1/gui/unit/mask_picker.hpp"
#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/param_multiseq.hpp"
#include "tests/integration/gui_tools_env.hpp"
#include "tests/support/slide_off.hpp"

namespace {

using ed1::ParamController;
using ed1::Parameters;
using tools_env::Seq;

class Ed1ParamTools : public tools_env::GuiToolsEnv {
 protected:
  void TearDown() override {
    page.reset();
    GuiToolsEnv::TearDown();
  }
  // Tools of these types, registered and connected; the first one current.
  void Start(std::initializer_list<uint8_t> types) {
    for (uint8_t t : types) AddEarlier("P" + std::to_string(t), t);
    StartAll();
    ASSERT_NO_FATAL_FAILURE(DiscoverAndRegisterAll());
    StartDriver();
    Application::Device()->nativeServices.sound = [](int) {};
    Application::Device()->OnSetCurrTdx(0);
  }
  // Tools of these types as Start gives them, with the root object: the
  // screen opens from the home menu's tile, as an administrator opens it.
  void StartAtHome(std::initializer_list<uint8_t> types) {
    for (uint8_t t : types) AddEarlier("P" + std::to_string(t), t);
    StartAll();
    ASSERT_NO_FATAL_FAILURE(DiscoverAndRegisterAll());
    StartAppWithDriver();
    Application::Device()->nativeServices.sound = [](int) {};
    Application::Device()->OnSetCurrTdx(0);
    ASSERT_NO_FATAL_FAILURE(LoginAsAdministrator());
    ASSERT_TRUE(driver->TapText("Parameter"));
    driver->RunUntilIdle();
    page = std::dynamic_pointer_cast<Parameters>(app->Home->OpenScreen(Page::Home::Parameters));
    ASSERT_TRUE(page);
  }
  void Open() {
    page = Core::New<Parameters>();
    driver->root()->PresentDialog(page);
    driver->RunUntilIdle();
  }
  void TapTab(Parameters::Tab t) {
    Tap(*page->Touches[t]);
    driver->RunUntilIdle();
  }
  void TapOn(const Core::View& v) {
    Tap(v);
    GuiPass();
    driver->RunUntilIdle();
  }
  static Core::Ref<Unit::ParamWrapper> Row(Core::VerticalList& list, int32_t i) {
    return std::dynamic_pointer_cast<Unit::ParamWrapper>(list.ViewForItem(i));
  }
  static Core::Ref<Unit::LvBar> Bar(Core::VerticalList& list, int32_t i) {
    auto row = Row(list, i);
    auto lv = row ? row->EditorAs<Unit::ParamLvbar>() : nullptr;
    return lv ? lv->Bar : nullptr;
  }
  static Core::Ref<Unit::RectSwitch> Switch(Core::VerticalList& list, int32_t i) {
    auto row = Row(list, i);
    auto sw = row ? row->EditorAs<Unit::ParamSwitch>() : nullptr;
    return sw ? sw->Switch : nullptr;
  }
  // Row k of the controller page (left rows 0 to 15, right rows from 16), scrolled into view.
  Core::Ref<Unit::ParamWrapper> ControllerRow(int32_t k) {
    auto& c = *page->ControllerPage;
    auto& list = k < ParamController::kLeftRows ? *c.LeftList : *c.RightList;
    int32_t i = k < ParamController::kLeftRows ? k : k - ParamController::kLeftRows;
    list.EnsureItemVisible(i);
    driver->RunUntilIdle();
    return Row(list, i);
  }
  // Writes (fn 6) the tool got since its accesses were cleared.
  std::vector<std::pair<int, int>> Writes(int n) {
    std::vector<std::pair<int, int>> out;
    for (auto& a : sim.Accesses(n))
      if (a.fn == 6) out.push_back({a.addr, a.value});
    return out;
  }
  bool Shown(const Core::Ref<Core::Group>& v) { return v && v->Visible() && v->Enabled(); }
  std::string ErrorText() {
    auto e = test::TopDialog<Unit::ErrorPopup>(*driver->root());
    return e ? Core::TextOf(*e->Message) : std::string();
  }
  void CloseError() {
    auto e = test::TopDialog<Unit::ErrorPopup>(*driver->root());
    ASSERT_TRUE(e);
    TapOn(*e->OkButton);
  }
  // Waits until the current tool is gone and the screen says so.
  bool ToolGone() {
    return GuiUntil([&] { return Application::Device()->OnGetCurrTdx() == -1 && Shown(page->SelectTool); });
  }

  // The text the tool holds in the 16 registers from first.
  std::u16string Held(int first) {
    std::u16string out;
    for (int k = 0; k < 16; k++)
      for (uint16_t c : {uint16_t(sim.Reg(1, first + k) >> 8), uint16_t(sim.Reg(1, first + k) & 0xFF)}) {
        if (c == 0) return out;
        out.push_back(char16_t(c));
      }
    return out;
  }
  // Types text on box's keypad and enters it.
  void TypeInto(Unit::TextBoxRound& box, const std::string& text) {
    TapOn(box);
    ASSERT_TRUE(box.Keypad);
    auto keypad = box.Keypad;
    keypad->OnSetString({});
    test::Type(*driver, *keypad, text);
    TapOn(*keypad->EnterKey);
  }

  Core::Ref<Parameters> page;
};

TEST_F(Ed1ParamTools, LnTypeToolsShowTheNoticeOnEveryTabAndAreNotRead) {
  ASSERT_NO_FATAL_FAILURE(Start({1, 4}));
  for (int tdx : {0, 1}) {
    SCOPED_TRACE(tdx);
    Application::Device()->OnSetCurrTdx(tdx);
    sim.ClearAccesses(tdx + 1);
    Open();
    for (auto t : {Parameters::Fastening, Parameters::Advanced, Parameters::Controller, Parameters::Multiseq,
                   Parameters::Network, Parameters::Barcode}) {
      TapTab(t);
      EXPECT_TRUE(Shown(page->NotSupported)) << t;
      EXPECT_EQ("Please use LNR's local LCD.", Core::TextOf(*page->NotSupported->Notice));
    }
    EXPECT_EQ("", Seq(sim.Accesses(tdx + 1))) << "no register traffic";
    driver->root()->DismissDialog(page);
    page.reset();
  }
}

class Ed1ParamKinds : public Ed1ParamTools, public ::testing::WithParamInterface<uint8_t> {};

// One item of each kind on every page of a KJ and a KJV tool: what it writes,
// and the rows read again after it.
TEST_P(Ed1ParamKinds, EachKindOfRowWritesItsRegisterAndTheRowsAreReadAgain) {
  const uint8_t type = GetParam();
  {
    ASSERT_NO_FATAL_FAILURE(Start({type}));
    sim.SetReg(1, 1, 0);  // preset 1 under torque control
    Open();
    auto& f = *page->FasteningPage;
    ASSERT_TRUE(Shown(page->FasteningPage));
    auto torque = Bar(*f.LeftList, 1);
    ASSERT_TRUE(torque);
    EXPECT_EQ((std::vector<int>{1250, 50, 5000, 2}),
              (std::vector<int>{torque->Value, torque->Min, torque->Max, torque->Precision}));
    EXPECT_EQ("12.50", Core::TextOf(*torque->Text));
    EXPECT_EQ("Target torque", Core::TextOf(*Row(*f.LeftList, 1)->Editor->Caption));

    // A value bar: + writes one step up; the page shows what it reads back.
    sim.ClearAccesses(1);
    TapOn(*torque->PlusTouch);
    EXPECT_EQ(1251, sim.Reg(1, 2));
    EXPECT_EQ("w2=1251, r3:1x15, r3:1001x15, r3:2001x15", Seq(sim.Accesses(1)));
    EXPECT_EQ(1251, Bar(*f.LeftList, 1)->Value);
    // A switch: the control type, whose titles follow at once.
    TapOn(*Switch(*f.LeftList, 0)->OnTouch);
    EXPECT_EQ(1, sim.Reg(1, 1));
    EXPECT_EQ("Max torque", Core::TextOf(*Row(*f.LeftList, 1)->Editor->Caption));
    EXPECT_EQ("Seating point from\nMax torque (%)", Core::TextOf(*Row(*f.RightList, 1)->Editor->Caption));

    // Advanced: "Direction" of preset 1.
    TapTab(Parameters::Advanced);
    auto& a = *page->AdvancedPage;
    TapOn(*Switch(*a.Lists[3], 2)->OnTouch);
    EXPECT_EQ(1, sim.Reg(1, 514));
    EXPECT_EQ(1, Switch(*a.Lists[3], 2)->State);

    // Controller: a value bar, a switch, the crow-foot rows of a type 3 tool.
    TapTab(Parameters::Controller);
    auto& c = *page->ControllerPage;
    EXPECT_EQ(type == 3 ? 18 : 13, c.RightList->NoOfItems());
    const int lock = sim.Reg(1, 239);
    TapOn(*Bar(*c.LeftList, 1)->PlusTouch);
    EXPECT_EQ(lock + 1, sim.Reg(1, 239));
    ASSERT_EQ(0, sim.Reg(1, 254)) << "auto speed, off as the tool comes";
    TapOn(*ControllerRow(16)->EditorAs<Unit::ParamSwitch>()->Switch->OnTouch);
    EXPECT_EQ(1, sim.Reg(1, 254));
    if (type == 3) {
      auto crow = ControllerRow(33);
      ASSERT_TRUE(crow);
      EXPECT_EQ(359, crow->MbusAddr);
      EXPECT_EQ("Crow foot reverse speed", Core::TextOf(*crow->Editor->Caption));
    }

    // Multi-sequence B: a command picked, then its argument.
    TapTab(Parameters::Multiseq);
    auto& m = *page->MultiseqPage;
    sim.ClearAccesses(1);
    TapOn(*m.Selector->Cells[1]);
    EXPECT_EQ("r3:331x10, r3:1331x10, r3:2331x10", Seq(sim.Accesses(1))) << "switching writes nothing";
    auto step = std::dynamic_pointer_cast<Unit::ParamMultiseq>(m.List->ViewForItem(9));
    ASSERT_TRUE(step);
    TapOn(*step->CommandBox);
    ASSERT_TRUE(step->Picker);
    TapOn(*step->Picker->Buttons[4]);  // "Select preset"
    EXPECT_EQ(4, sim.Reg(1, 340) / 1000);
    step = std::dynamic_pointer_cast<Unit::ParamMultiseq>(m.List->ViewForItem(9));
    TapOn(*step->Bar->PlusTouch);
    EXPECT_EQ(4000 + step->Bar->Value, sim.Reg(1, 340));

    // Network: opening writes nothing; a typed octet is written.
    sim.ClearAccesses(1);
    TapTab(Parameters::Network);
    auto& n = *page->NetworkPage;
    EXPECT_TRUE(Writes(1).empty());
    EXPECT_EQ(u"TS-P" + Core::FromInt(type), n.SsidBox->String);
    EXPECT_EQ(0, n.Dhcp);
    EXPECT_EQ(u"101", n.Numbers[3]->String);
    TapOn(*n.Numbers[3]);
    ASSERT_TRUE(n.Numbers[3]->Numpad);
    EXPECT_FALSE(n.Numbers[3]->Numpad->DotKey->Visible()) << "no dotted entry";
    test::Type(*driver, *n.Numbers[3]->Numpad, "bbb77");
    TapOn(*n.Numbers[3]->Numpad->EntKey);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{272, 77}}), Writes(1));
    // DHCP on: the address boxes greyed and empty, only 268 written.
    TapOn(*n.DhcpButtons[0]);
    EXPECT_EQ(1, sim.Reg(1, 268));
    EXPECT_FALSE(n.Numbers[0]->Enabled());
    EXPECT_EQ(u"", n.Numbers[3]->String);
    TapOn(*n.DhcpButtons[1]);
    EXPECT_EQ(u"77", n.Numbers[3]->String) << "the value taken last";
  }
}

// A KJ and a KJV tool as the demo gives them (no model number given): every
// row of every page lies within its limits, each switch between 0 and 1, the
// driver model is one the model picker lets this tool take and agrees with
// the model number it reports, and the rows below show plausible values.
TEST_P(Ed1ParamKinds, ASeededToolShowsPlausibleValuesWithinTheirLimits) {
  const uint8_t type = GetParam();
  toolsim::ToolSpec simTool;
  simTool.name = "D" + std::to_string(type);
  simTool.model = type;
  simTool.addr = tools_env::ToolAddr(0);
  simTool.profile = toolsim::Profile::Earlier;
  sim.Add(simTool);
  StartAll();
  ASSERT_NO_FATAL_FAILURE(DiscoverAndRegisterAll());
  StartDriver();
  Application::Device()->nativeServices.sound = [](int) {};
  Application::Device()->OnSetCurrTdx(0);
  Open();
  // Every row of a list, scrolled into view one after the other.
  auto eachRow = [&](Core::VerticalList& list, const std::function<void(Core::View&)>& check) {
    for (int32_t i = 0; i < list.NoOfItems(); i++) {
      list.EnsureItemVisible(i);
      driver->RunUntilIdle();
      auto v = list.ViewForItem(i);
      ASSERT_TRUE(v) << i;
      check(*v);
    }
  };
  auto withinLimits = [&](Core::View& v) {
    auto& row = dynamic_cast<Unit::ParamWrapper&>(v);
    const std::string at = "register " + std::to_string(row.MbusAddr) + ": " + std::to_string(row.Min) +
                           " <= " + std::to_string(row.Value) + " <= " + std::to_string(row.Max);
    EXPECT_LT(row.Min, row.Max) << at;
    EXPECT_LE(row.Min, row.Value) << at;
    EXPECT_LE(row.Value, row.Max) << at;
    if (row.EditorAs<Unit::ParamSwitch>()) {
      EXPECT_EQ((std::vector<int>{0, 1}), (std::vector<int>{row.Min, row.Max})) << at;
    }
  };
  for (int32_t preset : {1, 15}) {
    TapOn(*page->FasteningPage->Selector->Cells[size_t(preset - 1)]);
    eachRow(*page->FasteningPage->LeftList, withinLimits);
    eachRow(*page->FasteningPage->RightList, withinLimits);
  }
  TapTab(Parameters::Advanced);
  for (auto& list : page->AdvancedPage->Lists) eachRow(*list, withinLimits);
  TapTab(Parameters::Controller);
  eachRow(*page->ControllerPage->LeftList, withinLimits);
  eachRow(*page->ControllerPage->RightList, withinLimits);
  TapTab(Parameters::Multiseq);
  for (size_t ab : {0, 1}) {
    TapOn(*page->MultiseqPage->Selector->Cells[ab]);
    eachRow(*page->MultiseqPage->List, [&](Core::View& v) {
      auto& step = dynamic_cast<Unit::ParamMultiseq&>(v);
      EXPECT_LT(step.Value / 1000, Unit::ParamMultiseq::kCommands) << "register " << step.MbusAddr;
    });
  }

  // What a few rows show.
  const std::string model = type == 2 ? "KJ" : "KJV", driver = type == 2 ? "KJ-40" : "KJV-60";
  auto lvText = [](const Core::Ref<Unit::ParamWrapper>& row) {
    auto lv = row ? row->EditorAs<Unit::ParamLvbar>() : nullptr;
    return lv ? Core::TextOf(*lv->Bar->Text) : std::string("(no value bar)");
  };
  struct Shown {
    Parameters::Tab tab;
    std::function<std::string()> text;
    std::string want;
  } shown[] = {
      {Parameters::Fastening, [&] { return lvText(Row(*page->FasteningPage->LeftList, 1)); }, "12.50"},
      {Parameters::Fastening, [&] { return lvText(Row(*page->FasteningPage->LeftList, 7)); }, "800"},
      {Parameters::Advanced, [&] { return lvText(Row(*page->AdvancedPage->Lists[0], 0)); }, "300"},
      {Parameters::Controller, [&] { return lvText(ControllerRow(7)); }, "600"},
      {Parameters::Controller, [&] { return lvText(ControllerRow(11)); }, "1"},
      {Parameters::Controller, [&] { return Core::ToUtf8(ControllerRow(13)->ListBoxTextVal); }, driver},
      {Parameters::Controller, [&] { return Core::ToUtf8(ControllerRow(22)->ListBoxTextVal); }, "N.m"},
      {Parameters::Multiseq,
       [&] {
         auto step = std::dynamic_pointer_cast<Unit::ParamMultiseq>(page->MultiseqPage->List->ViewForItem(0));
         return step ? Core::TextOf(*step->CommandBox->Text) + " " + Core::TextOf(*step->Bar->Text) : "";
       },
       "Select preset 1"},
  };
  for (const Shown& k : shown) {
    TapTab(k.tab);
    if (k.tab == Parameters::Fastening) TapOn(*page->FasteningPage->Selector->Cells[0]);
    if (k.tab == Parameters::Multiseq) TapOn(*page->MultiseqPage->Selector->Cells[0]);
    EXPECT_EQ(k.want, k.text()) << "tab " << k.tab;
  }

  // The driver model: the one the tool reports, and one its picker offers.
  auto tool = Application::Device()->GetRegToolInfo(0);
  ASSERT_TRUE(tool);
  TapTab(Parameters::Controller);
  EXPECT_EQ(model + "-" + std::to_string(tool->ModelNumber), Core::ToUtf8(ControllerRow(13)->ListBoxTextVal));
  TapOn(*ControllerRow(13)->EditorAs<Unit::ParamListbox>()->Box);
  auto picker =
      std::dynamic_pointer_cast<ed1::DriverModel>(page->ControllerPage->Pickers[ParamController::DriverModel]);
  ASSERT_TRUE(picker);
  const int selected = picker->Selected;
  ASSERT_TRUE(selected > 0 && selected < 11) << selected;
  EXPECT_TRUE(picker->Entries[size_t(selected)]->Enabled()) << selected;
  EXPECT_TRUE(picker->Entries[size_t(selected)]->Checked()) << selected;
  TapOn(*picker->CancelButton);
}

INSTANTIATE_TEST_SUITE_P(KjFamily, Ed1ParamKinds, ::testing::Values(uint8_t(2), uint8_t(3)));

TEST_F(Ed1ParamTools, PresetsOneToFiveReadTheirOwnRegisters) {
  ASSERT_NO_FATAL_FAILURE(Start({2}));
  for (int p = 1; p <= 5; p++) sim.SetReg(1, 15 * (p - 1) + 2, uint16_t(1000 + p));
  Open();
  auto& f = *page->FasteningPage;
  for (int p = 1; p <= 5; p++) {
    SCOPED_TRACE(p);
    sim.ClearAccesses(1);
    TapOn(*f.Selector->Cells[size_t(p - 1)]);
    int base = 15 * (p - 1) + 1;
    std::string want = "r3:" + std::to_string(base) + "x15, r3:" + std::to_string(base + 1000) + "x15, r3:" +
                       std::to_string(base + 2000) + "x15";
    EXPECT_EQ(want, Seq(sim.Accesses(1)));
    EXPECT_EQ(1000 + p, Bar(*f.LeftList, 1)->Value);
    EXPECT_EQ(base + 1, Row(*f.LeftList, 1)->MbusAddr);
  }
}

TEST_F(Ed1ParamTools, EachPickerWritesItsRegister) {
  ASSERT_NO_FATAL_FAILURE(Start({3}));
  sim.SetReg(1, 240, 0x0001);
  sim.SetReg(1, 261, 0x8001);
  Open();
  TapTab(Parameters::Controller);
  auto& c = *page->ControllerPage;
  auto open = [&](int32_t k, ParamController::Picker which) {
    TapOn(*ControllerRow(k)->EditorAs<Unit::ParamListbox>()->Box);
    return c.Pickers[which];
  };
  struct Case {
    int32_t row;
    ParamController::Picker which;
    int reg;
    std::function<void(Core::Group&)> act;
    int want;
  } cases[] = {
      {2, ParamController::SelectPreset, 240,
       [&](Core::Group& g) {
         auto& p = dynamic_cast<ed1::SelectDispPreset&>(g);
         TapOn(*p.Boxes[0]);
         TapOn(*p.Boxes[15]);
         TapOn(*p.OkButton);
       },
       0x8000},
      {20, ParamController::ButtonLock, 258,
       [&](Core::Group& g) { TapOn(*dynamic_cast<ed1::ButtonLock&>(g).Entries[2]); }, 2},
      {23, ParamController::ScrewType, 261,
       [&](Core::Group& g) {
         auto& p = dynamic_cast<ed1::ScrewType&>(g);
         EXPECT_EQ(u"  P1 (CCW)", p.Boxes[0]->GetLabel());
         TapOn(*p.Boxes[6]);
         EXPECT_EQ(u"  P7 (CCW)", p.Boxes[6]->GetLabel());
         TapOn(*p.OkButton);
       },
       0x8041},
      {27, ParamController::BackupDataType, 265,
       [&](Core::Group& g) {
         auto& p = dynamic_cast<ed1::BackupDataType&>(g);
         TapOn(*p.AllBox);
         TapOn(*p.OkButton);
       },
       1 | 511},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.reg);
    auto picker = open(k.row, k.which);
    ASSERT_TRUE(picker);
    k.act(*picker);
    EXPECT_FALSE(c.Pickers[k.which]);
    EXPECT_EQ(k.want, sim.Reg(1, k.reg));
    EXPECT_TRUE(Shown(page->ControllerPage)) << "the page read again";
  }
  // Cancel writes nothing.
  sim.ClearAccesses(1);
  auto lock = std::dynamic_pointer_cast<ed1::ButtonLock>(open(20, ParamController::ButtonLock));
  ASSERT_TRUE(lock);
  EXPECT_TRUE(lock->Entries[2]->Checked()) << "opened on the register's value";
  TapOn(*lock->CancelButton);
  EXPECT_TRUE(Writes(1).empty());

  // The model of a type 3 tool: the first two cannot be chosen; a choice is
  // written and the tool restarts, so it is dropped.
  auto model = std::dynamic_pointer_cast<ed1::DriverModel>(open(13, ParamController::DriverModel));
  ASSERT_TRUE(model);
  EXPECT_FALSE(model->Entries[1]->Enabled());
  EXPECT_FALSE(model->Entries[2]->Enabled());
  EXPECT_TRUE(model->Entries[3]->Enabled());
  TapOn(*model->Entries[7]);
  EXPECT_EQ(7, sim.Reg(1, 251));
  EXPECT_TRUE(ToolGone());
}

// A drag that starts on a controller row's box, up or down, scrolls the list
// and is no tap: no numpad or picker opens and nothing is written; a tap on
// the same box still opens it (a switch: writes).
TEST_F(Ed1ParamTools, ADragThatStartsOnABoxScrollsTheListAndOpensNothing) {
  ASSERT_NO_FATAL_FAILURE(Start({3}));
  Open();
  TapTab(Parameters::Controller);
  auto& c = *page->ControllerPage;
  using R = Unit::ParamWrapper;
  auto bar = [](R& r) { return r.EditorAs<Unit::ParamLvbar>()->Bar; };
  auto picker = [&](R&) {
    for (auto& p : c.Pickers)
      if (p) return true;
    return false;
  };
  struct Kind {
    const char* what;
    int32_t row;
    std::function<Core::Ref<Core::View>(R&)> box;  // where the drag starts
    // What a tap opens (null: a tap writes) and how that is closed.
    std::function<bool(R&)> opened;
    std::function<void(R&)> close;
  } kinds[] = {
      {"value box", 7, [&](R& r) -> Core::Ref<Core::View> { return bar(r)->ValueTouch; },
       [&](R& r) { return bool(bar(r)->Numpad); }, [&](R& r) { TapOn(*bar(r)->Numpad->EscKey); }},
      {"list box, left", 2, [](R& r) -> Core::Ref<Core::View> { return r.EditorAs<Unit::ParamListbox>()->Box; },
       picker, [&](R&) { c.ClosePickers(); }},
      {"list box, right", 23, [](R& r) -> Core::Ref<Core::View> { return r.EditorAs<Unit::ParamListbox>()->Box; },
       picker, [&](R&) { c.ClosePickers(); }},
      {"switch", 18, [](R& r) -> Core::Ref<Core::View> { return r.EditorAs<Unit::ParamSwitch>()->Switch->OnTouch; },
       nullptr, nullptr},
  };
  for (auto& k : kinds) {
    SCOPED_TRACE(k.what);
    const bool left = k.row < ParamController::kLeftRows;
    auto& list = left ? *c.LeftList : *c.RightList;
    const int32_t i = left ? k.row : k.row - ParamController::kLeftRows;
    for (int dy : {-200, 200}) {
      // The row at the bottom of the list to be dragged up, at its top to be
      // dragged down: the list has room to scroll either way.
      const int32_t top = -i * ParamController::kRowHeight;
      list.SetScrollOffset(std::clamp(dy < 0 ? top + list.Bounds().H() - ParamController::kRowHeight : top,
                                      list.MinScrollOffset(), 0));
      driver->RunUntilIdle();
      auto row = Row(list, i);
      ASSERT_TRUE(row);
      sim.ClearAccesses(1);
      const int32_t offset = list.ScrollOffset();
      const Core::Point start = Core::TestDriver::CenterOf(*k.box(*row));
      driver->Drag(start, {start.x, start.y + dy});
      driver->RunFor(1000);
      EXPECT_NE(offset, list.ScrollOffset()) << dy << ": the list scrolled";
      if (k.opened) { EXPECT_FALSE(k.opened(*row)) << dy; }
      EXPECT_TRUE(Writes(1).empty()) << dy;
      if (k.opened && k.opened(*row)) k.close(*row);
    }
    auto row = ControllerRow(k.row);
    sim.ClearAccesses(1);
    TapOn(*k.box(*row));
    if (!k.opened) {
      EXPECT_EQ(1u, Writes(1).size()) << "a tap writes";
      continue;
    }
    ASSERT_TRUE(k.opened(*row)) << "a tap opens";
    k.close(*row);
    driver->RunUntilIdle();
    EXPECT_FALSE(k.opened(*row));
  }
}

// A press that slid off a control before it was lifted does nothing (no
// write to the tool, no editor, no sound); lifted on it or within a finger's
// jitter of its edge it acts. Each kind of control on the fastening and
// network pages (they do not scroll) and on the controller page (it scrolls).
TEST_F(Ed1ParamTools, APressThatSlidOffAControlDoesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartAtHome({3}));
  static int sounds;  // the sound hook takes no captures
  sounds = 0;
  Application::Device()->nativeServices.sound = [](int) { sounds++; };
  auto& f = *page->FasteningPage;
  auto& n = *page->NetworkPage;
  auto& c = *page->ControllerPage;
  auto writes = [&] { return Writes(1).size(); };
  auto wrote = [&] { return writes() > 0; };
  auto fastening = [&](int32_t i) { return Bar(*f.LeftList, i); };
  auto controller = [&](int32_t k) { return ControllerRow(k)->EditorAs<Unit::ParamLvbar>()->Bar; };
  auto picker = [&] {
    for (auto& p : c.Pickers)
      if (p) return true;
    return false;
  };
  auto area = [](const Core::View& v) { return test::ScreenArea(v); };
  struct Kind {
    const char* what;
    Parameters::Tab tab;
    // The area pressed (on the screen), whether the release acted, and how that is undone.
    std::function<Core::Rect()> at;
    std::function<bool()> acted;
    std::function<void()> undo;
  } kinds[] = {
      {"+ key", Parameters::Fastening, [&] { return area(*fastening(1)->PlusTouch); }, wrote, nullptr},
      {"- key", Parameters::Fastening, [&] { return area(*fastening(1)->MinusTouch); }, wrote, nullptr},
      {"value", Parameters::Fastening, [&] { return area(*fastening(1)->ValueTouch); },
       [&] { return bool(fastening(1)->Numpad); }, [&] { TapOn(*fastening(1)->Numpad->EscKey); }},
      {"switch", Parameters::Fastening,
       [&] {
         auto sw = Switch(*f.LeftList, 0);
         return area(sw->State ? *sw->OffTouch : *sw->OnTouch);
       },
       wrote, nullptr},
      {"text box", Parameters::Network, [&] { return area(*n.SsidBox->Touch); }, [&] { return bool(n.SsidBox->Keypad); },
       [&] { TapOn(*n.SsidBox->Keypad->CloseKey); }},
      {"IPv4 box", Parameters::Network, [&] { return area(*n.Numbers[0]->Touch); },
       [&] { return bool(n.Numbers[0]->Numpad); }, [&] { TapOn(*n.Numbers[0]->Numpad->EscKey); }},
      {"radio row", Parameters::Network, [&] { return area(*n.DhcpButtons[1]); }, wrote, nullptr},
      {"tab", Parameters::Fastening, [&] { return area(*page->Touches[Parameters::Advanced]); },
       [&] { return !f.Visible(); }, [&] { TapTab(Parameters::Fastening); }},
      {"+ key, scrolling", Parameters::Controller, [&] { return area(*controller(7)->PlusTouch); }, wrote, nullptr},
      {"value, scrolling", Parameters::Controller, [&] { return area(*controller(7)->ValueTouch); },
       [&] { return bool(controller(7)->Numpad); }, [&] { TapOn(*controller(7)->Numpad->EscKey); }},
      {"select box, scrolling", Parameters::Controller,
       [&] { return area(*ControllerRow(2)->EditorAs<Unit::ParamListbox>()->Box->Touch); }, picker,
       [&] { c.ClosePickers(); }},
      {"switch, scrolling", Parameters::Controller,
       [&] {
         auto sw = ControllerRow(18)->EditorAs<Unit::ParamSwitch>()->Switch;
         return area(sw->State ? *sw->OffTouch : *sw->OnTouch);
       },
       wrote, nullptr},
  };
  for (auto& k : kinds) {
    SCOPED_TRACE(k.what);
    TapTab(k.tab);
    if (k.tab == Parameters::Controller) { ASSERT_TRUE(c.LeftSlide->Enabled() && c.RightSlide->Enabled()); }
    for (const test::SlideOff& s : test::kSlidesOff) {
      SCOPED_TRACE(test::Name(s));
      const Core::Rect r = k.at();
      auto [from, to] = test::SlideOffPoints(r, s);
      driver->RunFor(500);  // not one series of taps with the last
      sim.ClearAccesses(1);
      sounds = 0;
      driver->Drag(from, to, 5, 100);
      driver->RunFor(1000);
      GuiPass();
      driver->RunUntilIdle();
      const bool acted = k.acted();
      EXPECT_EQ(s.acts, acted);
      if (!s.acts) {
        EXPECT_EQ(0u, writes());
        EXPECT_EQ(0, sounds);
      }
      if (acted && k.undo) k.undo();
      driver->RunUntilIdle();
    }
  }
}

// A value typed on the fastening page's numpad, "Ent" held past half a
// second: slid 150 px off and held there, nothing reaches the tool and the
// pad stays open; held on the key, the value is written once.
TEST_F(Ed1ParamTools, AHeldEntSlidOffWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartAtHome({3}));
  for (Core::Point away : {Core::Point{0, -150}, Core::Point{-150, 0}, Core::Point{}}) {
    SCOPED_TRACE(std::to_string(away.x) + "," + std::to_string(away.y));
    auto bar = Bar(*page->FasteningPage->LeftList, 1);
    ASSERT_TRUE(bar);
    const int32_t typed = bar->Value == bar->Min ? bar->Min + 1 : bar->Min;
    TapOn(*bar->ValueTouch);
    ASSERT_TRUE(bar->Numpad);
    test::Type(*driver, *bar->Numpad, Core::ToUtf8(Unit::Numpad::Format(typed, bar->Precision)));
    sim.ClearAccesses(1);
    const Core::Point at = Core::TestDriver::CenterOf(*bar->Numpad->EntKey);
    test::HoldSlidTo(*driver, at, at + away, 800);
    GuiPass();
    driver->RunUntilIdle();
    if (away == Core::Point{}) {
      EXPECT_EQ(1u, Writes(1).size());
      EXPECT_EQ(typed, bar->Value);
      continue;
    }
    EXPECT_TRUE(Writes(1).empty());
    ASSERT_TRUE(bar->Numpad) << "the pad stays open";
    TapOn(*bar->Numpad->EscKey);
  }
}

// A value-bar key held until it repeated, then slid off (sideways on the
// fastening page, or up so that the controller list takes the touch over),
// shows the value the tool holds again and writes nothing.
TEST_F(Ed1ParamTools, AHeldKeySlidOffGoesBackToTheToolsValue) {
  ASSERT_NO_FATAL_FAILURE(Start({3}));
  Open();
  struct Case {
    const char* what;
    Parameters::Tab tab;
    Core::Point away;
  } cases[] = {{"sideways", Parameters::Fastening, {150, 0}}, {"scrolled", Parameters::Controller, {0, -150}}};
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    TapTab(k.tab);
    auto bar = k.tab == Parameters::Fastening ? Bar(*page->FasteningPage->LeftList, 1)
                                              : ControllerRow(7)->EditorAs<Unit::ParamLvbar>()->Bar;
    ASSERT_TRUE(bar);
    const int32_t before = bar->Value;
    const std::string shown = Core::TextOf(*bar->Text);
    const Core::Point at = Core::TestDriver::CenterOf(*bar->PlusTouch);
    driver->RunFor(500);
    sim.ClearAccesses(1);
    driver->Press(at);
    driver->RunFor(1500);
    ASSERT_GT(bar->Value, before + 1) << "the hold counted on";
    driver->Move(at + k.away);
    const int32_t offAt = bar->Value;
    driver->RunFor(1000);
    EXPECT_EQ(offAt, bar->Value) << "held off the key, the hold counts no more";
    driver->Release(at + k.away);
    driver->RunFor(1000);
    EXPECT_EQ(before, bar->Value);
    EXPECT_EQ(shown, Core::TextOf(*bar->Text));
    EXPECT_TRUE(Writes(1).empty());
  }
}

TEST_F(Ed1ParamTools, TheTorqueUnitIsWrittenAndTheToolDropped) {
  ASSERT_NO_FATAL_FAILURE(Start({2}));
  Open();
  TapTab(Parameters::Controller);
  EXPECT_EQ(u"N.m", ControllerRow(22)->ListBoxTextVal);
  TapOn(*ControllerRow(22)->EditorAs<Unit::ParamListbox>()->Box);
  auto unit = std::dynamic_pointer_cast<ed1::TorqueUnit>(page->ControllerPage->Pickers[ParamController::TorqueUnit]);
  ASSERT_TRUE(unit);
  EXPECT_TRUE(unit->Entries[2]->Checked());
  TapOn(*unit->Entries[4]);
  EXPECT_EQ(4, sim.Reg(1, 260));
  EXPECT_TRUE(ToolGone());
}

TEST_F(Ed1ParamTools, InitialisationIsAskedFirst) {
  ASSERT_NO_FATAL_FAILURE(Start({2}));
  sim.SetReg(1, 252, 78);
  sim.SetReg(1, 2252, 100);
  Open();
  TapTab(Parameters::Controller);
  auto bar = ControllerRow(14)->EditorAs<Unit::ParamLvbar>()->Bar;
  sim.ClearAccesses(1);
  TapOn(*bar->MinusTouch);
  ASSERT_TRUE(bar->Confirm);
  EXPECT_EQ("Are you sure?", Core::TextOf(*bar->Confirm->Message));
  EXPECT_TRUE(Writes(1).empty());
  TapOn(*bar->Confirm->CancelButton);
  EXPECT_TRUE(Writes(1).empty());
  EXPECT_EQ(78, ControllerRow(14)->EditorAs<Unit::ParamLvbar>()->Bar->Value) << "the tool's value again";

  // Another register takes 77 as a plain value.
  sim.SetReg(1, 245, 78);
  TapTab(Parameters::Controller);
  TapOn(*ControllerRow(7)->EditorAs<Unit::ParamLvbar>()->Bar->MinusTouch);
  EXPECT_EQ(77, sim.Reg(1, 245));
  EXPECT_EQ(0, Application::Device()->OnGetCurrTdx());

  bar = ControllerRow(14)->EditorAs<Unit::ParamLvbar>()->Bar;
  TapOn(*bar->MinusTouch);
  ASSERT_TRUE(bar->Confirm);
  TapOn(*bar->Confirm->OkButton);
  EXPECT_EQ(77, sim.Reg(1, 252));
  EXPECT_TRUE(ToolGone());
}

TEST_F(Ed1ParamTools, AFailingToolIsShownAsFailing) {
  ASSERT_NO_FATAL_FAILURE(Start({2}));
  Open();
  auto& f = *page->FasteningPage;
  // A refused write: said, and the row shows what the tool holds.
  sim.RefuseWrites(1, 2, true);
  TapOn(*Bar(*f.LeftList, 1)->PlusTouch);
  EXPECT_EQ("The tool did not take the change.", ErrorText());
  EXPECT_EQ(1250, sim.Reg(1, 2));
  EXPECT_EQ(1250, Bar(*f.LeftList, 1)->Value);
  ASSERT_NO_FATAL_FAILURE(CloseError());
  // A refused picker write: said, nothing dropped.
  sim.RefuseWrites(1, 258, true);
  TapTab(Parameters::Controller);
  TapOn(*ControllerRow(20)->EditorAs<Unit::ParamListbox>()->Box);
  auto lock = std::dynamic_pointer_cast<ed1::ButtonLock>(page->ControllerPage->Pickers[ParamController::ButtonLock]);
  ASSERT_TRUE(lock);
  TapOn(*lock->Entries[0]);
  EXPECT_EQ("The tool did not take the change.", ErrorText());
  ASSERT_NO_FATAL_FAILURE(CloseError());
  EXPECT_EQ(0, Application::Device()->OnGetCurrTdx());

  // A refused read: no row shows a value, so none can be stepped from it;
  // the device layer then drops the tool.
  sim.RefuseReads(1, 1510, true);
  TapTab(Parameters::Advanced);
  auto& a = *page->AdvancedPage;
  EXPECT_TRUE(a.Failed);
  EXPECT_FALSE(a.Content->Visible());
  EXPECT_TRUE(a.ReadFailed->Visible());
  EXPECT_EQ("The tool's parameters could not be read.", Core::TextOf(*a.ReadFailed));
  EXPECT_TRUE(ToolGone());
}

TEST_F(Ed1ParamTools, AToolLeavingClosesTheOpenPickerAndShowsTheNotice) {
  ASSERT_NO_FATAL_FAILURE(Start({2}));
  Open();
  TapTab(Parameters::Controller);
  TapOn(*ControllerRow(23)->EditorAs<Unit::ParamListbox>()->Box);
  ASSERT_TRUE(page->ControllerPage->Pickers[ParamController::ScrewType]);
  sim.ClearAccesses(1);
  Application::Device()->ToolLost(0);
  ASSERT_TRUE(ToolGone());
  EXPECT_FALSE(page->ControllerPage->Pickers[ParamController::ScrewType]);
  EXPECT_FALSE(page->ControllerPage->Visible());
  EXPECT_EQ(page, driver->root()->Dialogs().back()) << "no picker left over the screen";
  EXPECT_TRUE(Writes(1).empty());
  // Every tab then shows the notice.
  TapTab(Parameters::Network);
  EXPECT_TRUE(Shown(page->SelectTool));
}

// Each octet's numpad on the Network page is named after its row and says the
// octet's range.
TEST_F(Ed1ParamTools, AnAddressNumpadShowsItsRowsTitleAndTheOctetsRange) {
  ASSERT_NO_FATAL_FAILURE(StartAtHome({2}));
  TapTab(Parameters::Network);
  auto& n = *page->NetworkPage;
  const char* titles[3] = {"IP address", "Netmask", "Gateway"};
  for (int i = 0; i < 12; i++) {
    SCOPED_TRACE(i);
    auto box = n.Numbers[size_t(i)];
    TapOn(*box);
    ASSERT_TRUE(box->Numpad);
    auto& scrim = *box->Numpad->Scrim;
    EXPECT_EQ(titles[i / 4], Core::TextOf(*scrim.Caption));
    EXPECT_EQ("0   \u2264", Core::TextOf(*scrim.MinText));
    EXPECT_EQ("\u2264   255", Core::TextOf(*scrim.MaxText));
    TapOn(*box->Numpad->EscKey);
    EXPECT_FALSE(box->Numpad);
  }
}

TEST_F(Ed1ParamTools, WifiTextsAreCheckedAndAPartWriteIsSaid) {
  ASSERT_NO_FATAL_FAILURE(Start({2}));
  Open();
  TapTab(Parameters::Network);
  auto& n = *page->NetworkPage;
  auto type = [&](Unit::TextBoxRound& box, const std::string& text) { TypeInto(box, text); };
  sim.ClearAccesses(1);
  // A passphrase of 7 characters is refused before any write.
  ASSERT_NO_FATAL_FAILURE(type(*n.PskBox, "short12"));
  EXPECT_EQ("The password must have 8 to 32 characters.", ErrorText());
  ASSERT_NO_FATAL_FAILURE(CloseError());
  EXPECT_TRUE(Writes(1).empty());
  EXPECT_EQ(u"passkey-P2", n.PskBox->String);
  ASSERT_NO_FATAL_FAILURE(type(*n.PskBox, "long enough"));
  EXPECT_EQ(16u, Writes(1).size());

  // The tool refuses the SSID's fourth register: the first three hold the new
  // name, and the page says so until it is written whole.
  sim.RefuseWrites(1, 290, true);
  sim.ClearAccesses(1);
  ASSERT_NO_FATAL_FAILURE(type(*n.SsidBox, "new-network-name"));
  EXPECT_EQ("The tool did not take the change.", ErrorText());
  ASSERT_NO_FATAL_FAILURE(CloseError());
  EXPECT_EQ('n' << 8 | 'e', sim.Reg(1, 289));
  EXPECT_EQ(0, sim.Reg(1, 290));
  EXPECT_TRUE(n.SsidPartial->Visible());
  EXPECT_EQ(u"new-ne", n.SsidBox->String) << "what the tool holds";
  TapTab(Parameters::Network);
  EXPECT_TRUE(n.SsidPartial->Visible()) << "also when read again";
  sim.RefuseWrites(1, 290, false);
  ASSERT_NO_FATAL_FAILURE(type(*n.SsidBox, "new-network-name"));
  EXPECT_FALSE(n.SsidPartial->Visible());
  EXPECT_EQ(u"new-network-name", n.SsidBox->String);
}

// After a name or passphrase was taken, an entry refused by the page or by
// the tool leaves the box showing what the tool holds, not what it held when
// the page was read.
TEST_F(Ed1ParamTools, AWifiEntryNotTakenLeavesWhatTheToolHolds) {
  ASSERT_NO_FATAL_FAILURE(StartAtHome({2}));
  TapTab(Parameters::Network);
  auto& n = *page->NetworkPage;
  struct Case {
    const char* what;
    bool ssid;
    std::string taken, next;
    int refusedReg;  // the register the tool refuses, 0: none
    const char* message;
  } cases[] = {
      {"SSID of 34 characters", true, "Line-9-Station-4", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567", 0,
       "The SSID can have at most 32 characters."},
      {"passphrase of 5 characters", false, "passphrase-one", "abcde", 0, "The password must have 8 to 32 characters."},
      {"SSID the tool does not take", true, "Line-9-Station-5", "Other-Line", 287, "The tool did not take the change."},
      {"passphrase the tool does not take", false, "passphrase-two", "passphrase-three", 303,
       "The tool did not take the change."},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& box = c.ssid ? *n.SsidBox : *n.PskBox;
    const int first = c.ssid ? 287 : 303;
    ASSERT_NO_FATAL_FAILURE(TypeInto(box, c.taken));
    ASSERT_EQ(ErrorText(), "");
    ASSERT_EQ(Core::S(c.taken), Held(first));
    if (c.refusedReg) sim.RefuseWrites(1, c.refusedReg, true);
    sim.ClearAccesses(1);
    ASSERT_NO_FATAL_FAILURE(TypeInto(box, c.next));
    EXPECT_EQ(c.message, ErrorText());
    ASSERT_NO_FATAL_FAILURE(CloseError());
    if (c.refusedReg) sim.RefuseWrites(1, c.refusedReg, false);
    EXPECT_EQ(Core::S(c.taken), Held(first));
    EXPECT_EQ(Core::S(c.taken), box.String) << "what the tool holds";
    EXPECT_FALSE(n.SsidPartial->Visible() || n.PskPartial->Visible());
    // Read again, the page shows the same.
    TapTab(Parameters::Network);
    EXPECT_EQ(Core::S(c.taken), box.String);
  }
}

// Typed with "%" and "^": the tool gets its Wi-Fi name and passphrase as the
// operator sees them, counted so (32 characters shown are 32), and the page
// read again shows them so; a text the tool holds shows as it is.
TEST_F(Ed1ParamTools, WifiTextsTypedWithMarksReachTheToolAsShown) {
  ASSERT_NO_FATAL_FAILURE(StartAtHome({2}));
  TapTab(Parameters::Network);
  auto& n = *page->NetworkPage;
  const std::string long32 = "100% line ^4 of the west hall AB";
  ASSERT_EQ(32u, long32.size());
  // Each box with its first register and what is typed in it.
  const std::tuple<Core::Ref<Unit::TextBoxRound>, int, std::vector<std::string>> boxes[] = {
      {n.SsidBox, 287, {"n%1", "k%^2", long32}}, {n.PskBox, 303, {"pass%word", "^^caret^^"}}};
  for (auto& [box, first, texts] : boxes)
    for (auto& typed : texts) {
      SCOPED_TRACE(typed);
      ASSERT_NO_FATAL_FAILURE(TypeInto(*box, typed));
      EXPECT_EQ(ErrorText(), "");
      EXPECT_EQ(Core::S(typed), Held(first));
      EXPECT_EQ(Core::S(typed), box->String);
      TapTab(Parameters::Network);
      EXPECT_EQ(Core::S(typed), box->String) << "read again";
      if (!box->Password) { EXPECT_EQ(typed, Core::TextOf(*box->Text)); }
    }
}

}  // namespace
