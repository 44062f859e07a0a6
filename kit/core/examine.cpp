/*
 * Searches, describes and renders view trees for tests and diagnostics. Walk visits a view and
 * then its children, depth first, so results list parents before children and earlier siblings
 * before later ones. The Find functions apply predicates over that order. DumpTree writes one
 * indented line per view with its geometry, state and text. SaveViewPng and SaveRootPng flush
 * pending view state and then draw into a new cairo surface saved as PNG.
 */
#include "kit/core/examine.hpp"

#include <cstdio>
#include <sstream>

#include "kit/views/text_layout.hpp"

namespace Core {

namespace {

// A null view adds nothing. Only views that are Groups are descended into.
void Walk(const Ref<View>& v, const std::function<bool(View&)>& match, std::vector<Ref<View>>& out) {
  if (!v) return;
  if (match(*v)) out.push_back(v);
  if (auto g = std::dynamic_pointer_cast<Group>(v))
    for (auto& c : g->Children()) Walk(c, match, out);
}

// A class matches by its full name or by the part after the last "::", so "Vlist" matches
// "Unit::Vlist".
bool ClassMatches(const View& v, const std::string& cls) {
  std::string n = v.ClassName();
  if (n == cls) return true;
  size_t p = n.rfind("::");
  return p != std::string::npos && n.substr(p + 2) == cls;
}

// Two spaces of indent per level, then class, quoted name, corners, flags and text, for example "
// Text 'Title' (85,15)-(700,65)". Opacity is printed only when it is not 255.
void Dump(const Ref<View>& v, int depth, std::ostringstream& os) {
  os << std::string(depth * 2, ' ') << v->ClassName();
  if (!v->Name.empty()) os << " '" << v->Name << "'";
  Rect b = v->Bounds();
  os << " (" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
  if (!v->Visible()) os << " hidden";
  if (!v->Enabled()) os << " disabled";
  if (v->Opacity() != 255) os << " opacity=" << v->Opacity();
  if (auto g = std::dynamic_pointer_cast<Group>(v); g && g->Selected()) os << " selected";
  String t = v->InspectText();
  if (!t.empty()) {
    std::string s = ToUtf8(t);
    std::string esc;
    // Only newlines and double quotes are escaped, which keeps each view on a single line.
    for (char c : s) {
      if (c == '\n') esc += "\\n";
      else if (c == '"') esc += "\\\"";
      else esc += c;
    }
    os << " \"" << esc << "\"";
  }
  std::string d = v->InspectDetails();
  if (!d.empty()) os << " " << d;
  os << "\n";
  if (auto g = std::dynamic_pointer_cast<Group>(v))
    for (auto& c : g->Children()) Dump(c, depth + 1, os);
}

}  // namespace

std::vector<Ref<View>> FindViews(const Ref<View>& from, const std::function<bool(View&)>& match) {
  std::vector<Ref<View>> out;
  Walk(from, match, out);
  return out;
}

std::vector<Ref<View>> FindByClass(const Ref<View>& from, const std::string& cls) {
  return FindViews(from, [&](View& v) { return ClassMatches(v, cls); });
}

Ref<View> FindByName(const Ref<View>& from, const std::string& name) {
  auto all = FindViews(from, [&](View& v) { return v.Name == name; });
  return all.empty() ? nullptr : all.front();
}

std::vector<Ref<View>> FindByText(const Ref<View>& from, const std::string& text, bool shownOnly) {
  String want = S(text);
  return FindViews(from, [&](View& v) {
    String t = v.InspectText();
    // A view matches on either its raw text or its display form. An empty search text matches only
    // views with no text.
    if (t.empty() && !want.empty()) return false;
    if (t != want && Views::DisplayText(t) != want) return false;
    return !shownOnly || v.IsShown();
  });
}

Ref<View> FindFirstByText(const Ref<View>& from, const std::string& text, bool shownOnly) {
  auto all = FindByText(from, text, shownOnly);
  return all.empty() ? nullptr : all.back();  // the top-most one
}

std::string TextOf(const View& v) { return ToUtf8(Views::DisplayText(v.InspectText())); }
int FrameOf(const View& v) { return v.InspectFrame(); }
uint32_t ColorOf(const View& v) {
  uint32_t c = 0;
  v.InspectColor(c);
  return c;
}

std::vector<std::string> ShownTexts(const Ref<View>& from) {
  std::vector<std::string> out;
  for (auto& v : FindViews(from, [](View& v) { return !v.InspectText().empty() && v.IsShown(); }))
    out.push_back(TextOf(*v));
  return out;
}

std::string DumpTree(const Ref<View>& from) {
  std::ostringstream os;
  if (from) Dump(from, 0, os);
  return os.str();
}

bool SaveViewPng(const Ref<View>& view, const std::string& path, uint32_t bg) {
  if (!view || view->Bounds().IsEmpty()) return false;
  Rect b = view->Bounds();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, b.W(), b.H());
  cairo_t* cr = cairo_create(s);
  // bg holds red in its low byte, then green and blue, with alpha in the top byte; for example
  // 0xFF0000FF is opaque red.
  cairo_set_source_rgba(cr, (bg & 0xFF) / 255.0, ((bg >> 8) & 0xFF) / 255.0, ((bg >> 16) & 0xFF) / 255.0,
                        (bg >> 24) / 255.0);
  cairo_paint(cr);
  if (auto g = std::dynamic_pointer_cast<Group>(view)) g->FlushViewState();
  // The view is drawn with its top-left corner shifted to (0, 0) of a surface the size of its
  // bounds, at its own opacity.
  view->Draw(cr, {0, 0, b.W(), b.H()}, {-b.x1, -b.y1}, view->Opacity());
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

bool SaveRootPng(const Ref<Root>& root, const std::string& path) {
  if (!root) return false;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, root->Bounds().W(), root->Bounds().H());
  cairo_t* cr = cairo_create(s);
  // Pending view states are flushed before painting, so the image matches what the next frame
  // would show.
  root->FlushViewStates();
  root->Paint(cr, {0, 0, root->Bounds().W(), root->Bounds().H()});
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace Core
