// The parameter screen's parts without a tool: row captions, the switch's
// refusal of a non-boolean value, the model-step and multi-sequence rows
// decoding register values (from the register cache), the select box's size
// and highlight, the preset tab bar, and the screen with no tool chosen.
#include <algorithm>
#include <string>
#include <vector>

#include "gui/application/current_device.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/params/parameters.hpp"
#include "gui/unit/multiseq_cmd.hpp"
#include "gui/unit/param_model.hpp"
#include "gui/unit/param_multiseq.hpp"
#include "gui/unit/param_text.hpp"
#include "gui/unit/param_trace.hpp"
#include "gui/unit/select_box.hpp"
#include "native/mbus.h"
#include "native/xml.h"
#include "resources/bitmaps.hpp"
#include "tests/gui/unit_fixture.hpp"

namespace {

// Parses the LN parameter map from the source tree and selects tool index 0, so rows and select
// boxes read their values through the map from mBusReadBuf[0]. Every trace line the units write is
// collected in traces.
class Params : public test::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    ProgramBitmaps::Register();
    // The sink is replaced for the fixture's lifetime so each test can compare exact trace lines.
    // TearDown sets it back to nullptr so nothing writes into the vector after the fixture is
    // gone.
    Unit::ParamTrace::Sink() = [this](const std::string& line) { traces.push_back(line); };
    // The second argument 1 is the same map slot that TearDown clears with xmap_ClearAll(1).
    ASSERT_EQ(0, xml_ParseFile(QTD_SOURCE_DIR "/data/xmap/LN.xml", 1));
    Application::Device()->OnSetCurrTdx(0);  // no tool there: the cache alone
  }
  void TearDown() override {
    // Tool index -1 undoes SetUp's choice of tool 0.
    Application::Device()->OnSetCurrTdx(-1);
    Unit::ParamTrace::Sink() = nullptr;
    xmap_ClearAll(1);
    // Zeroing the register cache keeps a value written by one test, such as a model-step or
    // select-box register, from reaching the next test.
    for (auto& r : mBusReadBuf[0]) r = 0;
    UnitFixture::TearDown();
  }
  std::vector<std::string> traces;
};

// Escaped turns only the first percent sign into three ("a% b%" becomes "a%%% b%"). Broken then
// puts one line break at a blank into titles longer than twenty characters: "Forward RUN time lim
// xyz" breaks at its blank at position 20, and "Driver lock after wifi disconnect" after "wifi",
// 22 characters in. A title of exactly 20 characters, or one with no blank, stays whole.
TEST_F(Params, CaptionsEscapeTheFirstPercentAndBreakLongNames) {
  struct Case {
    std::u16string title, escaped, broken;
  } cases[] = {
      {u"Torque limit (%)", u"Torque limit (%%%)", u"Torque limit (%%%)"},
      {u"a% b%", u"a%%% b%", u"a%%% b%"},
      {u"Forward RUN time lim xyz", u"Forward RUN time lim xyz", u"Forward RUN time lim\nxyz"},  // blank at 20
      {u"Driverlockafterwifidisconnect", u"Driverlockafterwifidisconnect", u"Driverlockafterwifidisconnect"},
      {u"Exactly twenty chars", u"Exactly twenty chars", u"Exactly twenty chars"},
      {u"Driver lock after wifi disconnect", u"Driver lock after wifi disconnect",
       u"Driver lock after wifi\ndisconnect"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.escaped, Unit::ParamWrapper::Escaped(c.title)) << Core::ToUtf8(c.title);
    EXPECT_EQ(c.broken, Unit::ParamWrapper::Broken(c.escaped)) << Core::ToUtf8(c.title);
  }
  auto row = Place<Unit::ParamWrapper>({0, 0, 500, 60});
  row->OnSetClassType(Unit::ParamWrapper::Form::ParamFormLvbar);
  row->OnSetTitle(u"Torque calibration (%) of the tool");
  EXPECT_EQ(u"Torque calibration (%) of the tool", row->Title);
  auto lv = row->EditorAs<Unit::ParamLvbar>();
  // The level bar's caption gets the escaped and broken title, while the row's Title keeps the raw
  // text.
  EXPECT_EQ(u"Torque calibration (%%%)\nof the tool", lv->Caption->GetString());
  EXPECT_EQ(u"Torque calibration (%%%) of the tool", lv->Bar->Caption) << "the numpad's caption is unbroken";
  // A first line too wide for the caption would wrap to a third line that the
  // row cuts off: the caption wraps the title itself instead.
  row->OnSetTitle(u"Seating point from target torque (%)");
  // Here the caption string stays unbroken, yet it still lays out on two lines.
  EXPECT_EQ(2u, lv->Caption->Lines().size());
  EXPECT_EQ(u"Seating point from target torque (%%%)", lv->Caption->GetString());
  // A header row shows the title unbroken, though it is longer than twenty characters.
  row->OnSetClassType(Unit::ParamWrapper::Form::ParamFormHeader);
  row->OnSetTitle(u"Run limits and more for the motor");
  EXPECT_EQ(u"Run limits and more for the motor", row->Editor->Caption->GetString());
  // Switching the form to none drops the editor and every child view.
  row->OnSetClassType(Unit::ParamWrapper::Form::ParamFormNone);
  EXPECT_FALSE(row->Editor);
  EXPECT_EQ(0u, row->Children().size()) << "a Dummy item shows nothing";
}

TEST_F(Params, ASwitchRowRefusesANonBooleanValue) {
  auto row = Place<Unit::ParamWrapper>({0, 0, 500, 60});
  row->OnSetClassType(Unit::ParamWrapper::Form::ParamFormSwitch);
  auto sw = row->EditorAs<Unit::ParamSwitch>()->Switch;
  row->OnSetValue(1);
  EXPECT_EQ(1, sw->State);
  // 2 is not a boolean, so the switch keeps its earlier state 1 and the row writes one trace line
  // naming the value.
  row->OnSetValue(2);
  EXPECT_EQ(1, sw->State);
  EXPECT_EQ((std::vector<std::string>{"invalid boolean data2"}), traces);
  // Setting the same form again builds a new editor rather than keeping the old switch.
  row->OnSetClassType(Unit::ParamWrapper::Form::ParamFormSwitch);
  EXPECT_EQ(0, row->EditorAs<Unit::ParamSwitch>()->Switch->State) << "a fresh switch starts at Off";
}

TEST_F(Params, ModelStepRowsDecodeTheirRegister) {
  // Register of the model-step item at map type 1, group 11, item 2, address index 4. A
  // non-positive address means the map does not hold it.
  const int reg = Application::CurrentDevice()->XmapGet_ParamGroupItem_Addr(1, 11, 2, 4);
  ASSERT_GT(reg, 0);
  auto row = Place<Unit::ParamModel>({0, 0, 1030, 60});
  struct Case {
    uint16_t value;
    const char* kind;
    bool bar1, bar2;
    int32_t v1, max1, v2, max2;
    const char* text2;
  } cases[] = {
      {0x1A05, "Fastening", true, true, 10, 15, 5, 250, "Count : 5"},
      {0x2064, "Delay", false, true, 0, 0, 100, 250, "Time(*100ms) : 100"},
      {0x3203, "Input", true, true, 2, 15, 3, 4, "No input : 3"},
      {0x4802, "Output", true, true, 8, 8, 2, 4, "No output : 2"},
      {0x501E, "Barcode", false, true, 0, 0, 30, 30, "Barcode : 30"},
      {0x7000, "", false, false, 0, 0, 0, 0, nullptr},
      {0x0000, "None", false, false, 0, 0, 0, 0, nullptr},
  };
  for (auto& c : cases) {
    // Each value is written straight into the cache, and Refresh reads it back through the same
    // map coordinates. The top four bits pick the kind, the next four feed the first bar (max 15,
    // or 8 for an output) and the low byte feeds the second. For example, 0x1A05 gives kind 1,
    // Fastening, with 0xA = 10 on the first bar and 5 on the second. Kind 7 shows no text, and
    // kind 0 shows None, both without bars.
    mBusReadBuf[0][reg] = c.value;
    row->Refresh(1, 11, 2, 4);
    EXPECT_EQ(c.kind, Core::TextOf(*row->Kind->Text)) << c.value;
    EXPECT_EQ(c.bar1, row->Bar1->Visible()) << c.value;
    EXPECT_EQ(c.bar2, row->Bar2->Visible()) << c.value;
    if (c.bar1) {
      EXPECT_EQ(std::make_pair(c.v1, c.max1), std::make_pair(row->Bar1->Value, row->Bar1->Max)) << c.value;
    }
    if (c.bar2) {
      EXPECT_EQ(std::make_pair(c.v2, c.max2), std::make_pair(row->Bar2->Value, row->Bar2->Max)) << c.value;
      EXPECT_EQ(c.text2, Core::TextOf(*row->Bar2->Text)) << c.value;
    }
  }
  // Pack is the reverse: kind 1 with 10 and 6 gives 0x1A06. 0x1F keeps only its low four bits and
  // 0x100 only its low byte, so the second call gives 0x4F00.
  EXPECT_EQ(0x1A06, Unit::ParamModel::Pack(1, 10, 6));
  EXPECT_EQ(0x4F00, Unit::ParamModel::Pack(4, 0x1F, 0x100)) << "fields are cut to their bits";
}

TEST_F(Params, MultiSequenceRowsShowCommandsAndTraceWhatTheyCannotShow) {
  auto row = Place<Unit::ParamMultiseq>({0, 0, 1030, 60});
  struct Case {
    int32_t value;
    const char* label;
    bool bar;
    int32_t arg, min, max;
    const char* trace;
  } cases[] = {
      {3250, "Delay (10ms)", true, 250, 0, 999, nullptr},
      {1020, "Fastening", true, 0, 0, 15, "Unit::ParamMultiseq.OnSetValue(line.28) : invalid fastening value 20"},
      {4000, "Select preset", true, 1, 1, 15, "Unit::ParamMultiseq.OnSetValue(line.62) : invalid preset no 0"},
      {6000, "Jump", true, 1, 1, 10, "Unit::ParamMultiseq.OnSetValue(line.87) : invalid jump 0"},
      {12000, "No Operation", false, 0, 0, 0, "Unit::ParamMultiseq.OnSetValue(line.118) : invalid cmd 12"},
      {2000, "End", false, 0, 0, 0, nullptr},
      {5123, "Loosening (0.1turn)", true, 123, 0, 999, nullptr},
      {7500, "Count value = A", true, 500, 0, 999, nullptr},
      {8000, "Sub if (A)", false, 0, 0, 0, nullptr},
  };
  // A value splits into a command, value / 1000, and an argument, value % 1000, so 3250 is command
  // 3, Delay, with 250. An argument outside the command's range is traced, and the bar falls back
  // to its minimum: 1020 carries 20, above the fastening maximum 15, and shows 0. Command 12 is
  // unknown and shows as No Operation without a bar.
  for (auto& c : cases) {
    traces.clear();
    row->OnSetValue(c.value);
    EXPECT_EQ(c.label, Core::TextOf(*row->CommandBox->Text)) << c.value;
    EXPECT_EQ(c.bar, row->Bar->Visible()) << c.value;
    EXPECT_EQ((std::vector<int32_t>{c.arg, c.min, c.max}),
              (std::vector<int32_t>{row->Bar->Value, row->Bar->Min, row->Bar->Max}))
        << c.value;
    EXPECT_EQ(c.trace ? std::vector<std::string>{c.trace} : std::vector<std::string>{}, traces) << c.value;
    EXPECT_EQ(uint16_t(c.value), row->Value) << "kept as read";
  }

  // The picker opens with no command chosen for 12000; "Cancel" changes nothing.
  row->OnSetMbusAddr(321);
  row->OnSetValue(12000);
  int changes = 0;
  // Counts each change the row announces, so that Cancel can be shown to announce none.
  row->ChangeSlot = Core::Slot::Function([&](Core::Object*) { changes++; });
  Tap(*row->CommandBox);
  ASSERT_TRUE(row->Picker);
  // No picker button is checked, because command 12 matches none of them.
  for (auto& b : row->Picker->Buttons) EXPECT_FALSE(b->Checked());
  Tap(*row->Picker->CancelButton);
  EXPECT_FALSE(row->Picker);
  EXPECT_EQ(0, changes);
  EXPECT_EQ(12000, row->Value);
  // Cancel leaves no dialog open over the root.
  EXPECT_TRUE(root->Dialogs().empty());

  // Picking "  End" hides the bar and takes 2000.
  Tap(*row->CommandBox);
  ASSERT_TRUE(row->Picker);
  // Picker labels carry leading blanks, while the command box shows the name without them.
  EXPECT_EQ(u"  End", row->Picker->Buttons[2]->GetLabel());
  Tap(*row->Picker->Buttons[2]);
  EXPECT_FALSE(row->Picker);
  EXPECT_EQ(1, changes);
  EXPECT_EQ(2000, row->Value);
  EXPECT_FALSE(row->Bar->Visible());
  EXPECT_EQ("End", Core::TextOf(*row->CommandBox->Text));

  // A "Select preset" at 15 stays at 15.
  row->OnSetValue(4015);
  // The plus touch cannot pass the preset maximum 15, and the value written back is 4 * 1000 + 15.
  Tap(*row->Bar->PlusTouch);
  EXPECT_EQ(15, row->Bar->Value);
  EXPECT_EQ(4015, row->Bar->WrittenValue());
}

TEST_F(Params, CommandPickerLabelsShowWholeAndKeepTheirBracketsOnOneLine) {
  auto picker = Place<Unit::MultiseqCmd>({0, 0, 810, 380});
  // Every button label must fit whole in the 810 x 380 picker, and no line may hold an opening
  // bracket without its closing one.
  for (auto& b : picker->Buttons) {
    auto& label = *b->LabelView();
    EXPECT_EQ("", test::NotWhole(label));
    for (auto& line : label.Lines())
      EXPECT_EQ(std::count(line.begin(), line.end(), u'('), std::count(line.begin(), line.end(), u')'))
          << Core::ToUtf8(line);
  }
  auto loosening = picker->Buttons[5]->LabelView()->Lines();
  ASSERT_EQ(2u, loosening.size());
  // Its blanks hang before the first line, which starts where the second does.
  EXPECT_EQ(u"Loosening", loosening[0]);
}

TEST_F(Params, SelectBoxFitsItsChoicesAndHighlightsTheCurrentOne) {
  auto maps = Application::CurrentDevice();
  // Controller "LCD button lock": three choices.
  int item = -1;
  // The item is looked up by its name rather than by a fixed index.
  for (int i = 0; i < maps->XmapGet_ParamGroup_NoItems(1, 9); i++)
    if (maps->XmapGet_ParamGroupItem_Name(1, 9, i) == u"LCD button lock") item = i;
  ASSERT_GE(item, 0);
  const int reg = maps->XmapGet_ParamGroupItem_Addr(1, 9, item, 0);
  mBusReadBuf[0][reg] = 2;
  auto box = Core::New<Unit::SelectBox>();
  box->MapType = 1;
  box->MapGroup = 9;
  box->MapItem = item;
  box->AddrIndex = 0;
  box->Refresh();
  // Three choices make the list 150 high, and the panel extends it by 10 on every side.
  EXPECT_EQ((Core::Rect{450, 325, 850, 475}), box->List->Bounds());
  EXPECT_EQ((Core::Rect{440, 315, 860, 485}), box->Panel->Bounds());
  // A cached 2 selects row 2. A cached 120 matches no choice, so the selection is cleared to -1.
  EXPECT_EQ(2, box->SelectedRow);
  mBusReadBuf[0][reg] = 120;
  box->Refresh();
  EXPECT_EQ(-1, box->SelectedRow);

  // The model-step kind list keeps its choice in the top four bits.
  const int step = maps->XmapGet_ParamGroupItem_Addr(1, 11, 0, 0);
  // 0x3105 has 3 in its top four bits, so row 3 is chosen out of the six kinds.
  mBusReadBuf[0][step] = 0x3105;
  box->MapGroup = 11;
  box->MapItem = 0;
  box->Refresh();
  EXPECT_EQ(6, box->NoOptions);
  EXPECT_EQ(3, box->SelectedRow);
}

TEST_F(Params, PresetBarAnnouncesEveryTap) {
  auto bar = Place<Unit::PageNoSelector>({30, 680, 1050, 730});
  std::vector<int32_t> seen;
  bar->OwnerSlot = Core::Slot::Function([&](Core::Object*) { seen.push_back(bar->No); });
  // Cell 6 announces No 7, one above its index, and a second tap on the same cell announces again.
  Tap(*bar->Cells[6]);
  Tap(*bar->Cells[6]);
  EXPECT_EQ((std::vector<int32_t>{7, 7}), seen);
  EXPECT_EQ(bar->Labels[6]->Bounds(), bar->Highlight->Bounds());
  // Setting 0 from code neither moves the highlight nor plays a sound, so the two taps leave
  // exactly two tap sounds.
  bar->OnSetNo(0);
  EXPECT_EQ(bar->Labels[6]->Bounds(), bar->Highlight->Bounds()) << "0 leaves the highlight";
  EXPECT_EQ(2, CountSound(3)) << "a tap plays the tap sound; the owner's setting does not";
}

TEST_F(Params, WithoutAToolTheScreenOffersBackOnly) {
  Application::Device()->OnSetCurrTdx(-1);
  auto page = Place<Page::Parameters>({0, 0, 1280, 800});
  int closed = 0;
  page->OnClose = Core::Slot::Function([&](Core::Object*) { closed++; });
  // Without a tool, the menu is of type None with a single touch, which the tap below uses to
  // close the screen.
  EXPECT_EQ(Unit::ParamMenuWrapper::Menu::None, page->Menu->ClassType);
  EXPECT_EQ(1u, page->Menu->Held->Touches.size());
  EXPECT_TRUE(page->Placeholder->Visible());
  EXPECT_FALSE(page->Fastening->Visible());
  EXPECT_EQ((Core::Rect{10, 780, 190, 854}), page->Menu->Held->Highlight->Bounds());
  // A keyword that names no page shows none.
  page->OnSetLeftTabOutlet(u"nothing");
  EXPECT_FALSE(page->Placeholder->Visible());
  driver->Pass();  // the menu made again for the tool set at the start
  Tap(*page->Menu->Held->Touches[0]);
  EXPECT_EQ(1, closed);

  using M = Unit::ParamMenuWrapper::Menu;
  // MenuOf maps tool types to menus: 1, 4 and 6 to LN; 2 and 3 to KJ; 5 to KW; and 0, 7 and 255 to
  // None.
  const std::pair<int, M> types[] = {{0, M::None}, {1, M::LN}, {2, M::KJ}, {3, M::KJ}, {4, M::LN},
                                     {5, M::KW},   {6, M::LN}, {7, M::None}, {255, M::None}};
  for (auto [type, menu] : types) EXPECT_EQ(menu, Page::Parameters::MenuOf(type)) << type;

  // A tool index the device refuses: the one-tab menu over an empty fastening page.
  Application::Device()->OnSetCurrTdx(3);
  driver->Pass();
  EXPECT_EQ(M::None, page->Menu->ClassType);
  EXPECT_TRUE(page->Fastening->Visible());
  // The fastening page is shown, but it has no items and its preset selector is hidden.
  EXPECT_EQ(0, page->Fastening->NoItems);
  EXPECT_FALSE(page->Fastening->Selector->Visible());
}

TEST_F(Params, TextsArePackedTwoCharactersARegister) {
  // Pack fills 16 registers with two characters each, the first in the high byte, so "AB" becomes
  // 0x4142. The odd fifth character E leaves a zero low byte (0x4500), and the unused registers
  // stay 0.
  auto regs = Unit::ParamText::Pack(u"ABCDE");
  EXPECT_EQ(0x4142, regs[0]);
  EXPECT_EQ(0x4344, regs[1]);
  EXPECT_EQ(0x4500, regs[2]);
  for (size_t k = 3; k < 16; k++) EXPECT_EQ(0, regs[k]);
  EXPECT_EQ(u"ABCDE", Unit::ParamText::Unpack(regs.data(), 16));
  for (auto r : Unit::ParamText::Pack(u"")) EXPECT_EQ(0, r);

  // 33 characters: the error, the box keeps 32, nothing written.
  auto text = Place<Unit::ParamText>({0, 0, 500, 60});
  // Sixteen consecutive registers hold 32 characters at two a register.
  const int32_t addrs[16] = {360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 370, 371, 372, 373, 374, 375};
  text->SetAddrs(addrs, 16);
  // A 33-character string opens the error dialog, and the box is cut to the first 32 characters.
  text->OnSetOutlet(Core::String(33, u'x'));
  ASSERT_TRUE(text->Error);
  EXPECT_EQ(u"Maximum length of string is 32 chars.", text->Error->Message->GetString());
  EXPECT_EQ(Core::String(32, u'x'), text->Box->String);
  // OK closes the error and releases it.
  Tap(*text->Error->OkButton);
  EXPECT_FALSE(text->Error);
}

}  // namespace

namespace {

// The home screen's parameter screen takes the barcode tab's results itself.
TEST_F(Params, TheHomeScreensParameterScreenTakesTheBarcodeResults) {
  // HomeScreens gives one maker per home entry. The Parameters maker is called with an empty slot.
  auto makers = Page::HomeScreens();
  ASSERT_TRUE(makers[Page::Home::Parameters]);
  auto page = std::dynamic_pointer_cast<Page::Parameters>(makers[Page::Home::Parameters](Core::Slot()));
  ASSERT_TRUE(page);
  // Unlike the parameter screen opened over the operation screen, this one takes the barcode
  // results.
  EXPECT_TRUE(page->Barcode->TakeResults);
}

}  // namespace
