#include <gtest/gtest.h>

#include "kit/graphics/arc_path.hpp"

namespace {

TEST(ArcPath, FullCircleFollowsItsRadiusAndTellsItsViews) {
  auto arc = Core::New<Graphics::ArcPath>();
  EXPECT_EQ(0, arc->NoOfNodes(0));
  int changes = 0;
  Core::Slot counter = Core::Slot::Function([&](Core::Object*) { changes++; });
  Core::AttachObserver(counter, arc.get(), "Path");
  arc->SetRadius(20);
  Core::ProcessSignals();
  EXPECT_GE(changes, 1);
  auto b = arc->Bounds(0);
  EXPECT_NEAR(-20, b.x1, 0.01);
  EXPECT_NEAR(20, b.x2, 0.01);
  EXPECT_NEAR(-20, b.y1, 0.5);
  EXPECT_NEAR(20, b.y2, 0.5);
  EXPECT_TRUE(arc->IsClosed(0));
  arc->SetRadius(5);
  EXPECT_NEAR(5, arc->Bounds(0).x2, 0.01);
  arc->SetEndAngle(90);
  EXPECT_FALSE(arc->IsClosed(0));
  EXPECT_EQ(1, arc->NoOfSubPaths());
  Core::DetachObserver(counter, arc.get(), "Path");
  Core::ResetRuntime();
}

}  // namespace
