/*
 * Builds and drives the menu column. BuildColumn puts the background, the highlight and, per item,
 * the touch, icon, label and separator views at the places the look computes, keeping the four
 * per-entry vectors aligned with the item table by index. A press marks its entry when the item
 * marks and remembers the previous mark; a release that slid off restores it, and a release over
 * the entry plays the tap sound and calls Choose. ApplyRules evaluates the shown rules on each
 * call, and BuildColumn calls it once.
 */
#include "gui/unit/menu_column.hpp"

#include "gui/application/device.hpp"

namespace Unit {

namespace {

Core::Ref<Core::View> PutFace(Core::Group& owner, const Core::Rect& r, const char* name, const char* bitmap,
                              Graphics::Color color) {
  // A named bitmap gives a nine-slice frame; null gives a plain filled rectangle.
  if (bitmap) return Views::PutFrame(owner, r, name, bitmap, color);
  return Views::PutRect(owner, r, name, color);
}

}  // namespace

void MenuColumn::BuildColumn(const Look& look, std::vector<Item> items, int32_t marked) {
  auto self = SelfAs<MenuColumn>();
  look_ = look;
  items_ = std::move(items);
  Background = PutFace(*this, look.column, look.backgroundName, look.backgroundBitmap, look.backgroundColor);
  Highlight = PutFace(*this, look.parked, look.highlightName, look.highlightBitmap, look.highlightColor);
  const int32_t n = int32_t(items_.size());
  for (int32_t i = 0; i < n; i++) {
    const Item& item = items_[size_t(i)];
    // A look with entries must supply place; its default is null.
    const Place p = look.place(i, n);
    auto touch = Core::Put<Core::SimpleTouchHandler>(*this, p.area, item.name + "Touch");
    touch->OnPress = Core::Slot(self, &MenuColumn::TouchOnPress);
    touch->OnRelease = Core::Slot(self, &MenuColumn::TouchOnRelease);
    Touches.push_back(touch);
    Icons.push_back(Views::PutImage(*this, p.icon, item.name + "Icon", item.bitmap ? item.bitmap : look.iconBitmap,
                                    item.frame, look.iconColor));
    auto label =
        Views::PutText(*this, p.label, item.name + "Label", item.label, look.font(), look.labelColor, look.labelAlign);
    if (look.wrapLabels) label->SetWrapText(true);
    Labels.push_back(label);
    Core::Ref<Views::Line> separator;
    if (p.separator >= 0)
      separator =
          Views::PutLine(*this, {look.separatorX1, p.separator}, {look.separatorX2, p.separator}, look.separatorColor);
    // A null separator is still pushed so Separators stays index-aligned with the items.
    Separators.push_back(separator);
  }
  // The edge line is drawn only for a colour with some alpha.
  if (Graphics::Alpha(look.edgeColor) != 0) {
    const Core::Rect& c = look.column;
    Views::PutLine(*this, {c.x2 - 1, c.y1}, {c.x2 - 1, c.y2}, look.edgeColor);
  }
  Mark(marked);
  ApplyRules();
}

void MenuColumn::Mark(int32_t entry) {
  const int32_t n = int32_t(items_.size());
  // Any out-of-range entry, such as 7 of 5 or -1, parks the highlight and leaves no entry marked.
  marked_ = entry >= 0 && entry < n ? entry : -1;
  Highlight->SetBounds(marked_ < 0 ? look_.parked : look_.place(marked_, n).highlight);
}

void MenuColumn::ApplyRules() {
  for (size_t i = 0; i < items_.size(); i++) {
    // Entries without a rule are not touched here and keep whatever visibility they have.
    if (!items_[i].shown) continue;
    const bool on = items_[i].shown();
    Icons[i]->SetVisible(on);
    Labels[i]->SetVisible(on);
    Touches[i]->SetVisible(on);
    // Disabling as well as hiding keeps a hidden entry's touch area from taking touches.
    Touches[i]->SetEnabled(on);
    if (Separators[i]) Separators[i]->SetVisible(on);
  }
}

int32_t MenuColumn::EntryOf(const Core::Object* sender) const {
  for (size_t i = 0; i < Touches.size(); i++)
    if (Touches[i].get() == sender) return int32_t(i);
  // A sender that is none of the touch areas gives -1.
  return -1;
}

void MenuColumn::TouchOnPress(Core::Object* sender) {
  int32_t entry = EntryOf(sender);
  // Saved on every press, even of an entry that does not mark, so a release that slid off can put
  // it back.
  markedBeforePress_ = marked_;
  if (entry >= 0 && items_[size_t(entry)].marks) Mark(entry);
}

void MenuColumn::TouchOnRelease(Core::Object* sender) {
  int32_t entry = EntryOf(sender);
  if (entry < 0) return;
  if (!Touches[size_t(entry)]->ReleasedOver()) {
    if (items_[size_t(entry)].marks) Mark(markedBeforePress_);
    return;
  }
  Application::Device()->SoundTap();
  Choose(entry);
}

}  // namespace Unit
