#include "kit/views/text.hpp"

#include <algorithm>
#include <cmath>

namespace Views {

void Text::Relayout() {
  dirty_ = true;
  Invalidate();
}

void Text::SetString(const String& s) {
  if (s == string_) return;
  string_ = s;
  Relayout();
}

void Text::SetFont(const Ref<Resources::Font>& f) {
  if (f == font_) return;
  font_ = f;
  Relayout();
}

void Text::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

void Text::SetAlignment(uint32_t a) {
  if (a == align_) return;
  align_ = a;
  Invalidate();
}

void Text::SetWrapText(bool on) {
  if (on == wrap_) return;
  wrap_ = on;
  Relayout();
}

void Text::SetEllipsis(bool on) {
  if (on == ellipsis_) return;
  ellipsis_ = on;
  Relayout();
}

void Text::SetPadding(int px) {
  if (px == padding_) return;
  padding_ = px;
  Relayout();
}

void Text::SetBounds(const Rect& r) {
  if (r.W() != bounds_.W() || r.H() != bounds_.H()) dirty_ = true;
  View::SetBounds(r);
}

LayoutParams Text::Params() const {
  LayoutParams p;
  p.fonts.push_back(font_ ? font_ : Resources::FontN25());
  p.width = std::max(0, bounds_.W() - 2 * padding_);
  p.height = bounds_.H();
  p.wrap = wrap_;
  p.ellipsis = ellipsis_;
  return p;
}

const std::vector<TextLine>& Text::Layout() {
  if (dirty_) {
    lines_ = LayoutText(Read(), Params());
    dirty_ = false;
  }
  return lines_;
}

std::vector<String> Text::Lines() {
  std::vector<String> out;
  for (auto& l : Layout()) out.push_back(l.Text());
  return out;
}

Point Text::GetContentSize() {
  double w = 0;
  int h = 0;
  for (auto& l : Layout()) {
    w = std::max(w, l.width);
    h += l.ascent + l.descent;
  }
  return {int(std::ceil(w)) + 2 * padding_, h};
}

void Text::Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  auto& lines = Layout();
  if (lines.empty()) return;
  auto params = Params();
  Rect r = bounds_.Move(origin);
  int total = 0;
  for (auto& l : lines) total += l.ascent + l.descent;
  double y = r.y1;
  if (align_ & AlignVertCenter) y = r.y1 + (r.H() - total) / 2.0;
  else if (align_ & AlignVertBottom) y = r.y2 - total;
  cairo_save(cr);
  ClipTo(cr, clip);
  for (auto& l : lines) {
    int lh = l.ascent + l.descent;
    if (y + lh >= clip.y1 && y < clip.y2) {
      uint32_t a = l.align ? l.align : align_;
      double x = r.x1 + padding_;
      double avail = r.W() - 2 * padding_;
      if (a & AlignHorzCenter) x += (avail - l.width) / 2;
      else if (a & AlignHorzRight) x += avail - l.width;
      x = std::round(x);
      double base = std::round(y + l.ascent);
      for (auto& run : l.runs) {
        auto& f = params.fonts[run.font < params.fonts.size() ? run.font : 0];
        Graphics::SetSource(cr, RunColor(run.color), opacity);
        f->Draw(cr, run.text, x, base);
        x += run.width;
      }
    }
    y += lh;
  }
  cairo_restore(cr);
}

std::string Text::InspectDetails() const {
  std::string s = "font=" + (font_ ? font_->Name() : std::string("FontN25"));
  return s + " color=" + HexColor(color_);
}

}  // namespace Views
