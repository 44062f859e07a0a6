/*
 * Finds text views whose drawn ink is clipped. Walk goes depth first from a view, skipping
 * invisible subtrees. Check compares each shown text's ink box first with its own bounds and then,
 * in absolute coordinates, with each owner up to the nearest SlideTarget. Each failing text adds
 * one line built from Describe, naming the text, view and nearest named owner, plus the kind of
 * cut.
 */
#include "kit/testing/fit.hpp"

#include <cmath>
#include <sstream>

#include "kit/core/list.hpp"
#include "kit/views/text.hpp"

namespace Core {

namespace {

// Antialiased edges may spill into the next pixel; less than one is no cut.
constexpr double kSpill = 1.0;

// Names only the nearest owner that has a name, to locate the view without printing the whole
// chain.
std::string Describe(View& v, Views::Text& t) {
  std::ostringstream os;
  os << "\"" << ToUtf8(t.GetString()) << "\" in " << v.ClassName();
  if (!v.Name.empty()) os << " '" << v.Name << "'";
  Rect a = v.AbsoluteBounds();
  os << " at (" << a.x1 << "," << a.y1 << ")-(" << a.x2 << "," << a.y2 << ")";
  for (Group* g = v.Owner(); g; g = g->Owner())
    if (!g->Name.empty()) {
      os << " under '" << g->Name << "'";
      break;
    }
  return os.str();
}

// Lists only the sides the ink passes; for example, ink ending at 103 with a box ending at 100
// gives " needs 3 px right".
std::string Needs(const Rect& b, const Rect& ink) {
  std::ostringstream os;
  os << " needs";
  if (ink.x1 < b.x1) os << " " << b.x1 - ink.x1 << " px left";
  if (ink.x2 > b.x2) os << " " << ink.x2 - b.x2 << " px right";
  if (ink.y1 < b.y1) os << " " << b.y1 - ink.y1 << " px above";
  if (ink.y2 > b.y2) os << " " << ink.y2 - b.y2 << " px below";
  return os.str();
}

void Check(View& v, std::vector<std::string>& out) {
  auto* t = dynamic_cast<Views::Text*>(&v);
  // Ellipsised, hidden and fully transparent texts are never reported.
  if (!t || t->GetEllipsis() || !v.IsShown() || v.Opacity() == 0) return;
  double x1, y1, x2, y2;
  if (!t->InkBounds(x1, y1, x2, y2)) return;
  Rect b = v.Bounds();
  // Ink and Bounds are compared in the owner's coordinates, with up to kSpill of slack: an x2 of
  // 100.8 against a box ending at 100 passes, 101.2 is reported.
  if (x1 < b.x1 - kSpill || y1 < b.y1 - kSpill || x2 > b.x2 + kSpill || y2 > b.y2 + kSpill) {
    // Rounded outward so Needs reports whole pixels.
    Rect ink{int(std::floor(x1)), int(std::floor(y1)), int(std::ceil(x2)), int(std::ceil(y2))};
    out.push_back(Describe(v, *t) + Needs(b, ink));
    return;
  }
  // Owners clip too: half a text outside its group is cut (a row half
  // scrolled out of a list is not).
  Point off = v.AbsoluteBounds().Origin() - b.Origin();
  // Moves the ink into absolute coordinates to compare it with the owners' absolute bounds.
  x1 += off.x, x2 += off.x, y1 += off.y, y2 += off.y;
  for (Group* g = v.Owner(); g; g = g->Owner()) {
    // Owners at and above a SlideTarget are not checked.
    if (dynamic_cast<SlideTarget*>(g)) break;
    Rect a = g->AbsoluteBounds();
    bool inside = x1 >= a.x1 - kSpill && y1 >= a.y1 - kSpill && x2 <= a.x2 + kSpill && y2 <= a.y2 + kSpill;
    // Ink entirely beyond an owner's box is treated as scrolled away, not cut; only a partial
    // overlap is reported.
    bool outside = x2 <= a.x1 || x1 >= a.x2 || y2 <= a.y1 || y1 >= a.y2;
    if (!inside && !outside) {
      out.push_back(Describe(v, *t) + " reaches out of its owner " + g->ClassName() +
                    (g->Name.empty() ? "" : " '" + g->Name + "'"));
      return;
    }
  }
}

void Walk(const Ref<View>& v, std::vector<std::string>& out) {
  // An invisible view hides its whole subtree, so its children are not visited.
  if (!v || !v->Visible()) return;
  Check(*v, out);
  if (auto g = std::dynamic_pointer_cast<Group>(v))
    for (auto& c : g->Children()) Walk(c, out);
}

}  // namespace

std::vector<std::string> CutTexts(const Ref<View>& from) {
  std::vector<std::string> out;
  Walk(from, out);
  return out;
}

}  // namespace Core
