// The job-mode torque line: every torque the tool can send, in every unit,
// shows whole on one line; values that fit keep the large face.
#include <gtest/gtest.h>

#include "gui/page/operation/operation_fastening.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "tests/gui/unit_fixture.hpp"

namespace {

class TorqueLineTest : public test::UnitFixture {};

TEST_F(TorqueLineTest, EveryValueAndUnitShowsWholeOnOneLine) {
  auto panel = Place<Page::OperationFastening>({10, 290, 880, 690});
  const Core::String values[][2] = {{u"16.03", u"12.50"}, {u"123.45", u"125.00"}, {u"655.35", u"655.35"}};
  for (const char16_t* unit : Page::OperationWithJob::kTorqueUnits) {
    for (const auto& v : values) {
      for (int clr : {0, 1, 2}) {
        panel->ShowTorque(clr, v[0], v[1], unit);
        auto& text = *panel->TorqueText;
        const std::string shown = Core::ToNative(v[0] + u" / " + v[1] + u"   " + unit, 80);
        SCOPED_TRACE(shown);
        ASSERT_EQ(1u, text.Lines().size());
        EXPECT_EQ(shown, Core::ToNative(text.Lines()[0], 80));
        EXPECT_LE(text.GetContentSize().x, text.Bounds().W());
      }
    }
  }
  // Two-digit values keep the large face: the line is as wide as before.
  panel->ShowTorque(0, u"16.03", u"12.50", u"Kgf.cm");
  EXPECT_GT(panel->TorqueText->GetContentSize().x, 800);
  panel->ShowNoTorque();
  EXPECT_EQ("-", Core::ToNative(panel->TorqueText->Lines()[0], 8).substr(1));
}

}  // namespace
