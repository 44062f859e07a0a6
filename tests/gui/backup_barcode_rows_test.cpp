// The backup data manager's row and the barcode rows and banner: what they
// show for the values their screens give them.
#include "gui/unit/backup_data_manager.hpp"
#include "gui/unit/barcode_item.hpp"
#include "gui/unit/barcode_item2.hpp"
#include "gui/unit/barcode_item3.hpp"
#include "gui/unit/barcode_menu1.hpp"
#include "gui/unit/bcode_disp.hpp"
#include "resources/bitmaps.hpp"
#include "resources/palette.hpp"
#include "tests/gui/unit_fixture.hpp"

namespace {

using test::UnitFixture;

// Registers the program's bitmaps on top of the unit fixture so the rows find their images.
class BackupBarcodeRows : public UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    ProgramBitmaps::Register();
  }
};

TEST_F(BackupBarcodeRows, ToolRowColoursFollowTheConnectionStatus) {
  struct Case {
    int32_t status;
    Graphics::Color icon, text;
  };
  // A new row's icon starts OkGreen; an unknown status must leave that colour.
  const Graphics::Color start = Palette::OkGreen;
  // Only status 0 shows the texts in Ink; every other status, unknown ones too, greys them.
  const Case cases[] = {
      {0, Palette::OkGreen, Palette::Ink},     {1, Palette::NgRed, Palette::Grey},
      {2, Palette::Grey, Palette::Grey},       {3, Palette::BusyOrange, Palette::Grey},
      {7, start, Palette::Grey},  // unknown: the icon keeps its colour
  };
  for (const auto& c : cases) {
    // A fresh row per case, so an earlier status cannot leave a colour behind.
    auto row = Core::New<Unit::BackupDataToolItem>();
    row->OnSetPP_tool_status(c.status);
    EXPECT_EQ(c.icon, row->ToolImage->GetColor()) << c.status;
    for (auto& t : {row->IndexText, row->NameText, row->DataText}) EXPECT_EQ(c.text, t->GetColor()) << c.status;
  }
}

TEST_F(BackupBarcodeRows, ToolRowShowsCountTypeAndChoice) {
  auto row = Core::New<Unit::BackupDataToolItem>();
  // The count is shown with "ea", also at zero.
  row->OnSetPP_no_data(0);
  EXPECT_EQ("0 ea", Core::TextOf(*row->DataText));
  row->OnSetPP_no_data(12);
  EXPECT_EQ("12 ea", Core::TextOf(*row->DataText));
  // Types 1, 4 and 6 show frame 73; types 2, 3 and 5 show frame 3; 0 and unknown 9 show frame 255.
  const std::pair<int32_t, int32_t> frames[] = {{1, 73}, {4, 73}, {6, 73}, {2, 3}, {3, 3}, {5, 3}, {0, 255}, {9, 255}};
  for (auto [type, frame] : frames) {
    row->OnSetPP_tool_type(type);
    EXPECT_EQ(frame, row->ToolImage->GetFrameNumber()) << type;
  }
  // Before any backup value: value bar hidden, backup unchecked, clear checked.
  EXPECT_FALSE(row->ValueBar->Visible());
  EXPECT_FALSE(row->BackupButton->Checked());
  EXPECT_TRUE(row->ClearButton->Checked());
  row->OnSetPP_backup(1);
  // The buttons are checked only after one driver pass.
  driver->Pass();
  EXPECT_TRUE(row->BackupButton->Checked());
  EXPECT_FALSE(row->ClearButton->Checked());
}

TEST_F(BackupBarcodeRows, CodeColumnMarksTheRangeInRed) {
  using Unit::BarcodeRow;
  struct Case {
    const char16_t* code;
    bool range;
    int32_t from, to;
    const char16_t* want;
  };
  // Markup opens with paragraph, font and colour 0, then three blanks; from..to count from 1 and
  // are inclusive, so 2..3 of ABCDEF marks BC and 3..9 of ABCD marks CD. Each brace is written as
  // %{ and each percent as %%.
  const Case cases[] = {
      {u"ABCD", false, 0, 0, u"{parl}{fnt0}{clr0}   ABCD"},
      {u"ABCD", true, 1, 4, u"{parl}{fnt0}{clr0}   {clr1}ABCD{clr0}"},
      {u"ABCDEF", true, 2, 3, u"{parl}{fnt0}{clr0}   A{clr1}BC{clr0}DEF"},
      // A range past the code's end marks what there is.
      {u"ABCD", true, 3, 9, u"{parl}{fnt0}{clr0}   AB{clr1}CD{clr0}"},
      // The code's own braces and marks are shown as they are.
      {u"A{clr1}%", false, 0, 0, u"{parl}{fnt0}{clr0}   A%{clr1}%%"},
  };
  for (const auto& c : cases) EXPECT_EQ(Core::String(c.want), BarcodeRow::CodeMarkup(c.code, c.range, c.from, c.to));
  // Presets 16 and 17 have names; any other shows "P." with its number.
  EXPECT_EQ(u"MS-A", BarcodeRow::PresetText(16));
  EXPECT_EQ(u"MS-B", BarcodeRow::PresetText(17));
  EXPECT_EQ(u"P.5", BarcodeRow::PresetText(5));
}

TEST_F(BackupBarcodeRows, RowsShowTheirEntries) {
  auto job = Core::New<Unit::BarcodeItem>();
  // Before Show the last column holds the heading text and the tick is hidden.
  EXPECT_EQ("Job name", Core::TextOf(*job->LastText));
  EXPECT_FALSE(job->Check->Visible());
  // Index 0 shows as 1; with no range, from and to show "-".
  job->Show(0, u"LOT-1", 0, 0, 0, u"Door");
  EXPECT_EQ("1", Core::TextOf(*job->NoText));
  EXPECT_EQ("-", Core::TextOf(*job->FromText));
  EXPECT_EQ("-", Core::TextOf(*job->ToText));
  EXPECT_EQ("Door", Core::TextOf(*job->LastText));
  job->ShowCheck(true, true);
  EXPECT_TRUE(job->Check->Visible());
  EXPECT_EQ(2, job->Check->GetFrameNumber());

  auto preset = Core::New<Unit::BarcodeItem2>();
  // Index 4 shows as 5, the range 3..5 as given, and preset 17 as MS-B.
  preset->Show(4, u"XY123", 1, 3, 5, 17);
  EXPECT_EQ("5", Core::TextOf(*preset->NoText));
  EXPECT_EQ("3", Core::TextOf(*preset->FromText));
  EXPECT_EQ("5", Core::TextOf(*preset->ToText));
  EXPECT_EQ("MS-B", Core::TextOf(*preset->LastText));

  auto internal = Core::New<Unit::BarcodeItem3>();
  // This row kind has no tick at all.
  EXPECT_FALSE(internal->Check);
  internal->Show(2, u"ABCDEF", 4, 2, 3);  // to below from: the whole code
  EXPECT_EQ("-", Core::TextOf(*internal->FromText));
  EXPECT_EQ("P.3", Core::TextOf(*internal->LastText));
  internal->Show(2, u"ABCDEF", 2, 4, 3);
  EXPECT_EQ("2", Core::TextOf(*internal->FromText));
  // An empty code leaves from and preset blank while the number still shows.
  internal->Show(7, u"", 0, 0, 3);
  EXPECT_EQ("8", Core::TextOf(*internal->NoText));
  EXPECT_EQ("", Core::TextOf(*internal->FromText));
  EXPECT_EQ("", Core::TextOf(*internal->LastText));
}

TEST_F(BackupBarcodeRows, MenuButtonsSignalTheirSlotsWithTheBar) {
  auto bar = Core::New<Unit::BarcodeMenu1>();
  screen->Add(bar);
  // Placed on the screen, the bar is 1240 wide.
  EXPECT_EQ(1240, bar->Bounds().W());
  std::vector<int> pressed;
  Core::Slot* slots[] = {&bar->OnMenu1, &bar->OnMenu2, &bar->OnMenu3, &bar->OnMenu4, &bar->OnMenu5,
                         &bar->OnMenu6, &bar->OnMenu7, &bar->OnMenu8, &bar->OnMenu9, &bar->OnMenu10};
  for (int k = 0; k < 10; k++)
    *slots[k] = Core::Slot::Function([&, k](Core::Object* s) {
      EXPECT_EQ(bar.get(), s);
      pressed.push_back(k + 1);
    });
  driver->TapGap = 400;
  // Tapped in reverse, so the recorded order shows each button reaches its own slot.
  for (int k = 9; k >= 0; k--) Tap(*bar->Buttons[(size_t)k]);
  EXPECT_EQ((std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}), pressed);
}

TEST_F(BackupBarcodeRows, ASecondScanReplacesTheBannerTextAndRestartsItsFade) {
  auto disp = Core::New<Unit::BcodeDisp>();
  disp->Show(*screen, u"FIRST");
  // After 600 ms the fade has started.
  driver->RunFor(600);
  EXPECT_LT(disp->Opacity(), 255);
  // A second show reuses the one dialog and puts opacity back to 255.
  disp->Show(*screen, u"SECOND");
  EXPECT_EQ(1u, screen->Dialogs().size());
  EXPECT_EQ("SECOND", Core::TextOf(*disp->Text));
  EXPECT_EQ(255, disp->Opacity());
  // 1200 ms after the first show the banner is still up, since the fade restarted at 600.
  driver->RunFor(600);  // past the first fade's end
  EXPECT_TRUE(disp->Shown());
  driver->RunFor(600);
  // Idle running lets the dismissal finish, after which no dialog is left.
  driver->RunUntilIdle();
  EXPECT_FALSE(disp->Shown());
  EXPECT_TRUE(screen->Dialogs().empty());
}

}  // namespace
