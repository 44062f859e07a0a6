// The earlier edition's shared components and pickers without a tool: the
// parameter row's titles and list box, the browser's name rule and day logs,
// the three mask pickers and the single-choice pickers, and the parameter
// screen with no current tool.
#include "edition1/gui/page/params/parameters.hpp"
#include "edition1/gui/unit/choice_picker.hpp"
#include "edition1/gui/unit/mask_picker.hpp"
#include "gui/unit/select_fasten_tool_item.hpp"
#include "native/model.h"
#include "gui/unit/select_tools_item.hpp"
#include "tests/gui/browser_fixture.hpp"

namespace {

using test::BrowserFixture;

// Fixture for the earlier edition's units: bitmaps are registered after the base setup, so every
// unit placed by a test can draw them.
class Ed1Units : public test::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    ProgramBitmaps::Register();
  }
  // Runs the driver until idle after the tap, so slots, dialogs and value writes started by the
  // tap have finished before the test checks them.
  void TapOn(const Core::View& v) {
    Tap(v);
    driver->RunUntilIdle();
  }
  // Reads the tick of each per-bit box in order, Boxes[0] first; the Select ALL box is not
  // included.
  static std::vector<bool> Ticks(ed1::MaskPicker& p) {
    std::vector<bool> out;
    for (auto& b : p.Boxes) out.push_back(b->Checked());
    return out;
  }
};

TEST_F(Ed1Units, RowTitlesShowAsWrittenAndListBoxesCallTheirOwner) {
  auto row = Place<Unit::ParamWrapper>({0, 0, 500, 60});
  // The Lvbar form is set first so that the title set next lands in that editor's caption and bar.
  row->OnSetClassType(Unit::ParamWrapper::Form::ParamFormLvbar);
  row->OnSetTitle(u"Seating point from\nTarget torque (%%)");
  auto lv = row->EditorAs<Unit::ParamLvbar>();
  EXPECT_EQ(u"Seating point from\nTarget torque (%%)", lv->Caption->GetString()) << "not broken again";
  EXPECT_EQ(u"Seating point from\nTarget torque (%%)", lv->Bar->Caption);
  // The stored strings keep "%%" as written; only the rendered text shows a single "%".
  EXPECT_EQ("Seating point from\nTarget torque (%)", Core::TextOf(*lv->Caption));
  for (auto form : {Unit::ParamWrapper::Form::ParamFormHeader, Unit::ParamWrapper::Form::ParamFormIpv4,
                    Unit::ParamWrapper::Form::ParamFormText}) {
    row->OnSetClassType(form);
    // Each of these forms replaces the previous editor with none, so Editor is null after the
    // switch.
    EXPECT_FALSE(row->Editor) << "only three editors";
  }

  int opened = 0;
  row->OnSetClassType(Unit::ParamWrapper::Form::ParamFormListbox);
  // The open-selector slot only counts calls, so the test can show that tapping the box goes to
  // the owner rather than opening a dialog.
  row->OnSetOpenSelector(Core::Slot::Function([&](Core::Object*) { opened++; }));
  row->OnSetListBoxTextVal(u"Kgf.cm");
  auto box = row->EditorAs<Unit::ParamListbox>()->Box;
  EXPECT_EQ("Kgf.cm", Core::TextOf(*box->Text));
  TapOn(*box);
  EXPECT_EQ(1, opened);
  EXPECT_TRUE(root->Dialogs().empty()) << "the box opens nothing itself";
}

// On register 252 with ConfirmToolInit set, a step first asks for confirmation; on any other
// register the step writes at once.
TEST_F(Ed1Units, AValueBarOnTheInitialisationRegisterAsksAndACancelWritesNothing) {
  auto bar = Place<Unit::LvBar>({0, 0, 400, 50});
  bar->MbusAddr = 252;
  bar->Min = 0;
  bar->Max = 100;
  bar->Value = 78;
  bar->ConfirmToolInit = true;
  int changes = 0;
  bar->OnChange = Core::Slot::Function([&](Core::Object*) { changes++; });
  // A minus step from 78 would give 77, but here it only opens Confirm; OnChange has not fired
  // yet.
  TapOn(*bar->MinusTouch);
  ASSERT_TRUE(bar->Confirm);
  EXPECT_EQ(0, changes);
  // Cancel closes the dialog and still fires OnChange once, with WriteResult left at 0, so no
  // write was attempted.
  TapOn(*bar->Confirm->CancelButton);
  EXPECT_FALSE(bar->Confirm);
  EXPECT_EQ(1, changes) << "the owner reads the tool's value again";
  EXPECT_EQ(0, bar->WriteResult);
  // 77 on another register is a plain value (no tool here: the write fails).
  bar->MbusAddr = 251;
  bar->Value = 78;
  TapOn(*bar->MinusTouch);
  EXPECT_FALSE(bar->Confirm);
  EXPECT_NE(0, bar->WriteResult);
  EXPECT_EQ(2, changes);
}

// ScrewType ticks bits 0 to 14; bit 15 has no box and passes through each edit unchanged.
TEST_F(Ed1Units, ScrewTypeKeepsBit15AndItsLabelsSayTheDirection) {
  auto p = Present<ed1::ScrewType>();
  // 32767 sets bits 0 to 14, so all 15 boxes are ticked, but setting a value never ticks Select
  // ALL.
  p->OnSetValue(32767);
  EXPECT_EQ(std::vector<bool>(15, true), Ticks(*p));
  EXPECT_FALSE(p->AllBox->Checked());
  EXPECT_EQ(u"  P15 (CCW)", p->Boxes[14]->GetLabel());
  p->OnSetValue(0);
  EXPECT_EQ(std::vector<bool>(15, false), Ticks(*p));
  EXPECT_EQ(u"  P1 (CW)", p->Boxes[0]->GetLabel());
  p->OnSetValue(65535);
  TapOn(*p->AllBox);
  EXPECT_TRUE(p->AllBox->Checked());
  TapOn(*p->Boxes[6]);
  EXPECT_FALSE(p->AllBox->Checked()) << "clearing P7 clears Select ALL";
  // 0xFFFF with bit 6 (0x40) cleared gives 0xFFBF.
  EXPECT_EQ(0xFFBF, p->Value) << "bit 6 only";
  TapOn(*p->AllBox);
  // The first tap ticks everything again, and the second clears all 15 presets, leaving 0x8000
  // from the carried bit 15.
  TapOn(*p->AllBox);
  EXPECT_EQ(0x8000, p->Value) << "cleared all presets, bit 15 carried";
  EXPECT_EQ(std::vector<bool>(15, false), Ticks(*p));
}

// Nine boxes map bits 0 to 8 (511); bits 9 to 15 are carried.
TEST_F(Ed1Units, BackupDataTypeSelectsItsNineBitsAndCarriesTheRest) {
  auto p = Present<ed1::BackupDataType>();
  EXPECT_EQ(u"  Screw count -1", p->Boxes[8]->GetLabel());
  p->OnSetValue(511);
  EXPECT_EQ(std::vector<bool>(9, true), Ticks(*p));
  EXPECT_FALSE(p->AllBox->Checked()) << "starts clear whatever the mask";
  TapOn(*p->AllBox);
  EXPECT_EQ(511, p->Value);
  TapOn(*p->Boxes[2]);
  EXPECT_FALSE(p->AllBox->Checked());
  // 511 with bit 2 (value 4) cleared is 507.
  EXPECT_EQ(511 & ~4, p->Value);
  p->OnSetValue(65535);
  TapOn(*p->AllBox);
  TapOn(*p->AllBox);
  // From 65535, ticking and then clearing all leaves only the upper seven bits: 0xFE00.
  EXPECT_EQ(0xFE00, p->Value);
}

// In SelectDispPreset, a value of 0 ticks Select ALL and none of the 16 boxes.
TEST_F(Ed1Units, DisplayPresetsZeroStandsForAllPresets) {
  auto p = Present<ed1::SelectDispPreset>();
  p->OnSetValue(0);
  EXPECT_TRUE(p->AllBox->Checked());
  EXPECT_EQ(std::vector<bool>(16, false), Ticks(*p));
  // 5 is bits 0 and 2, so P1 and P3 are ticked.
  p->OnSetValue(5);
  EXPECT_FALSE(p->AllBox->Checked());
  EXPECT_TRUE(p->Boxes[0]->Checked());
  EXPECT_TRUE(p->Boxes[2]->Checked());
  TapOn(*p->AllBox);
  EXPECT_EQ(0, p->Value);
  EXPECT_EQ(std::vector<bool>(16, false), Ticks(*p));
  TapOn(*p->Boxes[15]);
  // Box 15 alone is bit 15, which is 32768.
  EXPECT_EQ(32768, p->Value);
  EXPECT_FALSE(p->AllBox->Checked());
  TapOn(*p->Boxes[15]);
  EXPECT_EQ(0, p->Value);
  EXPECT_FALSE(p->AllBox->Checked()) << "the last preset cleared";
  TapOn(*p->AllBox);
  TapOn(*p->AllBox);
  EXPECT_TRUE(p->AllBox->Checked()) << "with no preset ticked all stay in force";
}

// Report records the value of Selected and whether the picker itself sent it; tapping the entry
// that is already selected still reports.
TEST_F(Ed1Units, SingleChoicePickersReportEveryTapAndCancelApart) {
  auto p = Present<ed1::ButtonLock>();
  std::vector<std::pair<int32_t, bool>> reports;
  p->Report = Core::Slot::Function([&](Core::Object* s) { reports.push_back({p->Selected, s == p.get()}); });
  p->OnSetSelected(0);
  EXPECT_TRUE(p->Entries[0]->Checked());
  TapOn(*p->Entries[0]);
  TapOn(*p->Entries[2]);
  EXPECT_EQ((std::vector<std::pair<int32_t, bool>>{{0, true}, {2, true}}), reports);
  auto unit = Present<ed1::TorqueUnit>();
  // 65535 matches no entry, so none is checked.
  unit->OnSetSelected(65535);
  for (auto& e : unit->Entries) EXPECT_FALSE(e->Checked());
  EXPECT_EQ(u"   Lbf.ft", unit->Entries[6]->GetLabel());
  auto model = Present<ed1::DriverModel>();
  // DriverModel starts with nothing selected, -1, across 11 entries.
  EXPECT_EQ(-1, model->Selected);
  EXPECT_EQ(11u, model->Entries.size());
  EXPECT_EQ(u"   Unknown", model->Entries[0]->GetLabel());
}

TEST_F(Ed1Units, WithoutAToolEveryTabSaysSo) {
  // A current tool index of -1 means no tool is chosen.
  Application::Device()->OnSetCurrTdx(-1);
  auto page = Core::New<ed1::Parameters>();
  root->PresentDialog(page);
  driver->RunUntilIdle();
  // Each tab from Fastening to Barcode is marked when tapped, and each shows the SelectTool
  // prompt.
  for (int32_t t = ed1::Parameters::Fastening; t <= ed1::Parameters::Barcode; t++) {
    TapOn(*page->Touches[size_t(t)]);
    EXPECT_TRUE(page->SelectTool->Visible()) << t;
    EXPECT_EQ(t, page->Marked());
  }
  EXPECT_EQ("Contoller", Core::TextOf(*page->Labels[3]));
  root->DismissDialog(page);
}

// The tool rows of the fastening step's picker and the top-down box know
// types 1 to 4 only: their model word and icon.
TEST_F(Ed1Units, ToolRowsKnowTypesOneToFour) {
  // Types 1 to 4 prefix ModelNumber 123 with their model word and pick an icon; types 5 and 6 show
  // the bare number and TOOL_ICON_NONE.
  struct Case {
    int32_t type;
    const char* model;
    int32_t icon;
  } cases[] = {{1, "LNR123", TOOL_ICON_LN}, {2, "KJ123", TOOL_ICON_KJ},  {3, "KJV123", TOOL_ICON_KJ},
               {4, "LNVR123", TOOL_ICON_LN}, {5, "123", TOOL_ICON_NONE}, {6, "123", TOOL_ICON_NONE}};
  auto fasten = Place<Unit::SelectFastenToolItem>({0, 0, 900, 60});
  auto box = Place<Unit::SelectToolsItem>({0, 100, 1200, 160});
  for (auto& c : cases) {
    auto tool = Core::New<Unit::RegToolInfo>();
    tool->Name = u"tool";
    tool->ModelType = c.type;
    tool->ModelNumber = 123;
    // Both row classes are checked through their ToolIconRow base with the same expectations.
    for (Unit::ToolIconRow* row : {static_cast<Unit::ToolIconRow*>(fasten.get()),
                                   static_cast<Unit::ToolIconRow*>(box.get())}) {
      row->ShowTool(0, *tool);
      EXPECT_EQ(c.model, Core::TextOf(*row->Texts[3])) << c.type;
      EXPECT_EQ(c.icon, row->Icon->GetFrameNumber()) << c.type;
    }
  }
}

// A new name is refused only when it contains "/"; an empty name is ignored with no message.
TEST_F(BrowserFixture, Ed1NamesRefuseOnlyASlashAndADayLogIsOnlyAFile) {
  Put("files/day.csv", "x");
  Open();
  Menu(browser->Menu1, 1);  // New
  ASSERT_TRUE(browser->StringInput);
  browser->StringInput->TextBox->OnSetString(u"");
  Tap(*browser->StringInput->OkButton);
  driver->RunUntilIdle();
  EXPECT_TRUE(browser->StringInput) << "an empty name: nothing happens";
  EXPECT_EQ("", ErrorMessage());
  // A name with "/" raises the error and keeps the typed text for editing.
  browser->StringInput->TextBox->OnSetString(u"a/b");
  Tap(*browser->StringInput->OkButton);
  driver->RunUntilIdle();
  EXPECT_EQ("Can not use \"/\" in the name.", ErrorMessage());
  EXPECT_EQ("a/b", Core::ToNative(browser->StringInput->TextBox->OnGetString(), 100));
  // Closing the error leaves the input dialog open, so the next name can be tried.
  CloseError();
  // Spaces and "!" are accepted, and the entry is created under files/.
  browser->StringInput->TextBox->OnSetString(u"a b!");
  Tap(*browser->StringInput->OkButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(browser->StringInput);
  EXPECT_TRUE(Exists("files/a b!"));

  // Tapping a day log offers neither a confirm dialog nor a preview.
  TapRow("day.csv");
  EXPECT_FALSE(browser->Confirm) << "no log viewer to offer";
  EXPECT_FALSE(Unit::Browser::PreviewShown());
  // Menu 2's first entry is chosen with no rows selected; that entry then reads Deselect All.
  SelectRows({});
  Menu(browser->Menu2, 0);
  EXPECT_EQ(u"Deselect All", browser->Menu2->Buttons[0]->Label);
}

}  // namespace
