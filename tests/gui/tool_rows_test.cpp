// The tool list rows in a list: only the selected row is painted, each in its
// colour, and the top-down box's row leaves its icon column alone.
#include <gtest/gtest.h>

#include "gui/unit/backup_data_tool_item.hpp"
#include "gui/unit/disco_tools_item.hpp"
#include "gui/unit/reg_tools_item.hpp"
#include "gui/unit/select_fasten_tool_item.hpp"
#include "gui/unit/select_tools_item.hpp"
#include "kit/core/list.hpp"
#include "kit/testing/driver.hpp"
#include "kit/views/text_layout.hpp"
#include "tests/support/views.hpp"

namespace {

using Graphics::Hex;

// Fixture that owns its own TestDriver and builds lists of tool rows directly on the driver's
// root.
class ToolRows : public ::testing::Test {
 protected:
  void TearDown() override {
    // The driver is reset first, so it is destroyed before test::EndRuntime runs rather than
    // later, when the fixture itself is destroyed.
    driver.reset();
    test::EndRuntime();
  }
  template <class Row>
  Core::Ref<Core::VerticalList> List() {
    // The list is 1280 wide with rows 60 high, and it is added to the root before its item count
    // is set.
    auto list = Core::New<Core::VerticalList>();
    list->SetBounds({0, 0, 1280, 300});
    list->SetItemHeight(60);
    list->SetItemClass<Row>();
    driver->root()->Add(list);
    list->SetNoOfItems(3);
    driver->Pass();
    return list;
  }
  // The painted colour of each row: fn gives the painted view of a row.
  template <class Row, class Fn>
  std::vector<Graphics::Color> Colors(const Core::Ref<Core::VerticalList>& list, Fn fn) {
    // The pass applies any selection change before the colours are read. fn picks which view of
    // the row holds the colour.
    driver->Pass();
    std::vector<Graphics::Color> out;
    for (int i = 0; i < 3; i++) out.push_back(fn(*std::dynamic_pointer_cast<Row>(list->ViewForItem(i))));
    return out;
  }
  // A new driver is created for each test when the fixture is constructed.
  std::unique_ptr<Core::TestDriver> driver = std::make_unique<Core::TestDriver>();
};

TEST_F(ToolRows, OnlyTheSelectedRowIsPaintedInItsColour) {
  const Graphics::Color none = Graphics::Transparent, blue = Hex(0x0085D2, 100), white = Graphics::White;
  // Icon rows mark selection with a separate Selection view, while the other rows recolour their
  // Background.
  auto sel = [](Unit::ToolIconRow& r) { return r.Selection->GetColor(); };
  auto bg = [](Unit::ToolRow& r) { return r.Background->GetColor(); };

  auto box = List<Unit::SelectToolsItem>();
  box->SetSelectedItem(1);
  EXPECT_EQ((std::vector<Graphics::Color>{none, blue, none}), (Colors<Unit::SelectToolsItem>(box, sel)));
  auto row = std::dynamic_pointer_cast<Unit::SelectToolsItem>(box->ViewForItem(1));
  // The select-tools row starts its highlight at x = 60, leaving the first 60 pixels of the row
  // unpainted.
  EXPECT_EQ((Core::Rect{60, 0, 1280, 60}), row->Selection->Bounds()) << "the icon column is left alone";
  // Selecting -1 clears the selection, so no row stays painted.
  box->SetSelectedItem(-1);
  EXPECT_EQ((std::vector<Graphics::Color>{none, none, none}), (Colors<Unit::SelectToolsItem>(box, sel)));

  auto fasten = List<Unit::SelectFastenToolItem>();
  fasten->SetSelectedItem(2);
  EXPECT_EQ((std::vector<Graphics::Color>{none, none, blue}), (Colors<Unit::SelectFastenToolItem>(fasten, sel)));
  // Unlike the select-tools row, the fasten row's highlight starts at x = 0.
  EXPECT_EQ(0, std::dynamic_pointer_cast<Unit::ToolIconRow>(fasten->ViewForItem(2))->Selection->Bounds().x1);

  auto reg = List<Unit::RegToolsItem>();
  reg->SetSelectedItem(0);
  // The registration list paints the selected row in its own colour and leaves every other row
  // white.
  EXPECT_EQ((std::vector<Graphics::Color>{Hex(0xCFD5EA), white, white}), (Colors<Unit::RegToolsItem>(reg, bg)));
  auto disco = List<Unit::DiscoToolsItem>();
  disco->SetSelectedItem(0);
  disco->SetSelectedItem(1);
  // Moving the disco selection from 0 to 1 turns row 0 back to white.
  EXPECT_EQ((std::vector<Graphics::Color>{white, Hex(0xD5E3CF), white}), (Colors<Unit::DiscoToolsItem>(disco, bg)));
}

TEST_F(ToolRows, StatusTintAndTypeIcon) {
  auto row = Core::New<Unit::SelectFastenToolItem>();
  Unit::RegToolInfo tool;
  tool.Name = u"Door";
  tool.ReportedName = u"S1";
  tool.ModelType = 2;
  tool.ModelNumber = 3201;
  // Icon tint expected for each state 0 to 5, indexed by state. States 0 and 2 share a tint, and
  // so do states 4 and 5.
  const Graphics::Color tints[6] = {Hex(0xB0B0B0), Hex(0xFA6800), Hex(0xB0B0B0),
                                    Hex(0x19B230), Hex(0xE00000), Hex(0xE00000)};
  for (int32_t state = 0; state <= 5; state++) {
    tool.State = state;
    row->ShowTool(4, tool);
    EXPECT_EQ(tints[state], row->Icon->GetColor()) << state;
  }
  // With ModelType 2 the icon shows frame 3.
  EXPECT_EQ(3, row->Icon->GetFrameNumber());
  // Texts[0] shows the index plus one: 4 gives "5".
  EXPECT_EQ("5", Core::TextOf(*row->Texts[0]));
  // With ModelType 2 the model text is the model number prefixed with "KJ".
  EXPECT_EQ("KJ3201", Core::TextOf(*row->Texts[3]));
  EXPECT_EQ("", Core::TextOf(*row->Texts[4]));
  row->OnSetStatus(9);  // stored, tint unchanged
  EXPECT_EQ(9, row->Status);
  // The tint is still the one left by the last ShowTool, which used state 5.
  EXPECT_EQ(Hex(0xE00000), row->Icon->GetColor());
  tool.ModelType = 7;
  row->ShowTool(0, tool);
  // ModelType 7 gives frame 255 and a bare model number with no prefix.
  EXPECT_EQ(255, row->Icon->GetFrameNumber());
  EXPECT_EQ("3201", Core::TextOf(*row->Texts[3]));
}

// Names of 31 and 32 characters (two that differ only at their ends, and one
// of the widest letter) and the longest model texts show whole in every row
// that shows them, at the widths their lists give them.
TEST_F(ToolRows, NamesAndModelsShowWhole) {
  const struct {
    const char* name;
    // Passed to test::NotWhole, so a name that wraps between words still counts as whole.
    bool words;  // the name breaks only between words
  } names[] = {{"Assembly line 3 station 12 left", true},
               {"Assembly line 3 station 12 right", true},
               {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", false}};
  auto& root = *driver->root();
  // Each row is placed at the width its own list gives it, from 430 up to 1280.
  auto reg = test::Place<Unit::RegToolsItem>(root, {0, 0, 600, 60});
  auto fasten = test::Place<Unit::SelectFastenToolItem>(root, {0, 60, 880, 120});
  auto box = test::Place<Unit::SelectToolsItem>(root, {0, 120, 1280, 180});
  auto disco = test::Place<Unit::DiscoToolsItem>(root, {0, 180, 430, 240});
  for (auto& n : names) {
    for (int32_t type : {4, 6}) {  // LNVR1500, LNVR+1500
      SCOPED_TRACE(std::string(n.name) + ", model type " + std::to_string(type));
      Unit::RegToolInfo tool;
      tool.Name = Core::S(n.name);
      tool.ReportedName = u"A1B2C3D4";
      tool.ModelType = type;
      tool.ModelNumber = 1500;
      reg->Show(0, tool);
      fasten->ShowTool(0, tool);
      box->ShowTool(0, tool);
      // The disco row takes the serial, type and model number directly rather than a RegToolInfo.
      disco->Show(0, u"A1B2C3D4", type, 1500);
      driver->Pass();
      for (auto* row : std::initializer_list<Unit::ToolRow*>{reg.get(), fasten.get(), box.get()}) {
        // NotWhole returns an empty string when the text shows in full. Texts[1] holds the name
        // and Texts[3] the model text.
        EXPECT_EQ("", test::NotWhole(*row->Texts[1], n.words)) << row->ClassName();
        EXPECT_EQ("", test::NotWhole(*row->Texts[3])) << row->ClassName();
      }
      // The disco row keeps its model text at Texts[2].
      EXPECT_EQ("", test::NotWhole(*disco->Texts[2]));
    }
  }
}

// Names and serial numbers come from the tools: every row shows them as they
// are, the text views' marks ("%", "^", "~") and markup openers included.
TEST_F(ToolRows, NamesAndSerialsShowAsTheToolsGiveThem) {
  // DisplayText gives what the operator sees, so equality with s proves the row kept the marks and
  // markup as literal text.
  auto shown = [](const Core::Ref<Views::Text>& t) { return Views::DisplayText(t->GetString()); };
  for (const char16_t* s : {u"KJ%1~^x", u"100%", u"a^b~c", u"%%^^~~", u"{clr1}red", u"ends in %"}) {
    SCOPED_TRACE(Core::ToUtf8(s));
    Unit::RegToolInfo tool;
    tool.Name = s;
    tool.ReportedName = s;
    auto reg = Core::New<Unit::RegToolsItem>();
    reg->Show(0, tool);
    EXPECT_EQ(s, shown(reg->Texts[1]));
    EXPECT_EQ(s, shown(reg->Texts[2]));
    auto box = Core::New<Unit::SelectToolsItem>();
    box->ShowTool(0, tool);
    EXPECT_EQ(s, shown(box->Texts[Unit::SelectToolsItem::Name]));
    EXPECT_EQ(s, shown(box->Texts[Unit::SelectToolsItem::Serial]));
    auto fasten = Core::New<Unit::SelectFastenToolItem>();
    fasten->ShowTool(0, tool);
    EXPECT_EQ(s, shown(fasten->Texts[1]));
    EXPECT_EQ(s, shown(fasten->Texts[2]));
    auto disco = Core::New<Unit::DiscoToolsItem>();
    // Here s goes in as the serial, with type 2 and model 100.
    disco->Show(0, s, 2, 100);
    EXPECT_EQ(s, shown(disco->Texts[1]));
    auto backup = Core::New<Unit::BackupDataToolItem>();
    backup->OnSetPP_tool_name(s);
    EXPECT_EQ(s, shown(backup->NameText));
    // Only the shown text is changed for display. The stored PP_tool_name keeps the exact string.
    EXPECT_EQ(s, backup->PP_tool_name) << "the name itself is kept";
  }
}

}  // namespace
