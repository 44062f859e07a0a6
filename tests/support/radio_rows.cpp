/*
 * Reports shown radio buttons whose label sits too close to the next button's circle on the same
 * row. Each button's face image is drawn offscreen to find its painted part in screen coordinates,
 * and the first laid-out line of its label is measured with its font; buttons with no painted face
 * are dropped first. Each labelled button is then compared with the nearest circle that starts at
 * or right of its own circle's right edge, overlaps it vertically and lies on the same layer.
 */
#include "tests/support/radio_rows.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "kit/core/examine.hpp"
#include "kit/views/image.hpp"
#include "kit/widgets/radio_button.hpp"

namespace test {

namespace {

struct Placed {
  const Core::View* layer = nullptr;  // the pop-up or screen it is on
  Core::Rect circle;                  // painted part of the face
  int labelX1 = 0, labelX2 = 0;       // first and last visible character of the label
  std::string label;                  // empty: none shown
};

// The view on the root that holds v.
const Core::View* LayerOf(const Core::View& v) {
  const Core::View* l = &v;
  while (l->Owner() && l->Owner()->Owner()) l = l->Owner();
  return l;
}

// The painted columns and rows of the face, on the screen; empty without a face image.
Core::Rect PaintedFace(WidgetSet::RadioButton& b) {
  for (auto& v : Core::FindByClass(Core::RefOf(&b), "Image")) {
    auto img = std::static_pointer_cast<Views::Image>(v);
    auto bmp = img->GetBitmap();
    Core::Rect d = img->DestArea();
    // The button's icon view is skipped, so only the face image is measured.
    if (!img->Visible() || !bmp || v == b.IconView() || d.IsEmpty()) continue;
    Core::Point size = bmp->FrameSize();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
    cairo_t* cr = cairo_create(s);
    // The frame is drawn at its natural size, so the alpha scan below works in bitmap pixels
    // before scaling to the destination area.
    bmp->DrawFrame(cr, img->GetFrameNumber(), 0, 0, size.x, size.y, Graphics::White, 255);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int x1 = size.x, x2 = -1, y1 = size.y, y2 = -1;
    for (int y = 0; y < size.y; y++)
      for (int x = 0; x < size.x; x++) {
        // In ARGB32 the alpha is the top byte of each native 32-bit pixel; alpha below 64 of 255
        // counts as unpainted.
        if ((reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24) < 64) continue;
        x1 = std::min(x1, x);
        x2 = std::max(x2, x);
        y1 = std::min(y1, y);
        y2 = std::max(y2, y);
      }
    cairo_surface_destroy(s);
    // A frame with no painted pixel leaves x2 at -1, and the next image is tried.
    if (x2 < 0) continue;
    Core::Rect at = d.Move(img->AbsoluteBounds().Origin());
    double sx = double(d.W()) / size.x, sy = double(d.H()) / size.y;
    // Floor and ceil keep the scaled box from shrinking: a 40 px frame in a 20 px area gives sx
    // 0.5, so painted columns 3..36 become 1 and ceil(37 * 0.5) = 19 past the area's left edge.
    return {at.x1 + int(std::floor(x1 * sx)), at.y1 + int(std::floor(y1 * sy)), at.x1 + int(std::ceil((x2 + 1) * sx)),
            at.y1 + int(std::ceil((y2 + 1) * sy))};
  }
  return {};
}

// Where the first line of the label shows its first and last visible character.
void PlaceLabel(Views::Text& text, Placed& p) {
  if (!text.Visible()) return;
  auto& lines = text.Layout();
  if (lines.empty()) return;
  Core::String line = lines.front().Text();
  size_t first = line.find_first_not_of(u' '), last = line.find_last_not_of(u' ');
  if (first == Core::String::npos) return;
  auto font = text.GetFont() ? text.GetFont() : Resources::FontN25();
  Core::Rect r = text.AbsoluteBounds();
  int pad = text.GetPadding(), avail = r.W() - 2 * pad;
  double width = lines.front().width;
  uint32_t a = text.GetAlignment();
  double x = r.x1 + pad + font->TextWidth(line.substr(0, first)) +
             ((a & Views::AlignHorzCenter) ? (avail - width) / 2 : (a & Views::AlignHorzRight) ? avail - width : 0);
  p.labelX1 = int(std::round(x));
  p.labelX2 = int(std::round(x + font->TextWidth(line.substr(first, last + 1 - first))));
  p.label = Core::ToUtf8(line.substr(first, last + 1 - first));
}

}  // namespace

std::vector<std::string> MisplacedRadioLabels(const Core::Ref<Core::View>& from) {
  std::vector<Placed> all;
  for (auto& v : Core::FindViews(from, [](Core::View& v) {
         return dynamic_cast<WidgetSet::RadioButton*>(&v) && v.IsShown();
       })) {
    auto& b = static_cast<WidgetSet::RadioButton&>(*v);
    Placed p;
    p.layer = LayerOf(b);
    p.circle = PaintedFace(b);
    if (p.circle.IsEmpty()) continue;
    if (auto text = b.LabelView()) PlaceLabel(*text, p);
    all.push_back(p);
  }
  std::vector<std::string> out;
  for (auto& p : all) {
    if (p.label.empty()) continue;
    // Stays INT_MAX when no circle on the layer lies to the right with vertical overlap, and the
    // button is not judged.
    int next = INT_MAX;
    for (auto& q : all)
      if (&q != &p && q.layer == p.layer && q.circle.x1 >= p.circle.x2 && q.circle.y1 < p.circle.y2 &&
          p.circle.y1 < q.circle.y2)
        next = std::min(next, q.circle.x1);
    if (next == INT_MAX) continue;
    int own = p.labelX1 - p.circle.x2, gap = next - p.labelX2;
    // With own 20 and gap 5, 5 < 40 reports the label; equal or larger gaps pass.
    if (gap < 2 * own)
      out.push_back("'" + p.label + "': " + std::to_string(own) + " px after its circle, " + std::to_string(gap) +
                    " px before the next");
  }
  return out;
}

}  // namespace test
