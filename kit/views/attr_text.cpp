/*
 * A wrapping, left-aligned, vertically centred Text whose attribute slots 0 to 9 can each hold
 * their own font and colour. Params hands the fonts to layout, with empty slots taking the base
 * font.
 */
#include "kit/views/attr_text.hpp"

namespace Views {

AttrText::AttrText() {
  wrap_ = true;
  align_ = AlignHorzLeft | AlignVertCenter;
}

void AttrText::SetAttrFont(int index, const Ref<Resources::Font>& f) {
  // Indices outside 0 to 9 are ignored; a font change alters layout, so it relayouts rather than
  // just repainting.
  if (index < 0 || index > 9) return;
  if (size_t(index) >= fonts_.size()) fonts_.resize(index + 1);
  fonts_[index] = f;
  Relayout();
}

void AttrText::SetAttrColor(int index, Color c) {
  if (index < 0 || index > 9) return;
  // New slots are padded with the colour current at that moment; a colour change only needs a
  // repaint.
  if (size_t(index) >= colors_.size()) colors_.resize(index + 1, color_);
  colors_[index] = c;
  Invalidate();
}

Color AttrText::GetAttrColor(int index) const {
  // A negative index becomes a huge size_t and falls back to the base colour.
  return size_t(index) < colors_.size() ? colors_[index] : color_;
}

LayoutParams AttrText::Params() const {
  LayoutParams p = Text::Params();
  for (size_t i = 0; i < fonts_.size(); i++) {
    // An empty slot above 0 takes p.fonts[0], which slot 0 has already replaced if it was set.
    auto f = fonts_[i] ? fonts_[i] : p.fonts[0];
    if (i == 0) p.fonts[0] = f;
    else p.fonts.push_back(f);
  }
  return p;
}

}  // namespace Views
