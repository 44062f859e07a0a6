// The operation history panel and its rows: the columns the log switches
// choose, newest first, holding and clearing, and a long history scrolled
// through with a handful of recycled rows.
#include "gui/page/operation/operation_history.hpp"

#include <array>
#include <cstring>
#include <functional>

#include "gui/unit/error_item.hpp"
#include "native/operation.h"
#include "tests/gui/screens_fixture.hpp"
#include "tests/support/views.hpp"

namespace {

using Page::OperationHistory;
using Unit::FetItem;

// Each test starts and ends with an empty history store, and TearDown releases the panel before
// clearing the store.
class OperationHistoryTest : public test::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    clear_fet();
  }
  void TearDown() override {
    panel.reset();
    clear_fet();
    ScreensFixture::TearDown();
  }
  // Appends a history item as the log writer does.
  static void Add(uint16_t status, uint8_t kind = 2, uint16_t direction = 0, const char* tool = "T1") {
    // Zeroed first, so every value not set below is 0; the fixed 1234 and 500 appear in the cells
    // as 12.34 and 5.00.
    FetItem_t item;
    memset(&item, 0, sizeof item);
    item.kind = kind;
    g_strlcpy(item.time, "2026-12-14 10:00:00", sizeof item.time);
    g_strlcpy(item.tool_name, tool, sizeof item.tool_name);
    item.values[FET_STATUS] = status;
    item.values[FET_DIRECTION] = direction;
    item.values[FET_CTORQUE] = 1234;
    item.values[FET_SEATING] = 500;
    fet_append(&item);
  }
  void SetAllColumns(bool on) {
    Unit::FetSwitches s{};
    s.fill(on);
    SetColumns(s);
  }
  void SetColumns(const Unit::FetSwitches& on) {
    // Through the device object's setters, as the log settings page does.
    auto d = dev.get();
    using Setter = void (Application::DeviceClass::*)(bool);
    // The setters are listed in column order, so index k of FetSwitches switches column k; this is
    // why the status column is 15 and seating 17 below.
    const std::array<Setter, Unit::kFetColumns> setters = {
        &Application::DeviceClass::OnSetLogJobName,   &Application::DeviceClass::OnSetLogStepName,
        &Application::DeviceClass::OnSetLogBarcode,   &Application::DeviceClass::OnSetLogToolname,
        &Application::DeviceClass::OnSetLogFtime,     &Application::DeviceClass::OnSetLogPreset,
        &Application::DeviceClass::OnSetLogTtorque,   &Application::DeviceClass::OnSetLogCtorque,
        &Application::DeviceClass::OnSetLogSpeed,     &Application::DeviceClass::OnSetLogA1,
        &Application::DeviceClass::OnSetLogA2,        &Application::DeviceClass::OnSetLogA3,
        &Application::DeviceClass::OnSetLogScrewNo,   &Application::DeviceClass::OnSetLogError,
        &Application::DeviceClass::OnSetLogDirection, &Application::DeviceClass::OnSetLogStatus,
        &Application::DeviceClass::OnSetLogSnug,      &Application::DeviceClass::OnSetLogSeating,
        &Application::DeviceClass::OnSetLogClamp,     &Application::DeviceClass::OnSetLogPrevailing,
        &Application::DeviceClass::OnSetLogCompensation};
    // std::invoke calls each member pointer on the device object with the switch of the same
    // index.
    for (size_t k = 0; k < setters.size(); k++) std::invoke(setters[k], *d, on[k]);
  }
  void Open() {
    Start();
    // The panel is made after the switches are set; the status test closes it and opens a new one
    // to see a different column choice.
    panel = Core::New<OperationHistory>();
    home->PresentDialog(panel);
    driver->RunUntilIdle();
  }
  // Null when the list holds no view for item i or that view is not a FetItem.
  Core::Ref<FetItem> Row(int i) { return std::dynamic_pointer_cast<FetItem>(panel->List->ViewForItem(i)); }
  std::string No(int i) {
    auto r = Row(i);
    if (!r || !r->Visible()) return "(none)";
    // The view shown for item i must sit where the list places that item, which catches a recycled
    // row left at an old position.
    EXPECT_EQ(panel->List->GetItemRect(i).y1, panel->List->Bounds().y1 + r->Bounds().y1) << "row " << i;
    return Core::TextOf(*r->NoText);
  }
  std::string Cell(int i, int k) {
    auto r = Row(i);
    // "(none)" also covers cells never made, which is the case for columns never shown.
    return r && r->Cells[k] && r->Cells[k]->Visible() ? Core::TextOf(*r->Cells[k]) : "(none)";
  }

  Core::Ref<OperationHistory> panel;
};

constexpr int kStatus = 15, kDirection = 14, kCtorque = 7, kSeating = 17, kTool = 3;

TEST_F(OperationHistoryTest, ColumnWidthsFillTheHeader) {
  // Each shown column has a base, 90 for the first and 40 for each other, and they share what is
  // left of 1040; with four columns 1040 - 210 = 830, and 830 / 4 is 207 remainder 2, so the last
  // gets 209.
  struct Case {
    std::vector<int> shown;
    std::vector<int> widths;  // of the shown columns, in order
  } cases[] = {
      {{}, {}},
      {{kStatus}, {1040}},
      {{kTool, kStatus}, {90 + 455, 40 + 455}},
      {{0, 4, 5, 6}, {90 + 207, 40 + 207, 40 + 207, 40 + 209}},  // the remainder to the last
  };
  for (auto& c : cases) {
    Unit::FetSwitches on{};
    for (int k : c.shown) on[k] = true;
    auto layout = Unit::FetColumnLayout(on);
    for (size_t i = 0; i < c.shown.size(); i++) EXPECT_EQ(c.widths[i], layout.widths[c.shown[i]]) << c.shown[i];
    // Up to these column counts the layout keeps the regular face.
    EXPECT_EQ(Resources::FontN19(), layout.face);
  }
  // All 21 take a narrower face and widths that still fill the header.
  Unit::FetSwitches all{};
  all.fill(true);
  auto layout = Unit::FetColumnLayout(all);
  int32_t sum = 0;
  for (int32_t w : layout.widths) sum += w;
  EXPECT_EQ(1040, sum);
  EXPECT_NE(Resources::FontN19(), layout.face);
}

TEST_F(OperationHistoryTest, OnlyStatusShownGivesLongTextsAllShownShortOnes) {
  // Status 4 reads as the long "Preset change" when status is the only column and as "PC" when all
  // 21 columns are shown.
  Add(4);
  Unit::FetSwitches on{};
  on[kStatus] = true;
  SetColumns(on);
  Open();
  EXPECT_EQ(1040, panel->Layout.widths[kStatus]);
  EXPECT_EQ("Preset change", Cell(0, kStatus));
  EXPECT_TRUE(Shown("Status"));
  EXPECT_FALSE(panel->TitleLines[kStatus]->Visible()) << "no separator after the last title";
  EXPECT_FALSE(Row(0)->Cells[kCtorque]) << "cells of columns never shown are not made";

  panel.reset();
  // The panel is dropped and its dialog dismissed, so the next Open builds a new one with every
  // column on.
  home->DismissDialog(home->TopDialog());
  SetAllColumns(true);
  Open();
  EXPECT_EQ("PC", Cell(0, kStatus));
  EXPECT_TRUE(panel->TitleLines[kStatus]->Visible());
  EXPECT_FALSE(panel->TitleLines[20]->Visible());
}

TEST_F(OperationHistoryTest, RowsShowTheNewestFirstTintedByStatus) {
  SetAllColumns(true);
  // Added oldest first and listed newest first, so row 0 is the status 9 item and row 3 the Ext
  // one, while No counts up from the oldest.
  Add(1, 6, 0, "Ext");  // extended
  Add(2, 2, 1);         // basic
  Add(6);
  Add(9);  // unknown status
  Open();
  ASSERT_EQ(4, panel->List->NoOfItems());
  EXPECT_EQ("4", No(0));
  EXPECT_EQ("1", No(3));
  // Status 9 has no text, 6 reads ERR, 2 NG and 1 OK; direction 1 gives L and 0 gives F; seating
  // shows only on the OK row.
  struct Expect {
    int row;
    std::string status, direction, seating;
    Graphics::Color tint;
  } rows[] = {
      {0, "", "F", "", Graphics::RGBA(255, 193, 7, 100)},
      {1, "ERR", "F", "", Graphics::RGBA(226, 0, 0, 100)},
      {2, "NG", "L", "", Graphics::RGBA(226, 0, 0, 100)},
      {3, "OK", "F", "5.00", Graphics::RGBA(0, 177, 49, 100)},
  };
  for (auto& e : rows) {
    SCOPED_TRACE(e.row);
    EXPECT_EQ(e.status, Cell(e.row, kStatus));
    EXPECT_EQ(e.direction, Cell(e.row, kDirection));
    EXPECT_EQ(e.seating, Cell(e.row, kSeating));
    EXPECT_EQ("12.34", Cell(e.row, kCtorque));
    EXPECT_EQ(e.tint, Row(e.row)->Background->GetColor());
  }
  EXPECT_EQ("Ext", Cell(3, kTool));

  // A new result becomes the top row and the list jumps to it.
  panel->List->SetScrollOffset(-40);
  Add(1);
  panel->Refresh();
  driver->Pass();
  EXPECT_EQ(0, panel->List->ScrollOffset());
  EXPECT_EQ("5", No(0));
}

TEST_F(OperationHistoryTest, HoldingFreezesTheRowsAndClearingEmptiesTheStore) {
  for (int i = 0; i < 3; i++) Add(1);
  Open();
  Touch(*panel->HoldButton);
  // Holding keeps the three items seen at the touch; the three added afterwards go into the store
  // but are not listed.
  EXPECT_EQ(1, panel->Holding);
  EXPECT_EQ(1, panel->HoldIcon->GetFrameNumber());
  for (int i = 0; i < 3; i++) {
    Add(2);
    panel->Refresh();
  }
  panel->List->InvalidateAll();  // rows reloaded meanwhile still reach the same items
  driver->Pass();
  EXPECT_EQ(3, panel->HeldCount);
  EXPECT_EQ(3, panel->List->NoOfItems());
  EXPECT_EQ("3", No(0));
  EXPECT_EQ("1", No(2));

  Touch(*panel->HoldButton);
  EXPECT_EQ(0, panel->Holding);
  EXPECT_EQ(0, panel->HoldIcon->GetFrameNumber());
  // Ending the hold brings in the held-back items: 3 + 3 = 6.
  EXPECT_EQ(6, panel->List->NoOfItems());
  EXPECT_EQ("6", No(0));

  // Clearing while holding: no rows; results after it show when the hold ends.
  Touch(*panel->HoldButton);
  // Four touches follow (Clear, Cancel, Clear, OK), and each adds one tap sound.
  int taps = Sounds(3);
  Touch(*panel->ClearButton);
  ASSERT_TRUE(panel->Confirm);
  EXPECT_EQ("Clear ?", Core::TextOf(*panel->Confirm->Message));
  EXPECT_EQ(panel->Confirm, app->ModalGroup());
  // Cancel closes the confirmation and leaves all six items in the store.
  Touch(*panel->Confirm->CancelButton);
  EXPECT_FALSE(panel->Confirm);
  EXPECT_EQ(6, dev->GetFetLen());
  Touch(*panel->ClearButton);
  Touch(*panel->Confirm->OkButton);
  EXPECT_EQ(taps + 4, Sounds(3));
  EXPECT_EQ(0, dev->GetFetLen());
  EXPECT_EQ(0, panel->List->NoOfItems());
  Add(1);
  Add(7);
  // Two refreshes during the hold still list nothing; ending the hold lists the two items added
  // after the clear.
  panel->Refresh();
  panel->Refresh();
  EXPECT_EQ(0, panel->List->NoOfItems());
  Touch(*panel->HoldButton);
  driver->Pass();
  EXPECT_EQ(2, panel->List->NoOfItems());
  EXPECT_EQ("2", No(0));
}

TEST_F(OperationHistoryTest, AHundredThousandItemsScrollThroughAFewRecycledRows) {
  // Statuses 0, 1 and 2 cycle so the rows differ; the list holds all 100000 items but makes at
  // most kRows + 2 row views.
  for (int i = 0; i < 100000; i++) Add(i % 3);
  Open();
  ASSERT_EQ(100000, panel->List->NoOfItems());
  EXPECT_EQ("100000", No(0));
  int made = panel->List->RowsMade();
  EXPECT_LE(made, OperationHistory::kRows + 2);
  // Dragged through the scroll bar to the end: the oldest item at the bottom.
  panel->ScrollBar->SetPosition(panel->ScrollBar->ContentArea() - panel->ScrollBar->ViewArea());
  Core::signal(panel->ScrollBar->OnScroll, panel->ScrollBar.get());
  driver->Pass();
  EXPECT_EQ(panel->List->MinScrollOffset(), panel->List->ScrollOffset());
  // Item 99999 is the oldest and is numbered 1.
  EXPECT_EQ("1", No(99999));
  EXPECT_LE(panel->List->RowsMade(), OperationHistory::kRows + 2);
  // And dragged by hand a little back up: still a screenful of rows.
  driver->Drag({600, 300}, {600, 500});
  driver->RunUntilIdle();
  EXPECT_GT(panel->List->ScrollOffset(), panel->List->MinScrollOffset());
  EXPECT_LE(panel->List->RowsMade(), OperationHistory::kRows + 2);
}

TEST_F(OperationHistoryTest, ADownwardWipeSignalsTheCloseSlot) {
  Open();
  int closed = 0;
  panel->OnClose = Core::Slot::Function([&](Core::Object*) { closed++; });
  driver->Drag({640, 120}, {640, 400});
  driver->RunUntilIdle();
  EXPECT_EQ(1, closed);
  EXPECT_FALSE(panel->CloseArea->Enabled());
  driver->Drag({640, 400}, {640, 120});
  driver->RunUntilIdle();
  EXPECT_EQ(1, closed) << "upward wipes do not close";
}

TEST(FetItemRow, TheBarcodeAndTheToolNameAreShownAsTheyCame) {
  // The row runs on the virtual clock; the inner block destroys it before EndRuntime.
  Core::Clock::UseVirtual(true, 1000);
  {
    auto row = Core::New<Unit::FetItem>();
    Unit::FetSwitches shown{};
    // Only the barcode (2) and tool name (3) columns are shown, so only those cells are filled and
    // checked.
    shown[2] = shown[3] = true;
    // Each string holds "%", "~", "^" or braces; DisplayText of the cell must give back the raw
    // string, so none of these is treated as formatting.
    for (const char* s : {"C39%AB~1^2", "KJ%1~^x", "{clr1}%", "~~^^"}) {
      SCOPED_TRACE(s);
      FetItem_t item{};
      g_strlcpy(item.barcode, s, sizeof item.barcode);
      g_strlcpy(item.tool_name, s, sizeof item.tool_name);
      g_strlcpy(item.job_name, "Door", sizeof item.job_name);
      row->Fill(item, Unit::FetColumnLayout(shown, Unit::kFetRowWidth), shown);
      EXPECT_EQ(Core::FromNative(s), Views::DisplayText(row->Cells[2]->GetString()));
      EXPECT_EQ(Core::FromNative(s), Views::DisplayText(row->Cells[3]->GetString()));
    }
  }
  test::EndRuntime();
}

TEST(ErrorItem, ACodeOfZeroShowsOnlyTheNumber) {
  Core::Clock::UseVirtual(true, 1000);
  {
    auto row = Core::New<Unit::ErrorItem>();
    // The number shown is the index plus one, so 2 shows 3; a code of 0 blanks the code and leaves
    // out the description.
    row->ShowError(2, 0, u"ignored");
    EXPECT_EQ("3", Core::TextOf(*row->NoText));
    EXPECT_EQ("", Core::TextOf(*row->CodeText));
    EXPECT_EQ("", Core::TextOf(*row->DescText));
    row->ShowError(0, 112, u"Over torque");
    // A nonzero code is shown with an E in front of it.
    EXPECT_EQ("E112", Core::TextOf(*row->CodeText));
    EXPECT_EQ("Over torque", Core::TextOf(*row->DescText));
  }
  test::EndRuntime();
}

}  // namespace
