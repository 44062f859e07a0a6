// The line chart drawn on a canvas: its setters' limits, the grid lines, an
// empty list, one record, segments of each width, cropping around the values,
// values beyond the inner area clipped at the chart's edge, and a list that
// changes only shows once it is assigned again.
#include <gtest/gtest.h>

#include <vector>

#include "edition1/gui/unit/charts_line_chart.hpp"
#include "kit/testing/driver.hpp"
#include "tests/support/canvas.hpp"
#include "tests/support/views.hpp"

namespace {

// The chart at (100, 100) to (500, 300): with the default border (20, 10)
// its inner area is x 120 .. 480, y 110 .. 290 (the base line).
constexpr uint32_t kBack = 0xFF000000, kWhite = 0xFFFFFFFF, kGreen = 0xFF00FF00, kRed = 0xFFFF0000;

class LineChart : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = std::make_unique<Core::TestDriver>();
    chart = Core::Put<ed1::LineChart>(*driver->root(), {100, 100, 500, 300}, "Chart");
    chart->OnSetBackColor(Graphics::Black);
    chart->OnSetGridLineColor(Graphics::Transparent);
    chart->OnSetDotBitmapIndex(ed1::LineChart::kDotFrames);
    list = Core::New<ed1::RecordList>();
  }
  void TearDown() override {
    chart.reset();
    driver.reset();
    test::EndRuntime();
  }
  void Show(std::initializer_list<int32_t> values, Graphics::Color dot = Graphics::White) {
    list->ClearList();
    for (int32_t v : values) list->AddRecord(v, dot);
    chart->OnSetRecords(list);
  }
  void Paint() {
    driver->root()->InvalidateAll();
    driver->root()->Update(canvas.cr);
  }
  // Pixels of that colour in the chart's bounds and just around them.
  int Count(uint32_t color, const Core::Rect& r = {90, 90, 510, 310}) {
    int n = 0;
    for (int y = r.y1; y < r.y2; y++)
      for (int x = r.x1; x < r.x2; x++) n += canvas.Near(x, y, color);
    return n;
  }
  // Pixels the white line lights at least half in the area.
  int Lit(const Core::Rect& r = {90, 90, 510, 310}) {
    int n = 0;
    for (int y = r.y1; y < r.y2; y++)
      for (int x = r.x1; x < r.x2; x++) n += (canvas.Px(x, y) & 0xFF) >= 0x80;
    return n;
  }
  bool LitNear(int x, int y) { return Lit({x - 1, y - 1, x + 2, y + 2}) > 0; }
  std::vector<int> GridRows() {
    std::vector<int> rows;
    for (int y = 100; y < 300; y++)
      if (canvas.Near(130, y, kGreen)) rows.push_back(y);
    return rows;
  }

  test::Canvas canvas;
  std::unique_ptr<Core::TestDriver> driver;
  Core::Ref<ed1::LineChart> chart;
  Core::Ref<ed1::RecordList> list;
};

TEST_F(LineChart, SettersKeepTheirRanges) {
  struct Case {
    void (ed1::LineChart::*set)(int32_t);
    int32_t (ed1::LineChart::*get)() const;
    int32_t given, kept;
  } cases[] = {
      {&ed1::LineChart::OnSetMaxValue, &ed1::LineChart::OnGetMaxValue, 0, 1},
      {&ed1::LineChart::OnSetMaxValue, &ed1::LineChart::OnGetMaxValue, -40, 1},
      {&ed1::LineChart::OnSetMaxValue, &ed1::LineChart::OnGetMaxValue, 153, 153},
      {&ed1::LineChart::OnSetNoOfGridLines, &ed1::LineChart::OnGetNoOfGridLines, 11, 10},
      {&ed1::LineChart::OnSetNoOfGridLines, &ed1::LineChart::OnGetNoOfGridLines, -1, 0},
      {&ed1::LineChart::OnSetLineWidth, &ed1::LineChart::OnGetLineWidth, 12, 10},
      {&ed1::LineChart::OnSetLineWidth, &ed1::LineChart::OnGetLineWidth, -2, 0},
      {&ed1::LineChart::OnSetLineCropping, &ed1::LineChart::OnGetLineCropping, 25, 20},
      {&ed1::LineChart::OnSetLineCropping, &ed1::LineChart::OnGetLineCropping, -1, 0},
      {&ed1::LineChart::OnSetDotBitmapIndex, &ed1::LineChart::OnGetDotBitmapIndex, -3, 0},
      {&ed1::LineChart::OnSetDotBitmapIndex, &ed1::LineChart::OnGetDotBitmapIndex, 12, 12},
  };
  for (const Case& c : cases) {
    ((*chart).*c.set)(c.given);
    EXPECT_EQ(c.kept, ((*chart).*c.get)()) << c.given;
  }
  // The list keeps its records in order through its last one.
  Show({4, 5, 6});
  EXPECT_EQ(3, list->NoOfRecords);
  EXPECT_EQ(4, list->FirstRecord->Value);
  EXPECT_EQ(6, list->LastRecord->Value);
  EXPECT_EQ(list->LastRecord, list->FirstRecord->Next->Next);
  list->ClearList();
  EXPECT_EQ(0, list->NoOfRecords);
  EXPECT_FALSE(list->FirstRecord);
  EXPECT_FALSE(list->LastRecord);
}

TEST_F(LineChart, GridLinesSpreadOverTheInnerHeight) {
  chart->OnSetGridLineColor(Graphics::Hex(0x00FF00));
  struct Case {
    int32_t lines;
    std::vector<int> rows;
  } cases[] = {
      {5, {110, 155, 200, 245, 290}},
      {2, {110, 290}},
      {1, {290}},  // on the base line
      {0, {}},
  };
  for (const Case& c : cases) {
    chart->OnSetNoOfGridLines(c.lines);
    Paint();
    EXPECT_EQ(c.rows, GridRows()) << c.lines;
  }
  // A line runs from the inner area's left edge over its width only.
  chart->OnSetNoOfGridLines(1);
  Paint();
  EXPECT_TRUE(canvas.Near(120, 290, kGreen));
  EXPECT_TRUE(canvas.Near(479, 290, kGreen));
  EXPECT_FALSE(canvas.Near(119, 290, kGreen));
  EXPECT_FALSE(canvas.Near(480, 290, kGreen));
  // A transparent grid colour draws none.
  chart->OnSetNoOfGridLines(5);
  chart->OnSetGridLineColor(Graphics::Transparent);
  Paint();
  EXPECT_TRUE(GridRows().empty());
}

TEST_F(LineChart, EmptyListOneRecordAndDots) {
  // No list, then an empty one: the background alone.
  Paint();
  EXPECT_EQ(0, Count(kWhite));
  EXPECT_TRUE(canvas.Near(300, 200, kBack));
  Show({});
  Paint();
  EXPECT_EQ(0, Count(kWhite));

  // One record: its dot at the middle, at its height, no line.
  chart->OnSetDotBitmapIndex(0);
  Show({50}, Graphics::Hex(0xFF0000));
  Paint();
  EXPECT_TRUE(canvas.Near(300, 200, kRed));
  EXPECT_EQ(0, Count(kWhite));
  EXPECT_EQ(0, Count(kRed, {90, 90, 296, 310}) + Count(kRed, {305, 90, 510, 310})) << "8 x 8 at (296, 196)";

  // Index 10 and beyond: the image has no such frame, no dots.
  chart->OnSetDotBitmapIndex(10);
  Paint();
  EXPECT_EQ(0, Count(kRed));

  // Dots over the segments: each value's dot stands on the line.
  chart->OnSetDotBitmapIndex(0);
  Show({0, 100}, Graphics::Hex(0xFF0000));
  Paint();
  EXPECT_TRUE(canvas.Near(120, 290, kRed));
  EXPECT_TRUE(canvas.Near(480, 110, kRed));
  EXPECT_TRUE(LitNear(300, 200)) << "the line between them";
}

TEST_F(LineChart, SegmentsByWidthAndCropping) {
  // From (120, 290) to (480, 110): across the middle at (300, 200), about 402 pixels long.
  struct Case {
    int32_t width, cropping;
    bool nearStart;
    int minPixels, maxPixels;
  } cases[] = {
      {0, 0, false, 0, 0},          // dots only (none here)
      {1, 0, true, 520, 560},       // a pixel line, its pixels unsmoothed
      {4, 0, true, 1000, 1700},     // the line image, about four pixels across
      {1, 5, false, 505, 535},      // 5 pixels left out at both ends
      {10, 20, false, 2300, 3200},  // and 20 of a line ten pixels wide
  };
  for (const Case& c : cases) {
    chart->OnSetLineWidth(c.width);
    chart->OnSetLineCropping(c.cropping);
    Show({0, 100});
    Paint();
    const int lit = Lit();
    EXPECT_EQ(c.width > 0, LitNear(300, 200)) << c.width << "/" << c.cropping;
    EXPECT_EQ(c.nearStart, LitNear(121, 289)) << c.width << "/" << c.cropping;
    EXPECT_GE(lit, c.minPixels) << c.width << "/" << c.cropping;
    EXPECT_LE(lit, c.maxPixels) << c.width << "/" << c.cropping;
  }
}

TEST_F(LineChart, ValuesBeyondTheInnerAreaAreClippedAtTheEdge) {
  chart->OnSetMaxValue(100);
  // 200 lies 180 pixels above the top of the inner area, -50 90 below the
  // base line: the line crosses the chart from its top edge to its bottom one.
  Show({200, -50});
  Paint();
  EXPECT_GT(Lit({100, 100, 500, 300}), 150) << "the part inside is drawn";
  EXPECT_TRUE(LitNear(300, 155)) << "through the middle";
  EXPECT_EQ(0, Lit({0, 0, 1280, 100}));
  EXPECT_EQ(0, Lit({0, 300, 1280, 800}));
}

TEST_F(LineChart, ChangesShowWhenTheListIsAssignedAgain) {
  Show({0, 100});
  driver->root()->Update(canvas.cr);
  EXPECT_TRUE(LitNear(300, 200));
  // Records added later are drawn only once the list is assigned again.
  list->ClearList();
  list->AddRecord(50, Graphics::White);
  list->AddRecord(50, Graphics::White);
  driver->root()->Update(canvas.cr);
  EXPECT_FALSE(LitNear(150, 200));
  chart->OnSetRecords(list);
  driver->root()->Update(canvas.cr);
  EXPECT_TRUE(LitNear(150, 200));
  EXPECT_FALSE(LitNear(150, 275)) << "the old curve is gone";
}

}  // namespace
