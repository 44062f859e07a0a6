// The graph views: a channel's curve (samples, capacity, orientation, scroll
// limits of a slide) and the grid behind it.
#include <gtest/gtest.h>

#include "gui/unit/charts_graph.hpp"
#include "gui/unit/graph.hpp"
#include "kit/testing/driver.hpp"
#include "tests/support/canvas.hpp"
#include "tests/support/views.hpp"

namespace {

// Each test gets a fresh driver and a graph at {30, 80, 1060, 530}, which is a 1030 x 450 view.
// Capacity starts at 65535, so samples are only dropped in tests that lower it.
class GraphView : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = std::make_unique<Core::TestDriver>();
    graph = Core::Put<Unit::Graph>(*driver->root(), {30, 80, 1060, 530}, "Graph");
    graph->OnSetMaxNoOfValues(65535);
  }
  void TearDown() override {
    // The graph reference is released before the driver whose root holds the graph, and the
    // runtime is ended last.
    graph.reset();
    driver.reset();
    test::EndRuntime();
  }
  void Add(std::initializer_list<float> values) {
    for (float v : values) graph->AddValue(v);
  }
  // Samples come back in stored order, oldest first: with capacity 3, adding 1, 2, 3, 4 reads back
  // {2, 3, 4}.
  std::vector<float> Values() const {
    std::vector<float> out;
    for (int32_t k = 0; k < graph->GetNoOfValues(); k++) out.push_back(graph->Value(k));
    return out;
  }
  // The stroked path as drawn next.
  int Nodes() {
    // The view state is flushed first, so the path is rebuilt from the current samples before its
    // nodes are counted.
    graph->FlushViewState();
    return graph->DrawnPath->NoOfNodes(0);
  }
  std::unique_ptr<Core::TestDriver> driver;
  Core::Ref<Unit::Graph> graph;
};

TEST_F(GraphView, SamplesCapacityAndClear) {
  EXPECT_EQ(0, graph->GetNoOfValues());
  EXPECT_EQ(0, Nodes()) << "nothing drawn without samples";

  Add({5, 6, 7});
  graph->Clear();
  Add({9});
  graph->FlushViewState();
  // The 0.5 is the same half-pixel offset the orientation cases add. Sample 0 sits at x = 0.5
  // because the clear restarted the curve.
  EXPECT_DOUBLE_EQ(0.5, graph->DrawnPath->Node(0, 0).x) << "the first sample after a clear lies at x = 0";

  // A full graph drops its oldest sample and keeps its count.
  graph->Clear();
  // The graph is cleared before the capacity is lowered, so the four adds go through the
  // full-graph path: when 4 arrives, 1 is pushed out.
  graph->OnSetMaxNoOfValues(3);
  Add({1, 2, 3, 4});
  EXPECT_EQ((std::vector<float>{2, 3, 4}), Values());
  EXPECT_EQ(3, Nodes());

  // A lower capacity keeps the oldest that fit; the same value again does nothing.
  graph->OnSetMaxNoOfValues(2);
  EXPECT_EQ((std::vector<float>{2, 3}), Values());
  graph->OnSetMaxNoOfValues(2);
  EXPECT_EQ((std::vector<float>{2, 3}), Values());
  // A negative capacity is clamped to 0, and with no room each later add is ignored.
  graph->OnSetMaxNoOfValues(-4);
  EXPECT_EQ(0, graph->OnGetMaxNoOfValues());
  graph->AddValue(1);
  EXPECT_EQ(0, graph->GetNoOfValues()) << "no room at all: nothing is added";

  // A width of 0 is raised to 1, and the stroked line gets the clamped width rather than the value
  // passed in.
  graph->OnSetLineWidth(0);
  EXPECT_EQ(1, graph->OnGetLineWidth());
  EXPECT_EQ(1.0, graph->Line->GetWidth());
}

TEST_F(GraphView, OrientationsPlaceTimeAndValueAxes) {
  // 1030 x 450 view, ScaleX 10, ScaleY 2: sample 3 of value 20.
  graph->OnSetScaleX(10);
  graph->OnSetScaleY(2);
  Add({0, 0, 0, 20});
  struct Case {
    int32_t orientation;
    double x, y;
  } cases[] = {
      {0, 0.5 + 30, 450 - 0.5 - 40},
      {1, 1030 - 0.5 - 40, 450 - 0.5 - 30},
      {2, 1030 - 0.5 - 30, 0.5 + 40},
      {3, 0.5 + 40, 0.5 + 30},
      {7, 0.5 + 30, 450 - 0.5 - 40},
  };
  for (const Case& c : cases) {
    graph->OnSetOrientation(c.orientation);
    graph->FlushViewState();
    auto p = graph->DrawnPath->Node(0, 3);
    EXPECT_DOUBLE_EQ(c.x, p.x) << "orientation " << c.orientation;
    EXPECT_DOUBLE_EQ(c.y, p.y) << "orientation " << c.orientation;
  }
  // Stretched over the width: the last of n samples lies at (n - 1) * width / n.
  graph->OnSetOrientation(0);
  graph->Clear();
  for (int i = 0; i < 400; i++) graph->AddValue(1);
  // 1030 / 400 = 2.575 pixels per sample, so sample 399 lands at 0.5 + 399 * 2.575 = 1027.925. The
  // tolerance covers the scale being a float.
  graph->OnSetScaleX(1030.0f / 400);
  graph->FlushViewState();
  EXPECT_NEAR(0.5 + 399 * 1030.0 / 400, graph->DrawnPath->Node(0, 399).x, 1e-3);
}

TEST_F(GraphView, SlideLimitsFollowTheCurve) {
  // The handler covers the same rectangle as the graph and slides horizontally only.
  auto slide = Core::Put<Core::SlideTouchHandler>(*driver->root(), {30, 80, 1060, 530}, "Slide");
  slide->SlideHorz = true;
  slide->SlideVert = false;
  graph->OnSetSlideHandler(slide);
  // The outlet is a pair of lambdas over a local point, so the test can see what the graph writes.
  // The point starts at {1, 1} so that any write of {0, 0} or an offset shows.
  Core::Point seen{1, 1};
  Core::Outlet<Core::Point> out;
  out.object = graph;
  out.get = [&] { return seen; };
  out.set = [&](const Core::Point& p) { seen = p; };
  graph->OnSetScrollOffsetOutlet(out);

  // A curve narrower than the view cannot move.
  Add({1, 2, 3});
  // The start slot is called directly with no sender to make the graph compute its limits. Three
  // samples fit inside 1030 pixels, so both limits are zero.
  graph->onStartSlideSlot(nullptr);
  EXPECT_EQ((Core::Point{0, 0}), slide->MinOffset);
  EXPECT_EQ((Core::Point{0, 0}), slide->MaxOffset);

  // 2000 pixels wide: it can go left until its far end reaches the right edge.
  graph->OnSetScaleX(1);
  // 3 earlier samples plus 2000 more at one pixel each make the curve 2003 pixels wide.
  for (int i = 0; i < 2000; i++) graph->AddValue(1);
  // A 500-pixel drag to the left moves the offset to -500. The same offset is mirrored to the
  // outlet and to the line.
  driver->Drag({900, 300}, {400, 300}, 10, 200);
  EXPECT_EQ(-500, graph->OnGetScrollOffset().x);
  EXPECT_EQ((Core::Point{-500, 0}), seen) << "the outlet follows";
  EXPECT_EQ((Core::Point{-500, 0}), graph->Line->GetOffset());
  // A 900-pixel drag to the right from -500 would reach +400, but it is clamped at 0.
  driver->Drag({100, 300}, {1000, 300}, 10, 200);
  EXPECT_EQ(0, graph->OnGetScrollOffset().x) << "not beyond its first sample";
  // Each drag moves 980 pixels left. The first already passes the limit of 1030 - 2003 = -973, and
  // the second shows the offset stays there.
  driver->Drag({1000, 300}, {20, 300}, 10, 200);
  driver->Drag({1000, 300}, {20, 300}, 10, 200);
  EXPECT_EQ(1030 - 2003, graph->OnGetScrollOffset().x) << "not beyond its last sample";

  // A handler that scrolls something else is refused.
  auto other = Core::New<Core::SlideTouchHandler>();
  // The handler already has its OnSlide slot filled, so the graph refuses it and keeps no handler.
  other->OnSlide = Core::Slot::Function([](Core::Object*) {});
  auto second = Core::New<Unit::Graph>();
  second->OnSetSlideHandler(other);
  EXPECT_EQ(nullptr, second->OnGetSlideHandler());
  // Clearing the handler empties the OnSlide slot of the handler it held before.
  graph->OnSetSlideHandler(nullptr);
  EXPECT_TRUE(slide->OnSlide.IsNull()) << "released";
}

TEST(ChartsGraph, GridLinesOnTopAndLeftEdgesOnly) {
  Core::TestDriver driver;
  // The grid is 100 pixels wide and 450 pixels tall.
  auto grid = Core::Put<Charts::Graph>(*driver.root(), {100, 100, 200, 550}, "Grid");
  grid->OnSetBackColor(Graphics::White);
  // Each distance below 10 is raised to 10 on its own axis: {5, 10} becomes {10, 10} and {5, 50}
  // becomes {10, 50}.
  grid->OnSetGridDistance({5, 10});
  EXPECT_EQ((Core::Point{10, 10}), grid->OnGetGridDistance());
  grid->OnSetGridDistance({5, 50});
  EXPECT_EQ((Core::Point{10, 50}), grid->OnGetGridDistance());
  // The x distance of 40 gives vertical lines at x = 100, 140 and 180, which is 3 columns. The y
  // distance of 10 gives 45 rows in 450 pixels, from the top edge down to y = 540.
  grid->OnSetGridDistance({40, 10});
  const Graphics::Color line = Graphics::Hex(0xE0E0E0);
  struct Case {
    Graphics::Color horz, vert;
    int rows, columns;
  } cases[] = {
      {line, line, 45, 3},
      {Graphics::WithAlpha(line, 0), line, 0, 3},
      {line, Graphics::WithAlpha(line, 0), 45, 0},
  };
  for (const Case& c : cases) {
    grid->OnSetHorzGridColor(c.horz);
    grid->OnSetVertGridColor(c.vert);
    test::Canvas canvas;
    // Everything is invalidated so each case repaints the whole view onto its fresh canvas.
    driver.root()->InvalidateAll();
    driver.root()->Update(canvas.cr);
    const uint32_t grey = 0xFFE0E0E0;
    int rows = 0, columns = 0;
    // The scans run at x = 115 and y = 105, which lie between the lines of the other direction, so
    // each scan crosses only one set of lines.
    for (int y = 100; y < 560; y++) rows += canvas.Near(115, y, grey);
    for (int x = 100; x < 210; x++) columns += canvas.Near(x, 105, grey);
    EXPECT_EQ(c.rows, rows);
    EXPECT_EQ(c.columns, columns);
    EXPECT_TRUE(c.rows == 0 || canvas.Near(115, 100, grey)) << "a line on the top edge";
    EXPECT_FALSE(canvas.Near(115, 550, grey)) << "none below the bottom";
  }
  test::EndRuntime();
}

}  // namespace
