/*
 * Draws a line chart of integer values held in a shared linked list of records. It uses two
 * bitmaps registered on the first Init: a soft-edged stroke image, stretched along each segment
 * wider than one pixel, and a strip of dot markers. Draw paints the children (the background
 * rectangle) first and clips to the chart bounds. It then draws grid lines, segments and dots
 * inside the area left after the border. Most setters clamp and invalidate; editing the record
 * list redraws nothing, so callers reassign it or invalidate the chart afterwards.
 */
#include "edition1/gui/unit/charts_line_chart.hpp"

#include <algorithm>
#include <cmath>

#include "kit/resources/bitmap.hpp"

namespace ed1 {

namespace {

constexpr const char* kLineImage = "ChartsLine7x100";
constexpr const char* kDotImage = "ChartsDots8x8";

// The line image: a soft-edged stroke across its 7 pixels, the same along its
// 100. The dots: ten 8 x 8 markers.
void RegisterImages() {
  static bool done = false;
  if (done) return;
  done = true;
  Resources::RegisterBitmap(kLineImage, [](Resources::Bitmap& b) {
    Resources::MakeStrip(b, 7, 100, 1, true, [](cairo_t* cr, int, double, double h) {
      // Opacity falls off over the outer two columns on each side, giving the stroke soft edges.
      const double alpha[7] = {0.2, 0.7, 1, 1, 1, 0.7, 0.2};
      for (int x = 0; x < 7; x++) {
        cairo_set_source_rgba(cr, 1, 1, 1, alpha[x]);
        cairo_rectangle(cr, x, 0, 1, h);
        cairo_fill(cr);
      }
    });
  });
  Resources::RegisterBitmap(kDotImage, [](Resources::Bitmap& b) {
    Resources::MakeStrip(b, 8, 8, LineChart::kDotFrames, true, [](cairo_t* cr, int f, double, double) {
      const double c = 4, r = 3.5;
      switch (f) {
        case 0: cairo_arc(cr, c, c, r, 0, 2 * M_PI); break;
        case 1: cairo_arc(cr, c, c, 2.5, 0, 2 * M_PI); break;
        case 2: cairo_rectangle(cr, 0.5, 0.5, 7, 7); break;
        case 3: cairo_rectangle(cr, 2, 2, 4, 4); break;
        case 4:
          cairo_move_to(cr, c, 0);
          cairo_line_to(cr, 8, c);
          cairo_line_to(cr, c, 8);
          cairo_line_to(cr, 0, c);
          cairo_close_path(cr);
          break;
        case 5:
          cairo_move_to(cr, c, 0.5);
          cairo_line_to(cr, 7.5, 7.5);
          cairo_line_to(cr, 0.5, 7.5);
          cairo_close_path(cr);
          break;
        case 6:
          cairo_rectangle(cr, 3, 0, 2, 8);
          cairo_rectangle(cr, 0, 3, 8, 2);
          break;
        case 7:
          cairo_set_line_width(cr, 1.5);
          cairo_move_to(cr, 1, 1);
          cairo_line_to(cr, 7, 7);
          cairo_move_to(cr, 7, 1);
          cairo_line_to(cr, 1, 7);
          cairo_stroke(cr);
          // The cross and ring are stroked, so they return before the shared fill.
          return;
        case 8:
          cairo_set_line_width(cr, 1.5);
          cairo_arc(cr, c, c, 3, 0, 2 * M_PI);
          cairo_stroke(cr);
          return;
        // The last frame, 9, is a small filled dot.
        default: cairo_arc(cr, c, c, 1.5, 0, 2 * M_PI); break;
      }
      cairo_fill(cr);
    });
  });
}

}  // namespace

// ---- record list ------------------------------------------------------------------------------

RecordList::~RecordList() { ClearList(); }

void RecordList::ClearList() {
  // Unlinked one by one: a long chain is not released recursively.
  Core::Ref<Record> r = std::move(FirstRecord);
  while (r) r = std::move(r->Next);
  // With the head gone the tail is cleared too, so the next AddRecord starts a fresh head.
  LastRecord.reset();
  NoOfRecords = 0;
}

Core::Ref<Record> RecordList::AddRecord(int32_t value, Graphics::Color color) {
  auto r = Core::New<Record>();
  r->Value = value;
  r->Color = color;
  // An empty list has no last record, so the first value becomes the head.
  if (LastRecord)
    LastRecord->Next = r;
  else
    FirstRecord = r;
  LastRecord = r;
  NoOfRecords++;
  return r;
}

// ---- chart ------------------------------------------------------------------------------------

void LineChart::Init() {
  RegisterImages();
  Background = Core::Put<Views::Rectangle>(*this, {0, 0, 360, 240}, "Background");
  Background->SetColor(backColor_);
  SetBounds({0, 0, 360, 240});
}

void LineChart::UpdateLayout(Core::Point size) { Background->SetBounds({0, 0, size.x, size.y}); }

void LineChart::OnSetLineColor(Graphics::Color c) {
  if (c == lineColor_) return;
  lineColor_ = c;
  Invalidate();
}

void LineChart::OnSetLineWidth(int32_t width) {
  // Unlike most setters it invalidates even when the value is unchanged.
  lineWidth_ = std::clamp(width, 0, 10);
  Invalidate();
}

void LineChart::OnSetBorderSize(Core::Point size) {
  if (size == borderSize_) return;
  borderSize_ = size;
  Invalidate();
}

void LineChart::OnSetMaxValue(int32_t value) {
  // Kept at least 1 so yOf never divides by zero; 0 or a negative value becomes 1.
  value = std::max(value, 1);
  if (value == maxValue_) return;
  maxValue_ = value;
  Invalidate();
}

void LineChart::OnSetBackColor(Graphics::Color c) {
  if (c == backColor_) return;
  backColor_ = c;
  // The background rectangle takes the colour; the chart itself is not invalidated.
  Background->SetColor(c);
}

void LineChart::OnSetGridLineColor(Graphics::Color c) {
  if (c == gridLineColor_) return;
  gridLineColor_ = c;
  Invalidate();
}

void LineChart::OnSetNoOfGridLines(int32_t count) {
  count = std::clamp(count, 0, 10);
  if (count == noOfGridLines_) return;
  noOfGridLines_ = count;
  Invalidate();
}

void LineChart::OnSetRecords(const Core::Ref<RecordList>& records) {
  records_ = records;
  InvalidateViewState();
  Invalidate();
}

void LineChart::OnSetLineCropping(int32_t pixels) {
  lineCropping_ = std::clamp(pixels, 0, 20);
  Invalidate();
}

void LineChart::OnSetDotBitmapIndex(int32_t index) {
  dotBitmapIndex_ = std::max(index, 0);
  Invalidate();
}

void LineChart::Draw(cairo_t* cr, const Core::Rect& clip, Core::Point origin, int opacity) {
  // Children, including the background, are painted first so the chart lies on top; with no
  // opacity nothing more is drawn.
  Core::Group::Draw(cr, clip, origin, opacity);
  if (opacity <= 0) return;
  const Core::Rect area = bounds_.Move(origin);
  const int32_t x0 = area.x1 + borderSize_.x, y0 = area.y1 + borderSize_.y;
  // With the default 360 x 240 bounds and 20 x 10 border, w is 320 and h is 220.
  const int32_t w = area.W() - 2 * borderSize_.x, h = area.H() - 2 * borderSize_.y;
  const int32_t yb = y0 + h;
  cairo_save(cr);
  // The clip is the redraw area intersected with the chart bounds, so a value above the maximum
  // can still reach into the border.
  const Core::Rect c = {std::max(clip.x1, area.x1), std::max(clip.y1, area.y1), std::min(clip.x2, area.x2),
                        std::min(clip.y2, area.y2)};
  cairo_rectangle(cr, c.x1, c.y1, std::max(0, c.W()), std::max(0, c.H()));
  cairo_clip(cr);

  const int32_t lines = noOfGridLines_;
  if (Graphics::Alpha(gridLineColor_) && lines > 0) {
    for (int32_t i = 0; i < lines; i++)
      cairo_rectangle(cr, x0, lines > 1 ? y0 + (i * h) / (lines - 1) : yb, w, 1);
    Graphics::SetSource(cr, gridLineColor_, opacity);
    cairo_fill(cr);
  }

  const int32_t n = records_ ? records_->NoOfRecords : 0;
  if (n > 0 && records_->FirstRecord) {
    // Value 50 of 100 with h 220 lands 110 px above the base; values are not clamped.
    auto yOf = [&](const Record& r) { return yb - double(h) * r.Value / maxValue_; };
    if (n == 1) {
      // One value has no segment; its dot sits at the horizontal centre.
      DrawDot(cr, x0 + w / 2, yOf(*records_->FirstRecord), records_->FirstRecord->Color, opacity);
    } else {
      // Five values over w 320 are 80 px apart.
      const double step = double(w) / (n - 1);
      double x = x0;
      const Record* r = records_->FirstRecord.get();
      for (int32_t k = 0; r; k++, r = r->Next.get()) {
        // Records past NoOfRecords are never drawn, even if the chain is longer.
        const Record* next = k + 1 < n ? r->Next.get() : nullptr;
        if (next) DrawSegment(cr, x, yOf(*r), x + step, yOf(*next), opacity);
        DrawDot(cr, x, yOf(*r), r->Color, opacity);
        if (!next) break;
        x += step;
      }
    }
  }
  cairo_restore(cr);
}

void LineChart::DrawSegment(cairo_t* cr, double x1, double y1, double x2, double y2, int opacity) {
  if (lineWidth_ == 0) return;
  const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
  // Cropped to nothing: no segment.
  if (len <= 2.0 * lineCropping_) return;
  const double ux = dx / len, uy = dy / len;
  const double px = x1 + lineCropping_ * ux, py = y1 + lineCropping_ * uy;
  const double qx = x2 - lineCropping_ * ux, qy = y2 - lineCropping_ * uy;
  if (lineWidth_ == 1) {
    // A plain pixel line, one pixel in each column or row.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Rounded and offset by half a pixel so a one-pixel line lands on pixel centres.
    cairo_move_to(cr, std::round(px) + 0.5, std::round(py) + 0.5);
    cairo_line_to(cr, std::round(qx) + 0.5, std::round(qy) + 0.5);
    cairo_set_line_width(cr, 1);
    Graphics::SetSource(cr, lineColor_, opacity);
    cairo_stroke(cr);
    cairo_restore(cr);
    return;
  }
  auto image = Resources::GetBitmap(kLineImage);
  if (!image) return;
  // The image across the line (its 7 pixels over the width) and along it.
  const double s = lineWidth_ / 2.0, nx = -uy, ny = ux;
  cairo_save(cr);
  cairo_matrix_t m;
  // Image x runs along the normal and image y along the segment, with the origin moved back half
  // the width along the normal, so the stroke is centred on the cropped line.
  cairo_matrix_init(&m, nx, ny, ux, uy, px - s * nx, py - s * ny);
  cairo_transform(cr, &m);
  // Frame 0 is stretched to the line width across and the cropped length along.
  image->DrawFrame(cr, 0, 0, 0, 2 * s, len - 2.0 * lineCropping_, lineColor_, opacity);
  cairo_restore(cr);
}

void LineChart::DrawDot(cairo_t* cr, double x, double y, Graphics::Color color, int opacity) {
  // An index of kDotFrames or more draws no dots, and so does a bitmap with fewer frames.
  if (dotBitmapIndex_ >= kDotFrames) return;
  auto dots = Resources::GetBitmap(kDotImage);
  if (!dots || dotBitmapIndex_ >= dots->NoOfFrames()) return;
  const Core::Point size = dots->FrameSize();
  // Centred on the rounded point: an 8 x 8 frame starts 4 px up and left of it.
  dots->DrawFrame(cr, dotBitmapIndex_, std::lround(x) - size.x / 2, std::lround(y) - size.y / 2, size.x, size.y,
                  color, opacity);
}

}  // namespace ed1
