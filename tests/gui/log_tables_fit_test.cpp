// The operation history and the log viewer with the largest values every
// column can hold: for every count of columns the log switches allow, each
// title and each value shows whole in its cell, titles break only between
// words, and the name cells that end in an ellipsis stay inside theirs.
#include <glib.h>

#include <string>
#include <vector>

#include "gui/application/current_device.hpp"
#include "gui/page/monitor/log_viewer.hpp"
#include "gui/page/operation/operation_history.hpp"
#include "native/operation.h"
#include "tests/gui/screens_fixture.hpp"
#include "tests/support/largest_results.hpp"

namespace {

using Unit::kFetColumns;

class LogTablesFitTest : public test::ScreensFixture {
 protected:
  void TearDown() override {
    clear_fet();
    Application::CurrentDevice()->CloseLogForViewer();
    ScreensFixture::TearDown();
  }
  static void Columns(const Unit::FetSwitches& on) {
    uint32_t* sw = &setting.log.job_name;
    for (int k = 0; k < kFetColumns; k++) sw[k] = on[k];
  }
  // Every failure of one table: its titles, then each row's cells.
  static void Check(const std::string& table, const Unit::FetSwitches& on, Views::Text& noTitle,
                    Views::Text& timeTitle, const std::array<Core::Ref<Views::Text>, kFetColumns>& titles,
                    Core::VerticalList& list) {
    auto expectWhole = [&](Views::Text& t, const std::string& where, bool words) {
      std::string why = test::NotWhole(t, words);
      EXPECT_EQ("", why) << table << ", " << where;
    };
    expectWhole(noTitle, "title No", true);
    expectWhole(timeTitle, "title Time", true);
    for (int k = 0; k < kFetColumns; k++) {
      ASSERT_EQ(on[k], bool(titles[k])) << table << ", column " << k;
      if (titles[k]) expectWhole(*titles[k], "title of column " + std::to_string(k), true);
    }
    ASSERT_EQ(2, list.NoOfItems());
    for (int i = 0; i < list.NoOfItems(); i++) {
      auto row = std::dynamic_pointer_cast<Unit::FetItem>(list.ViewForItem(i));
      ASSERT_TRUE(row);
      const std::string at = "row " + std::to_string(i) + ", ";
      expectWhole(*row->NoText, at + "No", true);
      expectWhole(*row->TimeText, at + "Time", true);
      for (int k = 0; k < kFetColumns; k++) {
        if (!on[k]) continue;
        auto& cell = *row->Cells[k];
        if (k < 4) {  // names end in an ellipsis where they do not fit
          Core::Point need = cell.GetContentSize();
          EXPECT_LE(need.x, cell.Bounds().W()) << table << ", " << at << "column " << k;
          EXPECT_LE(need.y, cell.Bounds().H()) << table << ", " << at << "column " << k;
        } else {
          EXPECT_FALSE(cell.GetString().empty()) << table << ", " << at << "column " << k;
          expectWhole(cell, at + "column " + std::to_string(k), true);
        }
      }
    }
  }
};

TEST_F(LogTablesFitTest, EveryTitleAndValueShowsWholeForEveryCountOfColumns) {
  // The first n and the last n columns for every n, and the defaults.
  std::vector<std::pair<std::string, Unit::FetSwitches>> sets;
  for (int n = 1; n <= kFetColumns; n++) {
    Unit::FetSwitches first{}, last{};
    for (int k = 0; k < n; k++) first[k] = last[kFetColumns - 1 - k] = true;
    sets.push_back({"first " + std::to_string(n), first});
    sets.push_back({"last " + std::to_string(n), last});
  }
  Unit::FetSwitches defaults{};
  for (int k = 0; k < kFetColumns; k++) defaults[k] = (&dft_setting.log.job_name)[k];
  sets.push_back({"defaults", defaults});

  Start();
  for (auto& [name, on] : sets) {
    SCOPED_TRACE(name);
    Columns(on);
    // Eight-digit running numbers.
    clear_fet();
    fet.count = 99999997;
    // "Other" is the widest short status text, "Preset change" the widest long one.
    for (uint16_t status : {0, 4}) {
      FetItem_t item = test::LargestResult(status);
      fet_append(&item);
    }
    auto history = Core::New<Page::OperationHistory>();
    home->PresentDialog(history);
    driver->RunUntilIdle();
    Check("history", on, *history->NoTitle, *history->TimeTitle, history->Titles, *history->List);
    home->DismissDialog(history);

    Application::CurrentDevice()->CloseLogForViewer();
    std::vector<FetItem_t> rows;
    for (uint16_t status : {0, 4}) {
      rows.push_back(test::LargestResult(status));
      rows.back().number = 99999999;
    }
    test::ShowInViewer(rows);
    auto viewer = Core::New<Page::LogViewer>();
    home->PresentDialog(viewer);
    driver->RunUntilIdle();
    Check("viewer", on, *viewer->NoTitle, *viewer->TimeTitle, viewer->Titles, *viewer->List);
    home->DismissDialog(viewer);
    driver->RunUntilIdle();
    if (HasFatalFailure()) return;
  }
}

TEST_F(LogTablesFitTest, NamesThatDifferOnlyPastTheirStartReadApart) {
  Unit::FetSwitches defaults{};
  for (int k = 0; k < kFetColumns; k++) defaults[k] = (&dft_setting.log.job_name)[k];
  Columns(defaults);
  ASSERT_TRUE(defaults[3]) << "the tool name shows by default";
  Start();
  clear_fet();
  for (const char* name : {"Front door left lower hinge bolt", "Front door left upper hinge bolt"}) {
    FetItem_t item = test::LargestResult(1);
    g_strlcpy(item.tool_name, name, sizeof item.tool_name);
    fet_append(&item);
  }
  auto history = Core::New<Page::OperationHistory>();
  home->PresentDialog(history);
  driver->RunUntilIdle();
  std::vector<std::string> shown;
  for (int i = 0; i < 2; i++) {
    auto row = std::dynamic_pointer_cast<Unit::FetItem>(history->List->ViewForItem(i));
    ASSERT_TRUE(row);
    std::string text;
    for (auto& line : row->Cells[3]->Lines()) text += Core::ToUtf8(line) + "|";
    shown.push_back(text);
  }
  EXPECT_NE(shown[0], shown[1]);
  home->DismissDialog(history);
}

}  // namespace
