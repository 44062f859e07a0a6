// The earlier program's screens with their longest content, measured where
// the operator reads them: check boxes nearer their own labels than the box
// before them, labels clear of their buttons' edges and of the lines between
// columns, the lines of a wrapped label starting together, one face to a
// column and to the titles of a parameter page, and chosen and typed names
// read whole.
#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "edition1/gui/page/operation/operation_without_job.hpp"
#include "edition1/gui/page/params/param_network.hpp"
#include "edition1/gui/page/settings/setting_operation.hpp"
#include "edition1/gui/unit/mask_picker.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/page/tools/edit_tool_list.hpp"
#include "gui/unit/multiseq_cmd.hpp"
#include "gui/unit/param_wrapper.hpp"
#include "gui/unit/reg_tools_item.hpp"
#include "native/tools.h"
#include "resources/bitmaps.hpp"
#include "tests/gui/unit_fixture.hpp"
#include "tests/support/regtools.hpp"

namespace {

// The ink of a text view, in its owner's owner's coordinates (the view's
// owner placed at its bounds' origin within that).
struct Ink {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
Ink InkIn(Views::Text& text, Core::Point ownerAt = {}) {
  Ink i;
  EXPECT_TRUE(text.InkBounds(i.x1, i.y1, i.x2, i.y2)) << Core::TextOf(text);
  return {i.x1 + ownerAt.x, i.y1 + ownerAt.y, i.x2 + ownerAt.x, i.y2 + ownerAt.y};
}

class Ed1Layout : public test::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    ProgramBitmaps::Register();
  }
  void TearDown() override {
    test::EmptyRegTools();
    UnitFixture::TearDown();
  }
};

TEST_F(Ed1Layout, CheckBoxesSitNearerTheirOwnLabelsThanTheLabelsBeforeThem) {
  struct Case {
    const char* picker;
    Core::Point size;
    std::function<Core::Ref<ed1::MaskPicker>()> open;
  };
  const Case cases[] = {
      // Every preset counter-clockwise: the widest labels.
      {"screw type", {890, 450}, [&] { auto p = Present<ed1::ScrewType>(); p->OnSetValue(32767); return p; }},
      {"backup data type", {780, 460}, [&] { return Present<ed1::BackupDataType>(); }},
      {"display presets", {690, 490}, [&] { return Present<ed1::SelectDispPreset>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picker);
    auto picker = c.open();
    driver->RunUntilIdle();
    EXPECT_EQ(c.size, picker->Bounds().Size());
    std::vector<Core::Ref<WidgetSet::ToggleButton>> boxes = picker->Boxes;
    boxes.push_back(picker->AllBox);
    for (auto& box : boxes) {
      Core::Rect b = box->Bounds();
      int32_t face = box->Appearance()->Face->FrameSize().x;
      Ink own = InkIn(*box->LabelView(), b.Origin());
      const std::string label = Core::ToUtf8(box->GetLabel());
      EXPECT_EQ("", test::NotWhole(*box->LabelView())) << label;
      EXPECT_LE(own.x2, c.size.x - 20) << label << " inside the pop-up";
      // The label before this box in its row.
      double before = -1;
      for (auto& other : boxes) {
        Core::Rect o = other->Bounds();
        if (other == box || o.y1 != b.y1 || o.x1 >= b.x1) continue;
        before = std::max(before, InkIn(*other->LabelView(), o.Origin()).x2);
      }
      double ownGap = own.x1 - (b.x1 + face);
      EXPECT_GT(ownGap, 0) << label;
      if (before >= 0) {
        EXPECT_GT(b.x1 - before, 1.5 * ownGap) << label << ": nearer its own label";
      }
    }
    picker->Owner()->DismissDialog(picker);
    driver->RunUntilIdle();
  }
}

TEST_F(Ed1Layout, AWrappedCommandLabelStartsEachLineWithTheLabelsOfItsColumn) {
  auto picker = Present<Unit::MultiseqCmd>();
  // Column by column: the command labels above one another.
  for (int col = 0; col < 3; col++) {
    std::vector<double> starts;
    for (int row = 0; row < 3; row++) {
      auto& b = *picker->Buttons[size_t(3 * row + col)];
      auto& label = *b.LabelView();
      EXPECT_EQ("", test::NotWhole(label)) << Core::ToUtf8(b.GetLabel());
      for (auto& line : label.Lines()) EXPECT_NE(u' ', line.empty() ? u'x' : line.front()) << Core::ToUtf8(line);
      starts.push_back(InkIn(label, b.Bounds().Origin()).x1);
    }
    EXPECT_LE(*std::max_element(starts.begin(), starts.end()) - *std::min_element(starts.begin(), starts.end()), 2)
        << "column " << col;
  }
  EXPECT_EQ(2u, picker->Buttons[5]->LabelView()->Lines().size()) << "Loosening takes two lines";
}

TEST_F(Ed1Layout, ParameterTitlesKeepTheHeightOfTheRowsAround) {
  const char16_t* const titles[] = {u"Forward RUN time limit\n(sec)", u"Reverse RUN time limit\n(sec)",
                                    u"Motor stall time limit\n(sec)", u"Driver lock after wifi\ndisconnect (sec)",
                                    u"Controller parameter\ninitialize", u"L/F switch reverse"};
  auto row = Place<Unit::ParamWrapper>({0, 0, 500, 60});
  row->OnSetClassType(Unit::ParamWrapper::Form::ParamFormLvbar);
  for (const char16_t* title : titles) {
    row->OnSetTitle(title);
    auto& caption = *row->EditorAs<Unit::ParamLvbar>()->Caption;
    EXPECT_EQ("", test::NotWhole(caption));
    EXPECT_EQ(Resources::FontN25()->Height(), caption.GetFont()->Height()) << Core::ToUtf8(title);
  }
}

TEST_F(Ed1Layout, TheWithoutJobScreenKeepsItsLabelsClearOfEdgesAndLines) {
  uint32_t* sw = &setting.log.tool_name;
  for (int k = 0; k < ed1::kFetColumns; k++) sw[k] = 1;
  auto screen = Present<ed1::OperationWithoutJob>();
  // Each button's label inside it, clear of its icon and of its right edge.
  for (auto& button : {screen->ErrorCodeButton, screen->ClearButton, screen->HomeButton}) {
    Core::Rect b = button->Bounds();
    Ink ink = InkIn(*button->Caption, b.Origin());
    EXPECT_GE(b.x2 - ink.x2, 8) << Core::ToUtf8(button->Label);
    EXPECT_GE(ink.x1 - (b.x1 + 55), 3) << Core::ToUtf8(button->Label);
  }
  // Every title of all fifteen columns clear of the lines on its sides.
  int32_t x = screen->Titles[0]->Bounds().x1;
  for (int k = 0; k < ed1::kFetColumns; k++) {
    auto& title = *screen->Titles[size_t(k)];
    Ink ink = InkIn(title);
    const std::string name = Core::TextOf(title);
    EXPECT_EQ("", test::NotWhole(title));
    EXPECT_GE(ink.x1 - x, 4) << name;
    EXPECT_GE(x + screen->Widths[size_t(k)] - ink.x2, 4) << name;
    x += screen->Widths[size_t(k)];
  }
  screen->Owner()->DismissDialog(screen);
}

TEST_F(Ed1Layout, AModelColumnKeepsOneFace) {
  // Model numbers as long as the tools send them, of the four model types.
  const uint32_t numbers[] = {3200, 3201, 3202, 3203, 4294967295u, 7};
  test::ClearRegTools();
  for (size_t i = 0; i < std::size(numbers); i++) {
    RegTool_t t = test::RegTool(("T" + std::to_string(i)).c_str(), uint8_t(1 + i % 4), 3);
    t.modelNumber = numbers[i];
    test::AddRegTool(t);
  }
  auto page = Present<Page::EditToolList>();
  std::vector<std::string> faces;
  for (int i = 0; i < page->RegList->NoOfItems(); i++) {
    auto row = std::dynamic_pointer_cast<Unit::RegToolsItem>(page->RegList->ViewForItem(i));
    ASSERT_TRUE(row);
    EXPECT_EQ("", test::NotWhole(*row->Texts[3]));
    faces.push_back(row->Texts[3]->GetFont()->Name());
  }
  EXPECT_EQ(size_t(1), std::set<std::string>(faces.begin(), faces.end()).size());
  page->Owner()->DismissDialog(page);
}

TEST_F(Ed1Layout, ChosenNamesShowWholeOnTheOperationPage) {
  auto dev = Application::Device();
  dev->OnSetAutoStartJobOnBoot(true);
  dev->OnSetBitSocketTray(true);
  dev->OnSetOpmode(1);
  struct Case {
    const char16_t* job;
    const char16_t* tool;
    bool whole;
  };
  const Case cases[] = {
      {u"Front door left hinge assembly W", u"Front door left lower hinge bolt", true},
      // Wider than the box in any face: cut with the ellipsis.
      {u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", false},
      // Longer than any job name: typed by the other program.
      {u"Front door left hinge assembly with the long bolts and the short washers of the second line", u"", false},
  };
  for (const Case& c : cases) {
    dev->SetDefaultJobName(c.job);
    dev->SetBstToolName(c.tool);
    auto hub = Present<Page::Setting>();
    auto page = std::dynamic_pointer_cast<ed1::SettingOperation>(Core::FindByName(hub, "OperationPage"));
    ASSERT_TRUE(page);
    EXPECT_EQ(Core::String(c.tool), page->ToolBox->String) << "a tool name of 32 characters kept whole";
    for (auto& box : {page->JobBox, page->ToolBox}) {
      auto& text = *box->Text;
      const std::string shown = Core::ToUtf8(box->String);
      if (c.whole) {
        EXPECT_EQ("", test::NotWhole(text, false)) << shown;
      } else if (!box->String.empty()) {
        EXPECT_LE(text.GetContentSize().x, text.Bounds().W()) << shown;
        ASSERT_FALSE(text.Lines().empty());
        EXPECT_EQ(u'\u2026', text.Lines().back().back()) << shown << ": cut with the ellipsis";
      }
    }
    root->DismissDialog(hub);
    driver->RunUntilIdle();
  }
}

// The tool's Wi-Fi name at its widest (32 capitals) and a short one read whole.
TEST_F(Ed1Layout, TheToolsWifiNameShowsWholeOnTheNetworkPage) {
  auto page = Place<ed1::ParamNetwork>({190, 40, 1280, 800});
  for (const char16_t* ssid : {u"WORKSHOP-MAIN-FLOOR-WIFI-NETWORK", u"Line-3 tools"}) {
    page->SsidBox->OnSetString(ssid);
    EXPECT_EQ("", test::NotWhole(*page->SsidBox->Text, false)) << Core::ToUtf8(ssid);
  }
}

}  // namespace
