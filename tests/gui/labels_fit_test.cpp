// Labels and entry boxes of the shared screens at their widest, measured where
// the operator reads them: the job manager's bar labels clear of their icons
// and of the line or edge right of them, the parameter menus' labels clear of
// their icons, and a name or a code of 32 characters whole on its box's line.
#include <algorithm>
#include <string>
#include <vector>

#include "gui/page/job/job_manager.hpp"
#include "gui/page/job/step_delay.hpp"
#include "gui/page/tools/network.hpp"
#include "gui/unit/param_menu.hpp"
#include "resources/bitmaps.hpp"
#include "tests/gui/unit_fixture.hpp"

namespace {

// The ink of a text view in screen coordinates.
struct Ink {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
Ink InkOf(Views::Text& text) {
  Ink i;
  EXPECT_TRUE(text.InkBounds(i.x1, i.y1, i.x2, i.y2)) << Core::TextOf(text);
  const Core::Point off = text.AbsoluteBounds().Origin() - text.Bounds().Origin();
  return {i.x1 + off.x, i.y1 + off.y, i.x2 + off.x, i.y2 + off.y};
}

class LabelsFit : public test::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    ProgramBitmaps::Register();
  }
};

// Each label starts right of its icon (40 px, centred in the 50 px before the
// label) and ends at least 8 px before the line between it and the next
// button, or the band's edge after the last.
TEST_F(LabelsFit, TheJobManagersBarLabelsKeepClearOfTheirIconsAndOfTheLineOrEdgeAfterThem) {
  auto jm = Present<Page::JobManager>();
  std::vector<int32_t> ends;
  // The upright lines in the band.
  for (auto& v : Core::FindViews(jm, [](Core::View& v) { return dynamic_cast<Views::Line*>(&v) != nullptr; })) {
    auto& line = static_cast<Views::Line&>(*v);
    const int32_t dx = line.AbsoluteBounds().x1 - line.Bounds().x1;
    if (line.Point1().x == line.Point2().x && line.Point1().y > 715) ends.push_back(line.Point1().x + dx);
  }
  ends.push_back(Core::FindByName(jm, "ButtonBand")->AbsoluteBounds().x2);
  std::sort(ends.begin(), ends.end());
  ASSERT_EQ(jm->Buttons.size(), ends.size());
  for (size_t i = 0; i < jm->Buttons.size(); i++) {
    auto& b = *jm->Buttons[i];
    SCOPED_TRACE(Core::ToUtf8(b.Label));
    const Ink ink = InkOf(*b.Caption);
    EXPECT_EQ("", test::NotWhole(*b.Caption));
    EXPECT_GE(ink.x1, b.AbsoluteBounds().x1 + 55);
    EXPECT_GE(ends[i] - ink.x2, 8);
  }
}

// In every menu each label starts right of its icon's place and shows whole
// inside its own bounds.
TEST_F(LabelsFit, TheParameterMenusLabelsKeepClearOfTheirIcons) {
  const std::vector<Core::Ref<Unit::ParamMenu>> menus = {
      Place<Unit::ParamMenuLN>({0, 40, 190, 800}), Place<Unit::ParamMenuKJ>({0, 40, 190, 800}),
      Place<Unit::ParamMenuKW>({0, 40, 190, 800}), Place<Unit::ParamMenuNone>({0, 40, 190, 800})};
  for (auto& menu : menus) {
    ASSERT_EQ(menu->Tabs().size(), menu->Labels.size());
    for (size_t i = 0; i < menu->Labels.size(); i++) {
      auto& label = *menu->Labels[i];
      SCOPED_TRACE(Core::TextOf(label));
      const Ink ink = InkOf(label);
      EXPECT_GE(ink.x1, menu->Icons[i]->AbsoluteBounds().x2);
      EXPECT_EQ("", test::NotWhole(label, false));
    }
  }
}

// The widest names and codes a box takes: capitals, and W.
TEST_F(LabelsFit, ANameOrACodeOf32CharactersShowsWholeOnItsBoxsLine) {
  auto network = Place<Page::Network>({95, 20, 1185, 780});
  for (const char16_t* ssid : {u"WORKSHOP-MAIN-FLOOR-WIFI-NETWORK", u"Line-3 tools"}) {
    SCOPED_TRACE(Core::ToUtf8(ssid));
    network->SsidBox->OnSetString(ssid);
    EXPECT_EQ("", test::NotWhole(*network->SsidBox->Text, false));
  }

  auto delay = Place<Page::StepDelay>({520, 110, 1280, 790});
  delay->OnSetDelayType(2);
  auto& box = *delay->CodeBox;
  struct Case {
    const char16_t* code;
    int32_t from, to;
  } cases[] = {{u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 25, 32},
               {u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 0, 0},
               {u"LOT-2024-0815", 5, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Core::ToUtf8(c.code) + ", from " + std::to_string(c.from));
    box.From = c.from;
    box.To = c.to;
    box.OnSetString(c.code);
    box.UpdateBarcodeText();
    auto& text = *box.AttrText;
    EXPECT_EQ(std::vector<Core::String>{c.code}, text.Lines()) << "one line, no ellipsis";
    EXPECT_LE(text.GetContentSize().x, text.Bounds().W());
    EXPECT_LE(text.GetContentSize().y, text.Bounds().H());
  }
}

}  // namespace
