// Lists: a vertical list of recycled rows, and an outline that lines its
// children up horizontally.
#pragma once

#include <functional>

#include "kit/core/touch.hpp"

namespace Core {

// Rows of ItemHeight pixels for NoOfItems items. Only the rows in view exist;
// rows scrolled out are reused for the items scrolled in, and OnLoadItem is
// signalled for each item a row newly shows (CurrentItem and CurrentView tell
// which). The selected item's row is in the selected view state.
class VerticalList : public Group, public SlideTarget {
 public:
  void SetNoOfItems(int32_t n);
  int32_t NoOfItems() const { return count_; }
  void SetItemHeight(int32_t h);
  int32_t ItemHeight() const { return itemH_; }
  // Makes the rows; a group of any class.
  void SetItemClass(std::function<Ref<Group>()> factory);
  template <class T>
  void SetItemClass() {
    SetItemClass([] { return std::static_pointer_cast<Group>(New<T>()); });
  }

  Slot OnLoadItem;
  // Signalled (at the end of the pass) when the count, the height or the scroll offset changed.
  Slot OnUpdate;
  int32_t CurrentItem = -1;
  Ref<Group> CurrentView;

  void SetSelectedItem(int32_t item);
  int32_t SelectedItem() const { return selected_; }
  // 0 shows the first row at the top; negative values scroll down.
  void SetScrollOffset(int32_t offset);
  int32_t ScrollOffset() const { return offset_; }
  int32_t ContentHeight() const { return count_ * itemH_; }
  // The lowest offset (all rows shown to the last).
  int32_t MinScrollOffset() const;
  // Scrolls as little as needed to show the item whole.
  void EnsureItemVisible(int32_t item);
  // The item at a point of the owner's coordinates, -1 when none.
  int32_t GetItemAtPosition(Point p) const;
  // Where an item's row is (owner coordinates).
  Rect GetItemRect(int32_t item) const;
  // The item a handler over the list (same owner) was tapped on: pressed on
  // it and released over it (within TapJitter), not taken over; else -1.
  int32_t TappedItem(const SimpleTouchHandler& h) const;
  // Loads the rows of these items again (when in view).
  void InvalidateItems(int32_t first, int32_t last);
  void InvalidateAll() { InvalidateItems(0, count_ - 1); }
  // The row showing an item, or null.
  Ref<Group> ViewForItem(int32_t item) const;
  // Rows made so far and item loads done (tests, benchmarks).
  int32_t RowsMade() const { return made_; }
  int32_t LoadsDone() const { return loads_; }

  // Scrolled by this handler: it gets the offset range at each start.
  void SetSlideHandler(const Ref<SlideTouchHandler>& h);
  void SlideStart(SlideTouchHandler& h) override;
  void SlideTo(Point offset) override;

  void UpdateLayout(Point size) override;

 private:
  struct Row {
    Ref<Group> view;
    int32_t item = -1;
    bool load = false;
  };
  void Arrange();
  void Changed();
  void OnUpdateSignal(Object* sender);
  std::function<Ref<Group>()> factory_;
  std::vector<Row> rows_;
  int32_t count_ = 0, itemH_ = 50, selected_ = -1, offset_ = 0, made_ = 0, loads_ = 0;
  bool arranging_ = false, updatePending_ = false;
  WeakRef<SlideTouchHandler> slide_;
};

// Lines its children up left to right, Space pixels apart, each as high as
// the outline, in their drawing order; hidden children take no place.
class Outline : public Group {
 public:
  void SetSpace(int32_t px);
  int32_t Space() const { return space_; }
  // Moves all children left by this much.
  void SetScrollOffset(int32_t x);
  void Relayout();
  void UpdateLayout(Point size) override { Relayout(); }
  void ChildrenChanged() override { Relayout(); }

 private:
  int32_t space_ = 0, scroll_ = 0;
};

}  // namespace Core
