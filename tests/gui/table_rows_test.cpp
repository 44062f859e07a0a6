// The step and job table rows and the input and output step rows: the kind
// icon, the one highlighted row, and the output row's drive buttons.
#include "gui/unit/job_table_item.hpp"
#include "gui/unit/step_io_row.hpp"
#include "gui/unit/step_table_item.hpp"
#include "kit/core/list.hpp"
#include "tests/gui/unit_fixture.hpp"

namespace {

using Graphics::Hex;

// Fixture for the table-row tests. It builds three-row lists of one row class and reads back the
// colour each row's selection view paints.
class TableRowsTest : public test::UnitFixture {
 protected:
  template <class Row>
  Core::Ref<Core::VerticalList> List() {
    // The list is 800 wide and 300 high, with rows 60 high, so all three rows fit (3 × 60 = 180)
    // and each gets a live view.
    auto list = Core::Put<Core::VerticalList>(*screen, {0, 0, 800, 300}, "List");
    list->SetItemHeight(60);
    list->SetItemClass<Row>();
    list->SetNoOfItems(3);
    // Passing the driver before returning lets the list build its row views, so ViewForItem can
    // return them.
    driver->Pass();
    return list;
  }
  template <class Row>
  std::vector<Graphics::Color> Painted(const Core::Ref<Core::VerticalList>& list) {
    // Selection changes made since the last pass take effect only after this pass, so colours are
    // read once it is done.
    driver->Pass();
    std::vector<Graphics::Color> out;
    // Reads items 0 to 2, matching SetNoOfItems(3). The cast gives null if Row is not the class
    // the list was given.
    for (int i = 0; i < 3; i++) out.push_back(std::dynamic_pointer_cast<Row>(list->ViewForItem(i))->Selection->GetColor());
    return out;
  }
};

TEST_F(TableRowsTest, OnlyTheSelectedRowIsHighlighted) {
  const Graphics::Color none = Graphics::Transparent, blue = Hex(0x0085D2, 100);
  auto steps = List<Unit::StepTableItem>();
  auto ops = List<Unit::OpStepTableItem>();
  auto jobs = List<Unit::JobTableItem>();
  // Before any selection, no row is painted.
  EXPECT_EQ((std::vector<Graphics::Color>{none, none, none}), Painted<Unit::StepTableItem>(steps));
  steps->SetSelectedItem(0);
  ops->SetSelectedItem(2);
  jobs->SetSelectedItem(1);
  // Moving the job selection from row 1 to row 2 must leave only row 2 highlighted.
  jobs->SetSelectedItem(2);
  EXPECT_EQ((std::vector<Graphics::Color>{blue, none, none}), Painted<Unit::StepTableItem>(steps));
  EXPECT_EQ((std::vector<Graphics::Color>{none, none, blue}), Painted<Unit::OpStepTableItem>(ops));
  EXPECT_EQ((std::vector<Graphics::Color>{none, none, blue}), Painted<Unit::JobTableItem>(jobs));
  auto row = std::dynamic_pointer_cast<Unit::JobTableItem>(jobs->ViewForItem(2));
  // The highlight spans the whole row: the list's full width of 800 and the item height of 60.
  EXPECT_EQ((Core::Rect{0, 0, 800, 60}), row->Selection->Bounds());
}

TEST_F(TableRowsTest, StepKindIconAndUnknownKindsLeaveIt) {
  auto row = Core::New<Unit::StepTableItem>();
  // A fresh row starts with kind -1 and a hidden icon.
  EXPECT_EQ(-1, row->StepType);
  EXPECT_FALSE(row->Icon->Visible()) << "no kind shown at first";
  // Icon frame expected for each kind 0 to 4, indexed by kind.
  const int frames[5] = {3, 29, 30, 31, 32};
  for (int k = 0; k < 5; k++) {
    row->OnSetStepType(k);
    EXPECT_EQ(k, row->StepType);
    EXPECT_EQ(frames[k], row->Icon->GetFrameNumber());
  }
  row->ShowStep(4, 2, u"Lamp on");
  row->ShowStep(5, 7, u"Odd");  // a recycled row keeps the earlier icon
  // Kind 7 lies outside 0 to 4, so the kind and frame from the first call (2, frame 30 =
  // frames[2]) stay. The number text shows the index plus one: 5 gives "6".
  EXPECT_EQ(2, row->StepType);
  EXPECT_EQ(30, row->Icon->GetFrameNumber());
  EXPECT_EQ("6", Core::TextOf(*row->NumberText));
  EXPECT_EQ("Odd", Core::TextOf(*row->NameText));
  EXPECT_EQ(Hex(0x313131), row->Icon->GetColor());
}

TEST_F(TableRowsTest, OutputRowShowsItsDriveOnlyWhileEnabled) {
  auto out = Core::Put<Unit::StepOutput>(*screen, {0, 100, 700, 160}, "Out");
  auto in = Core::Put<Unit::StepInput>(*screen, {0, 200, 360, 260}, "In");
  driver->Pass();
  // Before the box is ticked, the drive buttons are neither shown nor usable.
  for (auto& b : out->TypeButtons) EXPECT_FALSE(b->Visible() || b->Enabled());
  out->OnSetType(1);
  for (auto& b : out->TypeButtons) EXPECT_FALSE(b->Visible()) << "hidden whatever Type holds";
  Tap(*out->CheckBox);
  EXPECT_TRUE(out->Enable);
  // Ticking shows the drive buttons, and the button matching the stored Type 1 is checked.
  EXPECT_TRUE(out->TypeButtons[0]->Visible() && out->TypeButtons[1]->Enabled());
  EXPECT_TRUE(out->TypeButtons[1]->Checked());
  EXPECT_FALSE(out->TypeButtons[0]->Checked());
  Tap(*out->TypeButtons[0]);
  EXPECT_EQ(0, out->Type);
  Tap(*out->CheckBox);
  EXPECT_FALSE(out->Enable);
  EXPECT_FALSE(out->TypeButtons[0]->Visible());
  EXPECT_EQ(0, out->Type) << "unticking keeps the drive";
  Tap(*in->CheckBox);
  EXPECT_TRUE(in->Enable);
  // Four taps so far: the output checkbox twice, one drive button, and the input checkbox, so 4.
  EXPECT_EQ(4, CountSound(3)) << "one tap sound per release";

  // A system function: loaded state shown, no ticking.
  in->CheckBox->SetEnabled(false);
  // A disabled checkbox ignores the tap, so Enable stays true.
  Tap(*in->CheckBox);
  EXPECT_TRUE(in->Enable);
  EXPECT_TRUE(in->CheckBox->Checked());
}

}  // namespace
