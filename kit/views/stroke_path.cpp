/*
 * Strokes a Graphics::Path in the view's colour, width, caps and join. Setters redraw the view,
 * and SetPath also moves the Path observer from the old path to the new one, so edits to the path
 * redraw it as well. Draw walks each sub-path as straight segments, measured from the view's
 * top-left plus the offset, and strokes each one on its own.
 */
#include "kit/views/stroke_path.hpp"

namespace Views {

StrokePath::~StrokePath() = default;

void StrokePath::SetPath(const Ref<Graphics::Path>& p) {
  if (p == path_) return;
  if (auto self = Core::RefOf(this))
    Core::MoveObserver(Core::Slot(self, &StrokePath::OnPathChanged), path_.get(), p.get(), "Path");
  path_ = p;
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

// SetCaps and SetJoin have no equality check, so each call redraws.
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
  // For example, a Square start with a Flat end strokes both ends square.
  cairo_set_line_cap(cr, cap == CapStyle::Round    ? CAIRO_LINE_CAP_ROUND
                         : cap == CapStyle::Square ? CAIRO_LINE_CAP_SQUARE
                                                   : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, join_ == JoinStyle::Round   ? CAIRO_LINE_JOIN_ROUND
                          : join_ == JoinStyle::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                      : CAIRO_LINE_JOIN_MITER);
  // Nodes are measured from the top-left plus offset: with bounds at (10,20), offset (2,3) and
  // origin (0,0), node (5,5) lands at (17,28).
  double ox = origin.x + bounds_.x1 + offset_.x, oy = origin.y + bounds_.y1 + offset_.y;
  for (int s = 0; s < path_->NoOfSubPaths(); s++) {
    int n = path_->NoOfNodes(s);
    // Sub-paths with fewer than two nodes draw nothing. cairo_new_path drops the previous path,
    // and the first cairo_line_to, having no current point, acts as a move.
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
