/*
 * Stores sub-paths as lists of points already run through the current affine matrix, so changing
 * the matrix later leaves existing nodes alone. Begin, AddLine and AddArc append through it.
 * Translate, Scale and Rotate compose onto it so that each new one acts on the coordinates before
 * the earlier ones, and PushMatrix and PopMatrix save and restore it. Sub-paths come into being on
 * demand by index, while the readers answer zero or empty for indices out of range.
 */
#include "kit/graphics/path.hpp"

#include <algorithm>
#include <cmath>

namespace Graphics {

Path::Sub& Path::At(int sub) {
  if (sub < 0) sub = 0;
  // A negative index means 0; a larger one grows the list with empty, open sub-paths.
  if (size_t(sub) >= subs_.size()) subs_.resize(sub + 1);
  return subs_[sub];
}

void Path::InitSubPath(int sub) {
  auto& s = At(sub);
  s.nodes.clear();
  s.closed = false;
}

void Path::Clear() { subs_.clear(); }

int Path::NoOfNodes(int sub) const {
  return sub >= 0 && size_t(sub) < subs_.size() ? int(subs_[sub].nodes.size()) : 0;
}

PointF Path::Node(int sub, int i) const {
  if (i < 0 || i >= NoOfNodes(sub)) return {};
  return subs_[sub].nodes[i];
}

bool Path::IsClosed(int sub) const { return sub >= 0 && size_t(sub) < subs_.size() && subs_[sub].closed; }

PointF Path::Apply(double x, double y) const { return {m_.a * x + m_.c * y + m_.tx, m_.b * x + m_.d * y + m_.ty}; }

void Path::Begin(int sub, double x, double y) {
  auto& s = At(sub);
  s.nodes.clear();
  s.closed = false;
  s.nodes.push_back(Apply(x, y));
}

void Path::AddLine(int sub, double x, double y) { At(sub).nodes.push_back(Apply(x, y)); }

void Path::AddArc(int sub, double cx, double cy, double rx, double ry, double a1, double a2, int edges) {
  auto& s = At(sub);
  // Automatic count: a full circle of radius 50 gives 360 / 360 × 50 × 0.8 = 40 edges, clamped to
  // 8..256.
  if (edges <= 0) edges = std::clamp(int(std::fabs(a2 - a1) / 360.0 * std::max(rx, ry) * 0.8), 8, 256);
  for (int i = 0; i <= edges; i++) {
    double a = (a1 + (a2 - a1) * i / edges) * M_PI / 180.0;
    // Counter-clockwise on screen: y grows downwards.
    s.nodes.push_back(Apply(cx + rx * std::cos(a), cy - ry * std::sin(a)));
  }
}

void Path::Close(int sub) { At(sub).closed = true; }

void Path::InitMatrix() { m_ = Matrix{}; }

void Path::Translate(double dx, double dy) {
  m_.tx += m_.a * dx + m_.c * dy;
  m_.ty += m_.b * dx + m_.d * dy;
}

void Path::Scale(double sx, double sy) {
  m_.a *= sx;
  m_.b *= sx;
  m_.c *= sy;
  m_.d *= sy;
}

void Path::Rotate(double angle) {
  // The angle is negated so that, with y growing downwards, positive angles turn counter-clockwise
  // on screen like AddArc: 90 maps (1, 0) to (0, -1).
  double r = -angle * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
  Matrix o = m_;
  m_.a = o.a * cs + o.c * sn;
  m_.b = o.b * cs + o.d * sn;
  m_.c = -o.a * sn + o.c * cs;
  m_.d = -o.b * sn + o.d * cs;
}

void Path::PushMatrix() { stack_.push_back(m_); }

void Path::PopMatrix() {
  // An empty stack leaves the matrix unchanged.
  if (stack_.empty()) return;
  m_ = stack_.back();
  stack_.pop_back();
}

RectF Path::Bounds(int sub) const {
  // With no nodes, or an unknown index, the result is the zero rectangle.
  bool any = false;
  RectF r;
  for (size_t i = 0; i < subs_.size(); i++) {
    if (sub >= 0 && int(i) != sub) continue;
    for (auto& n : subs_[i].nodes) {
      if (!any) {
        r = {n.x, n.y, n.x, n.y};
        any = true;
      }
      r.x1 = std::min(r.x1, n.x);
      r.y1 = std::min(r.y1, n.y);
      r.x2 = std::max(r.x2, n.x);
      r.y2 = std::max(r.y2, n.y);
    }
  }
  return r;
}

void Path::Changed() { Core::NotifyObservers(this, "Path"); }

}  // namespace Graphics
