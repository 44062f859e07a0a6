/*
 * Implements the property setters and drawing of the kit's basic views: filled rectangles,
 * borders, lines, texts, attributed texts, bitmap views, images, nine-slice frames, rotated images
 * and stroked paths. Each setter returns early when the value is unchanged, stores it and calls
 * Invalidate. Setters that change geometry first recompute the bounds (Fit), and setters that
 * change text layout mark it dirty. Each Draw receives the cairo context, the clip rectangle and
 * the owner's origin. Texts lay out lazily: Relayout and size changes set dirty_, and Layout
 * rebuilds lines_ on the next Layout, Lines, GetContentSize or Draw call.
 */
#include "kit/views/views.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Views {

namespace {

// Intersects the current cairo clip with the rectangle. Callers wrap it in cairo_save and
// cairo_restore so the clip does not outlast their Draw.
void ClipTo(cairo_t* cr, const Rect& clip) {
  cairo_rectangle(cr, clip.x1, clip.y1, clip.W(), clip.H());
  cairo_clip(cr);
}

// Recovers a shared Ref to p from its weak self-reference, cast to T. The result is null while p
// is not owned by a shared pointer, and the observer setters below check for that before
// attaching.
template <class T>
Ref<T> Self(T* p) {
  return std::dynamic_pointer_cast<T>(p->weak_from_this().lock());
}

// Formats a 32-bit colour as eight upper-case hex digits, zero-padded, for the inspector strings.
std::string Hex(uint32_t c) {
  char b[16];
  snprintf(b, sizeof b, "%08X", c);
  return b;
}

}  // namespace

// ---------------------------------------------------------------- Rectangle

void Rectangle::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

// Fills the clip rectangle passed in rather than the view's bounds. A fully transparent colour
// skips drawing altogether.
void Rectangle::Draw(cairo_t* cr, const Rect& clip, Point, int opacity) {
  if (Graphics::Alpha(color_) == 0) return;
  Graphics::SetSource(cr, color_, opacity);
  cairo_rectangle(cr, clip.x1, clip.y1, clip.W(), clip.H());
  cairo_fill(cr);
}

// ---------------------------------------------------------------- Border

void Border::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

void Border::SetWidth(int w) {
  if (w == width_) return;
  width_ = std::max(0, w);
  Invalidate();
}

// Paints a ring width_ pixels thick inside the bounds by adding the outer and inner rectangles and
// filling with the even-odd rule. With bounds 100x40 and width 3, the inner rectangle is 94x34 at
// offset 3. Once the width reaches half the size, the inner size clamps to 0 and the whole
// rectangle fills.
void Border::Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  Rect r = bounds_.Move(origin);
  cairo_save(cr);
  ClipTo(cr, clip);
  Graphics::SetSource(cr, color_, opacity);
  cairo_rectangle(cr, r.x1, r.y1, r.W(), r.H());
  cairo_rectangle(cr, r.x1 + width_, r.y1 + width_, std::max(0, r.W() - 2 * width_), std::max(0, r.H() - 2 * width_));
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- Line

void Line::Fit() {
  // Bounds enclose both end points with a margin of half the width rounded up plus one. For
  // example, width 3 gives m = 3, so points (10,10) and (50,10) give bounds (7,7)-(53,13).
  int m = (width_ + 1) / 2 + 1;
  Rect r{std::min(p1_.x, p2_.x) - m, std::min(p1_.y, p2_.y) - m, std::max(p1_.x, p2_.x) + m,
         std::max(p1_.y, p2_.y) + m};
  View::SetBounds(r);
}

void Line::SetPoints(Point a, Point b) {
  // While the bounds are still empty, the same points are fitted anyway, so the first call always
  // sets bounds.
  if (a == p1_ && b == p2_ && !bounds_.IsEmpty()) return;
  p1_ = a;
  p2_ = b;
  Fit();
  Invalidate();
}

void Line::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

void Line::SetWidth(int w) {
  if (w == width_) return;
  // Width is at least 1. Fit runs again because the margin depends on the width.
  width_ = std::max(1, w);
  Fit();
  Invalidate();
}

void Line::Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  cairo_save(cr);
  ClipTo(cr, clip);
  Graphics::SetSource(cr, color_, opacity);
  cairo_set_line_width(cr, width_);
  // Odd widths sit on pixel centres so 1-pixel lines stay sharp.
  double h = (width_ % 2) ? 0.5 : 0.0;
  bool horz = p1_.y == p2_.y, vert = p1_.x == p2_.x;
  // Square caps extend horizontal and vertical lines by half the width past each end. Diagonal
  // lines use butt caps.
  cairo_set_line_cap(cr, (horz || vert) ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
  double x1 = origin.x + p1_.x, y1 = origin.y + p1_.y, x2 = origin.x + p2_.x, y2 = origin.y + p2_.y;
  // For odd widths, the line moves half a pixel across itself onto pixel centres, and its ends
  // move half a pixel inward against the caps. For x1 < x2, a width-1 line from x=10 to x=20 runs
  // 10.5 to 19.5, and with its caps it covers pixels 10 through 19.
  if (horz) {
    y1 += h;
    y2 += h;
    x1 += h;
    x2 -= h;
  } else if (vert) {
    x1 += h;
    x2 += h;
    y1 += h;
    y2 -= h;
  }
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- Text

void Text::Relayout() {
  // Only marks the cached lines stale. The rebuild waits for the next Layout call, so several
  // setters in a row lay the text out once.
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
  // Alignment only affects placement in Draw, not line breaking, so it repaints without relayout.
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

// Only a size change invalidates the layout, because width limits wrapping and height limits the
// ellipsis. Moving the view keeps the cached lines.
void Text::SetBounds(const Rect& r) {
  if (r.W() != bounds_.W() || r.H() != bounds_.H()) dirty_ = true;
  View::SetBounds(r);
}

// Font 0 is the view's font or FontN25. Width is what remains inside the left and right padding,
// never negative: bounds width 100 with padding 8 gives 84. AttrText's version adds its attribute
// fonts.
LayoutParams Text::Params() const {
  LayoutParams p;
  p.fonts.push_back(font_ ? font_ : Resources::FontN25());
  p.width = std::max(0, bounds_.W() - 2 * padding_);
  p.height = bounds_.H();
  p.wrap = wrap_;
  p.ellipsis = ellipsis_;
  return p;
}

// Rebuilds lines_ only when dirty_ is set. The returned reference stays valid until the next
// rebuild.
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

// Stacks the lines downward from a top chosen by the vertical alignment. Lines outside the clip's
// vertical span are not drawn but still advance y.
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
      // A line's paragraph alignment overrides the view's. x and the baseline are rounded to whole
      // pixels before the runs are drawn.
      uint32_t a = l.align ? l.align : align_;
      double x = r.x1 + padding_;
      double avail = r.W() - 2 * padding_;
      if (a & AlignHorzCenter) x += (avail - l.width) / 2;
      else if (a & AlignHorzRight) x += avail - l.width;
      x = std::round(x);
      double base = std::round(y + l.ascent);
      for (auto& run : l.runs) {
        // A run whose font index lies past the font list falls back to font 0. Runs follow each
        // other by their measured widths.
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
  return s + " color=" + Hex(color_);
}

// ---------------------------------------------------------------- AttrText

AttrText::AttrText() {
  wrap_ = true;
  align_ = AlignHorzLeft | AlignVertCenter;
}

// Only indices 0 to 9 are accepted; others are silently ignored. The list grows with null entries,
// which Params replaces with a fallback font.
void AttrText::SetAttrFont(int index, const Ref<Resources::Font>& f) {
  if (index < 0 || index > 9) return;
  if (size_t(index) >= fonts_.size()) fonts_.resize(index + 1);
  fonts_[index] = f;
  Relayout();
}

void AttrText::SetAttrColor(int index, Color c) {
  if (index < 0 || index > 9) return;
  // New colour slots start as the view's current colour_.
  if (size_t(index) >= colors_.size()) colors_.resize(index + 1, color_);
  colors_[index] = c;
  Invalidate();
}

Color AttrText::GetAttrColor(int index) const {
  // Unset indices fall back to colour_. So do negative ones, which become huge values when cast to
  // size_t.
  return size_t(index) < colors_.size() ? colors_[index] : color_;
}

// Slot 0 replaces the base font and later slots are appended. A null slot takes whatever
// p.fonts[0] holds at that point, so fonts_ {X, null} gives {X, X}, while {null, A} gives {base,
// A}.
LayoutParams AttrText::Params() const {
  LayoutParams p = Text::Params();
  for (size_t i = 0; i < fonts_.size(); i++) {
    auto f = fonts_[i] ? fonts_[i] : p.fonts[0];
    if (i == 0) p.fonts[0] = f;
    else p.fonts.push_back(f);
  }
  return p;
}

// ---------------------------------------------------------------- BitmapView

BitmapView::~BitmapView() = default;

// Moves the "Content" observer from the old bitmap to the new one so content changes repaint the
// view. Without a shared owner (Self is null), the bitmap is stored but not observed.
void BitmapView::SetBitmap(const Ref<Resources::Bitmap>& b) {
  if (b == bitmap_) return;
  auto self = Self(this);
  if (bitmap_ && self) Core::DetachObserver(Core::Slot(self, &BitmapView::OnContentChanged), bitmap_.get(), "Content");
  bitmap_ = b;
  if (bitmap_ && self) Core::AttachObserver(Core::Slot(self, &BitmapView::OnContentChanged), bitmap_.get(), "Content");
  Invalidate();
}

void BitmapView::OnContentChanged(Core::Object*) { Invalidate(); }

void BitmapView::SetFrameNumber(int f) {
  if (f == frame_) return;
  frame_ = f;
  Invalidate();
}

void BitmapView::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

std::string BitmapView::InspectDetails() const {
  std::string s = "bitmap=" + (bitmap_ ? (bitmap_->Name.empty() ? std::string("(unnamed)") : bitmap_->Name) : "null");
  if (auto* e = dynamic_cast<Resources::ExternBitmap*>(bitmap_.get())) s += ":" + Core::ToUtf8(e->OnGetName());
  return s + " frame=" + std::to_string(frame_) + " color=" + Hex(color_);
}

// ---------------------------------------------------------------- Image

void Image::SetAlignment(uint32_t a) {
  if (a == align_) return;
  align_ = a;
  Invalidate();
}

// Returns the frame's target rectangle relative to the bounds' top-left. The frame keeps its
// natural size, is stretched, or is scaled uniformly to fit (smaller factor) or fill (larger
// factor). It is then placed by the alignment flags, centred by default. The result is empty with
// no bitmap or an out-of-range frame, and Draw then skips.
Rect Image::DestArea() {
  if (!bitmap_ || frame_ < 0 || frame_ >= bitmap_->NoOfFrames()) return {};
  Point fs = bitmap_->FrameSize();
  int W = bounds_.W(), H = bounds_.H();
  double w = fs.x, h = fs.y;
  if (align_ & ImageStretch) {
    w = W;
    h = H;
  } else if (align_ & (ImageScaleToFit | ImageScaleToFill)) {
    // A 200x100 frame in 100x100 bounds gives sx 0.5 and sy 1. Fit uses 0.5, giving 100x50 at
    // (0,25,100,75). Fill uses 1, giving 200x100 at (-50,0,150,100), which the clip trims.
    double sx = double(W) / fs.x, sy = double(H) / fs.y;
    double s = (align_ & ImageScaleToFit) ? std::min(sx, sy) : std::max(sx, sy);
    w = std::round(fs.x * s);
    h = std::round(fs.y * s);
  }
  double x = (align_ & ImageHorzLeft) ? 0 : (align_ & ImageHorzRight) ? W - w : std::floor((W - w) / 2);
  double y = (align_ & ImageVertTop) ? 0 : (align_ & ImageVertBottom) ? H - h : std::floor((H - h) / 2);
  return {int(x), int(y), int(x + w), int(y + h)};
}

void Image::Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  Rect d = DestArea();
  if (d.IsEmpty()) return;
  d = d.Move(bounds_.Move(origin).Origin());
  cairo_save(cr);
  ClipTo(cr, clip);
  bitmap_->DrawFrame(cr, frame_, d.x1, d.y1, d.W(), d.H(), color_, opacity);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- Frame

void Frame::Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  if (!bitmap_) return;
  cairo_save(cr);
  ClipTo(cr, clip);
  bitmap_->DrawNineSlice(cr, frame_, bounds_.Move(origin), color_, opacity);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- WarpImage

void WarpImage::SetSourceAnchor(double x, double y) {
  ax_ = x;
  ay_ = y;
  anchorSet_ = true;
  Fit();
}

void WarpImage::RotateAndScale(double x, double y, double angle, double sx, double sy) {
  dx_ = x;
  dy_ = y;
  angle_ = angle;
  sx_ = sx;
  sy_ = sy;
  Fit();
}

// Bounds are the axis-aligned box around the four frame corners after Draw's transform, widened by
// one pixel each side. A 20x10 frame with centre anchor, angle 0 and scale 2 placed at (50,50)
// spans 30..70 by 40..60, giving (29,39)-(71,61).
void WarpImage::Fit() {
  if (!bitmap_ || bitmap_->IsEmpty()) return;
  Point fs = bitmap_->FrameSize();
  // Without SetSourceAnchor, the anchor is the frame centre.
  double ax = anchorSet_ ? ax_ : fs.x / 2.0, ay = anchorSet_ ? ay_ : fs.y / 2.0;
  // The angle is negated so positive degrees turn counter-clockwise on the y-down surface.
  double r = -angle_ * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
  double xs[4] = {0, double(fs.x), double(fs.x), 0}, ys[4] = {0, 0, double(fs.y), double(fs.y)};
  double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
  for (int i = 0; i < 4; i++) {
    double px = (xs[i] - ax) * sx_, py = (ys[i] - ay) * sy_;
    double qx = dx_ + px * cs - py * sn, qy = dy_ + px * sn + py * cs;
    x1 = std::min(x1, qx);
    y1 = std::min(y1, qy);
    x2 = std::max(x2, qx);
    y2 = std::max(y2, qy);
  }
  Rect b{int(std::floor(x1)) - 1, int(std::floor(y1)) - 1, int(std::ceil(x2)) + 1, int(std::ceil(y2)) + 1};
  // Equal bounds still need a repaint, since the image may have turned within them.
  if (b == bounds_) Invalidate();
  else View::SetBounds(b);
}

// Cairo applies these steps to the frame in reverse order. The anchor moves to 0,0, then the frame
// is scaled, rotated, and moved to (dx_, dy_) past the owner origin. The frame is drawn at its
// natural size, so all scaling comes from the transform.
void WarpImage::Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  if (!bitmap_ || frame_ < 0 || frame_ >= bitmap_->NoOfFrames()) return;
  Point fs = bitmap_->FrameSize();
  double ax = anchorSet_ ? ax_ : fs.x / 2.0, ay = anchorSet_ ? ay_ : fs.y / 2.0;
  cairo_save(cr);
  ClipTo(cr, clip);
  cairo_translate(cr, origin.x + dx_, origin.y + dy_);
  cairo_rotate(cr, -angle_ * M_PI / 180.0);
  cairo_scale(cr, sx_, sy_);
  cairo_translate(cr, -ax, -ay);
  bitmap_->DrawFrame(cr, frame_, 0, 0, fs.x, fs.y, color_, opacity);
  cairo_restore(cr);
}

std::string WarpImage::InspectDetails() const {
  char b[64];
  snprintf(b, sizeof b, " angle=%.1f", angle_);
  return BitmapView::InspectDetails() + b;
}

// ---------------------------------------------------------------- StrokePath

StrokePath::~StrokePath() = default;

// Moves the "Path" observer from the old path to the new one so path edits repaint the view. It
// attaches only when the view has a shared owner.
void StrokePath::SetPath(const Ref<Graphics::Path>& p) {
  if (p == path_) return;
  auto self = Self(this);
  if (path_ && self) Core::DetachObserver(Core::Slot(self, &StrokePath::OnPathChanged), path_.get(), "Path");
  path_ = p;
  if (path_ && self) Core::AttachObserver(Core::Slot(self, &StrokePath::OnPathChanged), path_.get(), "Path");
  Invalidate();
}

void StrokePath::OnPathChanged(Core::Object*) { Invalidate(); }

void StrokePath::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

void StrokePath::SetWidth(double w) {
  if (w == width_) return;
  width_ = w;
  Invalidate();
}

// Cap and join setters repaint even when the value is unchanged.
void StrokePath::SetCaps(CapStyle s, CapStyle e) {
  start_ = s;
  end_ = e;
  Invalidate();
}

void StrokePath::SetJoin(JoinStyle j) {
  join_ = j;
  Invalidate();
}

void StrokePath::SetOffset(Point p) {
  if (p == offset_) return;
  offset_ = p;
  Invalidate();
}

void StrokePath::Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {
  if (!path_) return;
  cairo_save(cr);
  ClipTo(cr, clip);
  Graphics::SetSource(cr, color_, opacity);
  cairo_set_line_width(cr, width_);
  // cairo has one cap style per stroke: round when either end asks for it.
  CapStyle cap = (start_ == CapStyle::Round || end_ == CapStyle::Round) ? CapStyle::Round
                 : (start_ == CapStyle::Square || end_ == CapStyle::Square) ? CapStyle::Square
                                                                            : CapStyle::Flat;
  cairo_set_line_cap(cr, cap == CapStyle::Round    ? CAIRO_LINE_CAP_ROUND
                         : cap == CapStyle::Square ? CAIRO_LINE_CAP_SQUARE
                                                   : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, join_ == JoinStyle::Round   ? CAIRO_LINE_JOIN_ROUND
                          : join_ == JoinStyle::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                      : CAIRO_LINE_JOIN_MITER);
  // Nodes are relative to the view's top-left plus offset_. Each sub-path with at least two nodes
  // is stroked on its own, so separate sub-paths are never joined. The first cairo_line_to after
  // cairo_new_path acts as a move_to.
  double ox = origin.x + bounds_.x1 + offset_.x, oy = origin.y + bounds_.y1 + offset_.y;
  for (int s = 0; s < path_->NoOfSubPaths(); s++) {
    int n = path_->NoOfNodes(s);
    if (n < 2) continue;
    cairo_new_path(cr);
    for (int i = 0; i < n; i++) {
      auto p = path_->Node(s, i);
      cairo_line_to(cr, ox + p.x, oy + p.y);
    }
    if (path_->IsClosed(s)) cairo_close_path(cr);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace Views
