/*
 * Shows a string laid out by LayoutText. Setters that change how lines break mark the layout
 * dirty, while colour and alignment only redraw. Layout rebuilds the lines lazily from Read and
 * Params. Place positions each run within the bounds; Draw and InkBounds both go through Place, so
 * drawing and measuring agree. Draw keeps each run's glyphs in kept_ by run index.
 */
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
  // Only a change of size needs a new layout; moving the view keeps the lines as they are.
  if (r.W() != bounds_.W() || r.H() != bounds_.H()) dirty_ = true;
  View::SetBounds(r);
}

LayoutParams Text::Params() const {
  LayoutParams p;
  // With no font set, FontN25 becomes font 0 of the layout.
  p.fonts.push_back(font_ ? font_ : Resources::FontN25());
  // Padding narrows the wrap width on both sides, never below zero.
  p.width = std::max(0, bounds_.W() - 2 * padding_);
  p.height = bounds_.H();
  p.wrap = wrap_;
  p.ellipsis = ellipsis_;
  return p;
}

const std::vector<TextLine>& Text::Layout() {
  if (dirty_) {
    lines_ = LayoutText(Read(), Params());
    // The kept glyphs belong to the old runs, so they are dropped along with them.
    kept_.clear();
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

void Text::Place(Point origin, const std::function<void(const TextRun&, Resources::Font&, double, double)>& put) {
  auto& lines = Layout();
  if (lines.empty()) return;
  auto params = Params();
  Rect r = bounds_.Move(origin);
  int total = 0;
  for (auto& l : lines) total += l.ascent + l.descent;
  double y = r.y1;
  // Top by default; centring adds half the spare height (so total 30 in height 50 starts at
  // y1+10); bottom ends the text at y2.
  if (align_ & AlignVertCenter) y = r.y1 + (r.H() - total) / 2.0;
  else if (align_ & AlignVertBottom) y = r.y2 - total;
  for (auto& l : lines) {
    // A line's own alignment, set by a paragraph tag, overrides the view's.
    uint32_t a = l.align ? l.align : align_;
    double x = r.x1 + padding_;
    double avail = r.W() - 2 * padding_;
    if (a & AlignHorzCenter) x += (avail - l.width) / 2;
    else if (a & AlignHorzRight) x += avail - l.width;
    x = std::round(x);
    // A glyph reaching more than a pixel past its pen (the hook of a "J") keeps
    // inside the box.
    if (!l.runs.empty() && !l.runs.front().text.empty() && (a & AlignHorzLeft)) {
      auto& run = l.runs.front();
      double over = params.fonts[run.font < params.fonts.size() ? run.font : 0]->LeftOverhang(run.text.front());
      // For example, an overhang of 2.3 with the pen at x1 reaches past x1-1, so the pen moves to
      // x1+3.
      if (x - over < r.x1 - 1) x = r.x1 + std::ceil(over);
    } else if (!l.runs.empty() && !l.runs.back().text.empty() && (a & AlignHorzRight)) {
      auto& run = l.runs.back();
      double over = params.fonts[run.font < params.fonts.size() ? run.font : 0]->RightOverhang(run.text.back());
      if (x + l.width + over > r.x2 + 1) x -= std::ceil(x + l.width + over - r.x2);
    }
    // The baseline is rounded to a whole pixel, while y advances by the unrounded line heights.
    double base = std::round(y + l.ascent);
    for (auto& run : l.runs) {
      put(run, *params.fonts[run.font < params.fonts.size() ? run.font : 0], x, base);
      x += run.width;
    }
    y += l.ascent + l.descent;
  }
}

void Text::Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  cairo_save(cr);
  ClipTo(cr, clip);
  size_t n = 0;
  Place(origin, [&](const TextRun& run, Resources::Font& f, double x, double base) {
    size_t i = n++;
    // Runs wholly outside the clip vertically are skipped, but n still counts them, so kept_
    // indices stay tied to run order.
    if (base - f.Ascent() >= clip.y2 || base + f.Descent() < clip.y1) return;
    if (i >= kept_.size()) kept_.resize(i + 1);
    KeptRun& k = kept_[i];
    // Glyphs are rebuilt only when this run index last drew with another face or at another pen
    // position.
    if (k.font != &f || k.x != x || k.base != base) {
      k.font = &f;
      k.x = x;
      k.base = base;
      k.glyphs = f.Glyphs(run.text, x, base);
    }
    // RunColor maps a run's colour index; the base class always returns the view's colour.
    Graphics::SetSource(cr, RunColor(run.color), opacity);
    f.DrawGlyphs(cr, k.glyphs);
  });
  cairo_restore(cr);
}

bool Text::InkBounds(double& x1, double& y1, double& x2, double& y2) {
  // Starts inverted so any ink widens it; when no run has ink, x2 stays below x1 and false is
  // returned.
  x1 = y1 = 1e9;
  x2 = y2 = -1e9;
  // Origin (0,0) makes Place use the bounds as they are, so the results come out in owner
  // coordinates.
  Place({0, 0}, [&](const TextRun& run, Resources::Font& f, double x, double base) {
    double a, b, c, d;
    if (!f.Ink(run.text, a, b, c, d)) return;
    x1 = std::min(x1, x + a);
    y1 = std::min(y1, base + b);
    x2 = std::max(x2, x + c);
    y2 = std::max(y2, base + d);
  });
  return x2 > x1;
}

std::string Text::InspectDetails() const {
  std::string s = "font=" + (font_ ? font_->Name() : std::string("FontN25"));
  return s + " color=" + HexColor(color_);
}

}  // namespace Views
