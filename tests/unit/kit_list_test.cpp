// Vertical list: recycled rows, selection while scrolling, hit tests, scroll
// into view, sliding and the scroll bar coupled both ways.
#include <gtest/gtest.h>

#include "kit/core/list.hpp"
#include "kit/testing/driver.hpp"
#include "kit/widgets/widgets.hpp"

using namespace Core;

namespace {

// Row view that the list makes for each visible slot and reuses for other items. Its text is
// filled by the fixture's OnLoadItem, and it records the view state it was last given.
class Row : public Group {
 public:
  Ref<Views::Text> text = New<Views::Text>();
  // Last value passed to UpdateViewState; the selection tests read its StateSelected bit.
  uint32_t lastState = 0;
  void Init() override { Add(text); }
  // The text always fills the whole row, whatever size the list gives it.
  void UpdateLayout(Point size) override { text->SetBounds({0, 0, size.x, size.y}); }
  void UpdateViewState(uint32_t s) override { lastState = s; }
};

class KitList : public ::testing::Test {
 protected:
  // The bounds give a 1230 x 540 area, so 540 / 60 = nine rows of 60.
  void SetUp() override {
    list = New<VerticalList>();
    list->SetBounds({25, 160, 1255, 700});  // nine rows of 60
    list->SetItemHeight(60);
    list->SetItemClass<Row>();
    // The list sets CurrentItem and CurrentView before it fires this slot. `loaded` records every
    // item loaded, in order, so the tests can see which items were loaded again.
    list->OnLoadItem = Slot::Function([this](Object*) {
      loaded.push_back(list->CurrentItem);
      auto row = std::static_pointer_cast<Row>(list->CurrentView);
      row->text->SetString(FromInt(list->CurrentItem));
    });
    drv.root()->Add(list);
    // The item count is set after the list is added, and it loads items 0 to 8 straight away.
    list->SetNoOfItems(200);
  }
  void TearDown() override { ResetRuntime(); }
  // Returns an empty string when no row shows the item, so tests can compare without a null check.
  std::string TextOfItem(int item) {
    auto v = list->ViewForItem(item);
    return v ? ToUtf8(std::static_pointer_cast<Row>(v)->text->GetString()) : "";
  }
  TestDriver drv;
  Ref<VerticalList> list;
  std::vector<int> loaded;
};

TEST_F(KitList, RecyclesRowsAndLoadsOnlyNewItems) {
  EXPECT_EQ(list->RowsMade(), 9);
  EXPECT_EQ(loaded, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  loaded.clear();
  // At offset -90 the top edge is at 1.5 rows and the bottom at (90 + 540) / 60 = 10.5. Items 1 to
  // 10 show, so only 9 and 10 are new, and one extra row is needed.
  list->SetScrollOffset(-90);  // items 1 .. 10 partly or wholly in view
  EXPECT_EQ(loaded, (std::vector<int>{9, 10}));
  EXPECT_EQ(list->RowsMade(), 10);
  EXPECT_EQ(TextOfItem(10), "10");
  EXPECT_EQ(list->ViewForItem(0), nullptr);
  loaded.clear();
  // The first step repeats -90 and loads nothing. Each later step moves exactly one row, so one
  // item enters, giving 99 loads.
  for (int i = 0; i < 100; i++) list->SetScrollOffset(-90 - i * 60);
  EXPECT_EQ(list->RowsMade(), 10);  // no row is made for scrolling
  EXPECT_EQ(loaded.size(), 99u);  // one new item per step after the first
  EXPECT_EQ(list->ScrollOffset(), -90 - 99 * 60);
  list->SetScrollOffset(-100000);
  // The offset is clamped so that the last item ends at the bottom: content 200 * 60 = 12000, view
  // 540, limit 540 - 12000.
  EXPECT_EQ(list->ScrollOffset(), 540 - 200 * 60);
  EXPECT_EQ(TextOfItem(199), "199");
  // Rows are where their items are.
  EXPECT_EQ(list->ViewForItem(199)->Bounds(), (Rect{0, 480, 1230, 540}));

  loaded.clear();
  // Only items that are in view are loaded again; 195 and 196 are shown at the end of the list.
  list->InvalidateItems(195, 196);
  EXPECT_EQ(loaded, (std::vector<int>{195, 196}));
  loaded.clear();
  list->InvalidateItems(0, 5);  // not in view
  EXPECT_TRUE(loaded.empty());
  // With 3 items the content (180) fits in the view, so the offset returns to 0.
  list->SetNoOfItems(3);
  EXPECT_EQ(list->ScrollOffset(), 0);
  EXPECT_EQ(TextOfItem(2), "2");
  EXPECT_EQ(list->ViewForItem(3), nullptr);
}

TEST_F(KitList, SelectionFollowsTheItemWhileScrolling) {
  // drv.Pass lets the new state reach the rows before lastState is read.
  list->SetSelectedItem(3);
  drv.Pass();
  auto row3 = std::static_pointer_cast<Row>(list->ViewForItem(3));
  EXPECT_TRUE(row3->lastState & StateSelected);
  EXPECT_FALSE(std::static_pointer_cast<Row>(list->ViewForItem(4))->lastState & StateSelected);
  // Offset -600 is ten rows down, so items 10 to 18 show. The row that held item 3 now holds
  // another item and must drop the selected state.
  list->SetScrollOffset(-600);  // item 3 scrolled out; its row now shows another item
  drv.Pass();
  for (int i = 10; i < 19; i++) {
    auto r = std::static_pointer_cast<Row>(list->ViewForItem(i));
    EXPECT_FALSE(r->lastState & StateSelected) << i;
  }
  list->SetScrollOffset(0);
  drv.Pass();
  // The selection belongs to the item number, not to the row, so it comes back when item 3 is in
  // view again.
  EXPECT_TRUE(std::static_pointer_cast<Row>(list->ViewForItem(3))->lastState & StateSelected);
  EXPECT_EQ(list->SelectedItem(), 3);
  list->SetSelectedItem(-1);
  drv.Pass();
  EXPECT_FALSE(std::static_pointer_cast<Row>(list->ViewForItem(3))->lastState & StateSelected);
  // An index beyond the 200 items leaves no selection (-1).
  list->SetSelectedItem(500);  // out of range: none
  EXPECT_EQ(list->SelectedItem(), -1);
}

TEST_F(KitList, ItemAtPointAndScrollIntoView) {
  // The list's top is y = 160. Item 0 covers 160..219 and item 1 starts at 220. Points above the
  // list (y = 100) or left of x = 25 give -1.
  EXPECT_EQ(list->GetItemAtPosition({100, 160}), 0);
  EXPECT_EQ(list->GetItemAtPosition({100, 219}), 0);
  EXPECT_EQ(list->GetItemAtPosition({100, 220}), 1);
  EXPECT_EQ(list->GetItemAtPosition({100, 100}), -1);
  EXPECT_EQ(list->GetItemAtPosition({10, 200}), -1);
  // Item 20 ends at 21 * 60 = 1260, so the list scrolls just enough to put that end at the bottom:
  // 540 - 1260 = -720. y = 699 is the list's last pixel row.
  list->EnsureItemVisible(20);
  EXPECT_EQ(list->ScrollOffset(), 540 - 21 * 60);
  EXPECT_EQ(list->GetItemAtPosition({100, 699}), 20);
  // Item 15 covers 900..960, which lies inside the visible 720..1260.
  list->EnsureItemVisible(15);  // already whole in view: stays
  EXPECT_EQ(list->ScrollOffset(), 540 - 21 * 60);
  // Item 2 is above the view, so its top (120) is aligned with the list's top.
  list->EnsureItemVisible(2);
  EXPECT_EQ(list->ScrollOffset(), -120);
  EXPECT_EQ(list->GetItemAtPosition({100, 160}), 2);
  // Fewer rows than fit: nothing below the last one.
  list->SetNoOfItems(4);
  // Four items end at 160 + 240 = 400, so y = 420 hits no item.
  EXPECT_EQ(list->GetItemAtPosition({100, 420}), -1);
}

TEST_F(KitList, SlideHandlerScrollsAndTheScrollBarFollowsBothWays) {
  auto slide = New<SlideTouchHandler>();
  slide->SetBounds(list->Bounds());
  // As the expectation below shows, the slide comes to rest on a multiple of 60: a 230 drag ends
  // at 240.
  slide->SnapNext = {0, 60};
  drv.root()->Add(slide);
  list->SetSlideHandler(slide);
  auto bar = New<WidgetSet::VerticalScrollbar>();
  bar->SetBounds({1240, 160, 1266, 700});
  bar->SetAppearance(WidgetSet::ScrollbarSmall());
  drv.root()->Add(bar);
  // After coupling, the bar's content is 200 * 60 = 12000 and its view is the list's 540.
  WidgetSet::CoupleScrollbar(list, bar);
  EXPECT_EQ(bar->ContentArea(), 12000);
  EXPECT_EQ(bar->ViewArea(), 540);
  EXPECT_TRUE(bar->Visible());

  drv.Drag({600, 600}, {600, 370}, 10, 200);  // 230 up
  drv.RunUntilIdle();
  EXPECT_EQ(list->ScrollOffset(), -240);  // snapped to 60
  EXPECT_EQ(bar->Position(), 240);

  // Dragging the thumb scrolls the list.
  Rect t = bar->ThumbArea().Move(bar->Bounds().Origin());
  // ThumbArea is relative to the bar, so it is moved by the bar's origin into root coordinates
  // before dragging.
  drv.Drag(t.Center(), t.Center() + Point{0, 100}, 5, 100);
  drv.RunUntilIdle();
  EXPECT_GT(bar->Position(), 240);
  // The bar's position is always the negated scroll offset of the list.
  EXPECT_EQ(list->ScrollOffset(), -bar->Position());

  // Content that fits: the bar hides and the list does not move.
  list->SetNoOfItems(9);
  drv.RunUntilIdle();
  EXPECT_FALSE(bar->Visible());
  drv.Drag({600, 600}, {600, 300});
  drv.RunUntilIdle();
  EXPECT_EQ(list->ScrollOffset(), 0);
}

// Outline lines children up left to right with 2 between them and gives each its height of 115 -
// 45 = 70. The third child starts at 2 * (100 + 2) = 204, and a hidden child takes no place, so
// after Relayout it starts at 102.
TEST(KitOutline, LinesChildrenUp) {
  auto o = New<Outline>();
  o->SetBounds({10, 45, 520, 115});
  o->SetSpace(2);
  for (int i = 0; i < 3; i++) {
    auto g = New<Group>();
    g->SetBounds({0, 0, 100, 10});
    o->Add(g);
  }
  EXPECT_EQ(o->Children()[2]->Bounds(), (Rect{204, 0, 304, 70}));
  o->Children()[0]->SetVisible(false);
  o->Relayout();
  EXPECT_EQ(o->Children()[2]->Bounds(), (Rect{102, 0, 202, 70}));
  // Plain TEST has no fixture TearDown, so the runtime is reset here.
  ResetRuntime();
}

}  // namespace
