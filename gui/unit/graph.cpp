#include "gui/unit/graph.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Unit {

namespace {

// The stroked curve. Only the part of the path that can reach the area being
// drawn is stroked (a scrolled capture holds thousands of samples outside
// the view), and thin lines take cairo's fast antialiasing: a new capture of
// four full curves is drawn well within a frame.
class GraphLine : public Views::StrokePath {
 public:
  void Draw(cairo_t* cr, const Core::Rect& clip, Core::Point origin, int opacity) override {
    auto path = GetPath();
    if (!path || path->NoOfNodes(0) < 2) return;
    const int n = path->NoOfNodes(0);
    const double ox = origin.x + bounds_.x1 + GetOffset().x, oy = origin.y + bounds_.y1 + GetOffset().y;
    // Samples run left to right or right to left in x for the horizontal
    // orientations: the nodes from the last one left of the area to the
    // first one right of it (with the line's width as margin).
    int first = 0, last = n - 1;
    const double lo = clip.x1 - ox - GetWidth(), hi = clip.x2 - ox + GetWidth();
    const bool rising = path->Node(0, n - 1).x > path->Node(0, 0).x;
    const bool falling = path->Node(0, n - 1).x < path->Node(0, 0).x;
    if (rising || falling) {
      auto outside = [&](int i) {
        double x = path->Node(0, i).x;
        return rising ? x < lo : x > hi;
      };
      while (first + 1 < n && outside(first + 1)) first++;
      auto beyond = [&](int i) {
        double x = path->Node(0, i).x;
        return rising ? x > hi : x < lo;
      };
      while (last - 1 > first && beyond(last - 1)) last--;
    }
    cairo_save(cr);
    Views::ClipTo(cr, clip);
    Graphics::SetSource(cr, GetColor(), opacity);
    cairo_set_line_width(cr, GetWidth());
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    if (GetWidth() <= 2) cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    cairo_new_path(cr);
    for (int i = first; i <= last; i++) {
      auto p = path->Node(0, i);
      cairo_line_to(cr, ox + p.x, oy + p.y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
  }
};

}  // namespace

void Graph::Init() {
  DrawnPath = Core::New<Graphics::Path>();
  Line = Core::Put<GraphLine>(*this, {0, 0, 150, 150}, "Line");
  Line->SetPath(DrawnPath);
  Line->SetCaps(Views::CapStyle::Round, Views::CapStyle::Round);
  Line->SetWidth(lineWidth_);
  Line->SetColor(lineColor_);
  SetBounds({0, 0, 150, 150});
}

void Graph::UpdateLayout(Core::Point size) {
  Line->SetBounds({0, 0, size.x, size.y});
  Changed();
}

void Graph::Changed() {
  rebuild_ = true;
  InvalidateViewState();
}

Graphics::PointF Graph::PointOf(int32_t k) const {
  const double v = values_[size_t(k)], w = Line->Bounds().W(), h = Line->Bounds().H();
  switch (orientation_) {
    case 1:
      return {w - 0.5 - v * scaleY_, h - 0.5 - k * double(scaleX_)};
    case 2:
      return {w - 0.5 - k * double(scaleX_), 0.5 + v * scaleY_};
    case 3:
      return {0.5 + v * scaleY_, 0.5 + k * double(scaleX_)};
    default:
      return {0.5 + k * double(scaleX_), h - 0.5 - v * scaleY_};
  }
}

void Graph::UpdateViewState(uint32_t) {
  if (!rebuild_) return;
  rebuild_ = false;
  DrawnPath->InitSubPath(0);
  const int32_t n = GetNoOfValues();
  for (int32_t k = 0; k < n; k++) {
    Graphics::PointF p = PointOf(k);
    if (k == 0)
      DrawnPath->Begin(0, p.x, p.y);
    else
      DrawnPath->AddLine(0, p.x, p.y);
  }
  Line->Invalidate();
}

void Graph::AddValue(float value) {
  if (maxNoOfValues_ < 1) return;
  // Full: the oldest goes and every other one moves a sample to the left.
  if (GetNoOfValues() >= maxNoOfValues_) values_.erase(values_.begin());
  values_.push_back(value);
  Changed();
}

void Graph::Clear() {
  values_.clear();
  Changed();
}

void Graph::OnSetMaxNoOfValues(int32_t n) {
  n = std::max(n, 0);
  if (n == maxNoOfValues_) return;
  maxNoOfValues_ = n;
  // The oldest samples that fit stay.
  if (GetNoOfValues() > n) values_.resize(size_t(n));
  values_.shrink_to_fit();
  values_.reserve(size_t(n));
  Changed();
}

void Graph::OnSetScaleX(float s) {
  if (s == scaleX_) return;
  scaleX_ = s;
  Changed();
}

void Graph::OnSetScaleY(float s) {
  if (s == scaleY_) return;
  scaleY_ = s;
  Changed();
}

void Graph::OnSetOrientation(int32_t o) {
  if (o == orientation_) return;
  orientation_ = o;
  Changed();
}

void Graph::OnSetLineWidth(int32_t w) {
  w = std::max(w, 1);
  if (w == lineWidth_) return;
  lineWidth_ = w;
  Line->SetWidth(w);
}

void Graph::OnSetLineColor(Graphics::Color c) {
  if (c == lineColor_) return;
  lineColor_ = c;
  Line->SetColor(c);
}

void Graph::OnSetScrollOffset(Core::Point p) {
  if (p == scrollOffset_) return;
  scrollOffset_ = p;
  scrollOffsetOutlet_.Set(p);
  scrollOffsetOutlet2_.Set(p);
  Line->SetOffset(p);
}

void Graph::OnSetSlideHandler(const Core::Ref<Core::SlideTouchHandler>& h) {
  if (h == slideHandler_) return;
  auto self = SelfAs<Graph>();
  const Core::Slot slide(self, &Graph::onSlideSlot);
  if (h && !h->OnSlide.IsNull() && h->OnSlide != slide) {
    std::printf("Unit::Graph.OnSetSlideHandler : The Slide Touch Handler is already connected with a view to scroll "
                "its content.\n");
    return;
  }
  if (slideHandler_) {
    slideHandler_->OnStart = {};
    slideHandler_->OnSlide = {};
  }
  slideHandler_ = h;
  if (h) {
    h->OnStart = Core::Slot(self, &Graph::onStartSlideSlot);
    h->OnSlide = slide;
  }
}

void Graph::onStartSlideSlot(Core::Object*) {
  if (!slideHandler_) return;
  FlushViewState();  // the path as drawn now
  Graphics::RectF r{};
  if (DrawnPath->NoOfNodes(0) > 0) r = DrawnPath->Bounds(0);
  r.x1 += scrollOffset_.x, r.x2 += scrollOffset_.x;
  r.y1 += scrollOffset_.y, r.y2 += scrollOffset_.y;
  double loX = 0, loY = 0;
  if (r.x2 - r.x1 <= 0)
    r.x2 = 0;
  else
    loX = std::min(r.x1, 0.0);
  if (r.y2 - r.y1 <= 0)
    r.y2 = 0;
  else
    loY = std::min(r.y1, 0.0);
  const double dX = Line->Bounds().W() - (r.x2 - loX), dY = Line->Bounds().H() - (r.y2 - loY);
  // Whole pixels that keep both ends of the curve inside the view.
  auto lo = [](double v) { return int32_t(std::floor(v)); };
  auto hi = [](double v) { return int32_t(std::ceil(v)); };
  const Core::Point o = scrollOffset_;
  slideHandler_->Offset = o;
  slideHandler_->MinOffset = {lo(o.x + std::min(dX, 0.0) - loX), lo(o.y + std::min(dY, 0.0) - loY)};
  slideHandler_->MaxOffset = {hi(o.x - loX), hi(o.y - loY)};
}

void Graph::onSlideSlot(Core::Object*) {
  if (slideHandler_) OnSetScrollOffset(slideHandler_->Offset);
}

}  // namespace Unit
