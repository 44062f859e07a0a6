/*
 * Keeps a list's rows in step with its count, item height, scroll offset and size, and lines up an
 * outline's children. Each setter clamps the offset to [MinScrollOffset, 0], marks affected rows
 * unassigned (item -1) and calls Arrange. Arrange finds the visible item range and reuses rows
 * that left it for items that entered it, making rows only when none are free. It then places them
 * and signals OnLoadItem for each row to load, in item order. Changed folds updates into one
 * posted OnUpdate.
 */
#include "kit/core/list.hpp"

#include <algorithm>

namespace Core {

void VerticalList::SetNoOfItems(int32_t n) {
  // With 0 items MinScrollOffset is 0, so the offset goes back to 0.
  n = std::max(0, n);
  if (n == count_) return;
  count_ = n;
  if (selected_ >= count_) SetSelectedItem(-1);
  // Fewer items can leave the offset past the end: height 200 and 10 items of 50 allow -300, but 5
  // items only -50.
  offset_ = std::clamp(offset_, MinScrollOffset(), 0);
  for (auto& r : rows_)
    if (r.item >= count_) r.item = -1;
  Arrange();
  Changed();
}

void VerticalList::SetItemHeight(int32_t h) {
  // At least 1, as Arrange and GetItemAtPosition divide by it.
  h = std::max(1, h);
  if (h == itemH_) return;
  itemH_ = h;
  offset_ = std::clamp(offset_, MinScrollOffset(), 0);
  for (auto& r : rows_) r.item = -1;  // every row is placed and loaded again
  Arrange();
  Changed();
}

void VerticalList::SetItemClass(std::function<Ref<Group>()> factory) {
  factory_ = std::move(factory);
  for (auto& r : rows_) Remove(r.view);
  rows_.clear();
  Arrange();
}

void VerticalList::SetSelectedItem(int32_t item) {
  if (item < -1 || item >= count_) item = -1;
  if (item == selected_) return;
  selected_ = item;
  for (auto& r : rows_)
    if (r.view) r.view->SetSelected(r.item >= 0 && r.item == selected_);
}

int32_t VerticalList::MinScrollOffset() const { return std::min(0, bounds_.H() - ContentHeight()); }

void VerticalList::SetScrollOffset(int32_t offset) {
  offset = std::clamp(offset, MinScrollOffset(), 0);
  if (offset == offset_) return;
  offset_ = offset;
  Arrange();
  Changed();
}

void VerticalList::EnsureItemVisible(int32_t item) {
  if (item < 0 || item >= count_) return;
  int32_t top = item * itemH_ + offset_, bottom = top + itemH_;
  // Scrolls so the item's top meets the top, or its bottom meets the bottom: height 200 and item 7
  // of height 50 give 200 - 400 = -200.
  if (top < 0) SetScrollOffset(-item * itemH_);
  else if (bottom > bounds_.H()) SetScrollOffset(bounds_.H() - (item + 1) * itemH_);
}

int32_t VerticalList::GetItemAtPosition(Point p) const {
  if (!bounds_.Contains(p)) return -1;
  int32_t y = p.y - bounds_.y1 - offset_;
  if (y < 0) return -1;
  int32_t item = y / itemH_;
  return item < count_ ? item : -1;
}

Rect VerticalList::GetItemRect(int32_t item) const {
  int32_t y = bounds_.y1 + offset_ + item * itemH_;
  return {bounds_.x1, y, bounds_.x2, y + itemH_};
}

int32_t VerticalList::TappedItem(const SimpleTouchHandler& h) const {
  if (!h.ReleasedOver()) return -1;
  int32_t item = GetItemAtPosition(h.HittingPos);
  // The press point picks the item; the release point must lie in that row widened by TapJitter,
  // so a small drift still counts but a drag onto another row does not.
  if (item < 0 || !GetItemRect(item).Inflate(TapJitter).Contains(h.CurrentPos)) return -1;
  return item;
}

void VerticalList::InvalidateItems(int32_t first, int32_t last) {
  for (auto& r : rows_)
    if (r.item >= 0 && r.item >= first && r.item <= last) r.load = true;
  Arrange();
}

Ref<Group> VerticalList::ViewForItem(int32_t item) const {
  for (auto& r : rows_)
    if (r.item == item && item >= 0) return r.view;
  return nullptr;
}

void VerticalList::UpdateLayout(Point) {
  offset_ = std::clamp(offset_, MinScrollOffset(), 0);
  for (auto& r : rows_) r.item = -1;
  Arrange();
  Changed();
}

void VerticalList::Arrange() {
  // arranging_ stops re-entry from calls made while rows are added or placed.
  if (arranging_ || !factory_) return;
  arranging_ = true;
  int32_t first = 0, last = -1;
  if (count_ > 0 && bounds_.H() > 0) {
    // Offset -120, item height 50, height 200: first is 120/50 = 2, last is 319/50 = 6 (fewer with
    // a short list).
    first = std::max(0, -offset_ / itemH_);
    last = std::min(count_ - 1, (bounds_.H() - offset_ - 1) / itemH_);
  }
  // Rows out of view become free.
  std::vector<Row*> free;
  for (auto& r : rows_) {
    if (r.item < first || r.item > last) {
      r.item = -1;
      free.push_back(&r);
    }
  }
  std::vector<int32_t> missing;
  for (int32_t i = first; i <= last; i++) {
    bool shown = std::any_of(rows_.begin(), rows_.end(), [i](const Row& r) { return r.item == i; });
    if (!shown) missing.push_back(i);
  }
  // Pointers into rows_ stay valid: new rows are made after free ones run out.
  size_t used = 0;
  std::vector<std::pair<size_t, int32_t>> assign;
  for (int32_t i : missing) {
    if (used < free.size()) {
      Row* r = free[used++];
      r->item = i;
      r->load = true;
    } else {
      Row r;
      r.view = factory_();
      r.item = i;
      r.load = true;
      made_++;
      rows_.push_back(r);
      Add(r.view);
    }
  }
  for (auto& r : rows_) {
    if (r.item < 0) {
      r.view->SetVisible(false);
      r.load = false;
      continue;
    }
    r.view->SetBounds({0, offset_ + r.item * itemH_, bounds_.W(), offset_ + (r.item + 1) * itemH_});
    r.view->SetVisible(true);
    r.view->SetSelected(r.item == selected_);
  }
  // Load in item order.
  std::vector<Row*> toLoad;
  for (auto& r : rows_)
    if (r.load && r.item >= 0) toLoad.push_back(&r);
  std::sort(toLoad.begin(), toLoad.end(), [](Row* a, Row* b) { return a->item < b->item; });
  // Loads are copied out and arranging_ cleared before signalling, so an OnLoadItem handler may
  // change the list and arrange it again.
  std::vector<std::pair<Ref<Group>, int32_t>> loads;
  for (Row* r : toLoad) {
    r->load = false;
    loads.emplace_back(r->view, r->item);
  }
  arranging_ = false;
  for (auto& [view, item] : loads) {
    CurrentItem = item;
    CurrentView = view;
    loads_++;
    signal(OnLoadItem, this);
    view->Invalidate();
  }
  CurrentView = nullptr;
  CurrentItem = -1;
}

void VerticalList::Changed() {
  // Only one OnUpdate is pending at a time; a list not held by a Ref cannot post one.
  if (updatePending_ || OnUpdate.IsNull()) return;
  auto self = std::dynamic_pointer_cast<VerticalList>(weak_from_this().lock());
  if (!self) return;
  updatePending_ = true;
  postsignal(Slot(self, &VerticalList::OnUpdateSignal), self);
}

void VerticalList::OnUpdateSignal(Object*) {
  updatePending_ = false;
  signal(OnUpdate, this);
}

void VerticalList::SetSlideHandler(const Ref<SlideTouchHandler>& h) {
  slide_ = h;
  if (h) h->SetTarget(this, std::static_pointer_cast<Object>(shared_from_this()));
}

void VerticalList::SlideStart(SlideTouchHandler& h) {
  // Only y is set: the handler scrolls between MinScrollOffset and 0, starting from the current
  // offset.
  h.Offset = {h.Offset.x, offset_};
  h.MinOffset = {h.MinOffset.x, MinScrollOffset()};
  h.MaxOffset = {h.MaxOffset.x, 0};
}

void VerticalList::SlideTo(Point offset) { SetScrollOffset(offset.y); }

// ---------------------------------------------------------------- Outline

void Outline::SetSpace(int32_t px) {
  if (px == space_) return;
  space_ = px;
  Relayout();
}

void Outline::SetScrollOffset(int32_t x) {
  if (x == scroll_) return;
  scroll_ = x;
  Relayout();
}

// Children keep their width and take the outline's height: scroll -10, space 4 and widths 30 and
// 20 give x -10..20 and 24..44.
void Outline::Relayout() {
  int32_t x = scroll_;
  for (auto& c : children_) {
    if (!c->Visible()) continue;
    Rect b = c->Bounds();
    c->SetBounds({x, 0, x + b.W(), bounds_.H()});
    x += b.W() + space_;
  }
}

}  // namespace Core
