/*
 * Builds the graph screen's two overlaid line charts and turns each captured frame into their
 * curves. TakeFrame reads a frame of the capturing tool and hands it to ShowFrame, which scales
 * each channel with ScaleOf and fills its record list through ShowChannel; ClearProc empties both
 * lists. The lists exist only once Init's curve step has run.
 */
#include "edition1/gui/page/monitor/monitor_graph.hpp"

#include <algorithm>

#include "gui/application/device.hpp"
#include "resources/palette.hpp"

namespace ed1 {

using Page::MonitorGraphFrame;

namespace {

// The charts over the grid: one pixel short of its right edge.
constexpr Core::Rect kCharts{30, 80, 1050, 530};

}  // namespace

void MonitorGraph::Init() {
  Look look = TenValues({"Time(ms)", "Target\nTorque", "Converted\nTorque", "Speed\n(rpm)", "Angle1\n(degree)",
                         "Angle2\n(degree)", "Snug angle\n(degree)", "Error", "Count", "Status"});
  // Both lists are made before the charts, so each chart is given its list as it is put, over the
  // same rectangle as the other.
  look.putCurves = [this] {
    Records1 = Core::New<RecordList>();
    Records2 = Core::New<RecordList>();
    for (auto [chart, records, color, name] : {std::tuple{&Chart2, Records2, Palette::Channel2, "Chart2"},
                                               std::tuple{&Chart1, Records1, Palette::Channel1, "Chart1"}}) {
      *chart = Core::Put<LineChart>(*this, kCharts, name);
      (*chart)->OnSetLineColor(color);
      (*chart)->OnSetLineWidth(2);
      (*chart)->OnSetBorderSize({0, 0});
      (*chart)->OnSetBackColor(Graphics::Transparent);
      (*chart)->OnSetNoOfGridLines(0);
      (*chart)->OnSetLineCropping(0);
      (*chart)->OnSetDotBitmapIndex(LineChart::kDotFrames);
      (*chart)->OnSetRecords(records);
    }
  };
  look.startTime = false;
  look.noTime = "";
  look.tellSettingsLocked = false;
  Build(look);
}

void MonitorGraph::ClearProc() {
  MonitorGraphPage::ClearProc();
  // After the common clearing, each emptied list is handed back to its chart so that the chart
  // shows no curve.
  for (auto& [chart, records] : {std::pair{Chart1, Records1}, std::pair{Chart2, Records2}}) {
    records->ClearList();
    chart->OnSetRecords(records);
  }
}

void MonitorGraph::TakeFrame(Unit::GraphEventContext& context) {
  // Frames of a tool this screen does not capture from are not its curves.
  if (!Capturing(context.Tdx)) return;
  MonitorGraphFrame frame;
  // A frame that cannot be read from the tool record ends here, before any sound or drawing.
  if (!ReadToolFrame(context.Tdx, MonitorGraphFrame::kHeader, frame, "ed1::MonitorGraph")) return;
  auto dev = Application::Device();
  dev->SoundTap();
  ShowFrame(frame, dev->GetTorqueUnit_ByTdx(context.Tdx), dev->GetTorqueMin_ByTdx(context.Tdx));
}

MonitorGraph::Scale MonitorGraph::ScaleOf(const int16_t* samples, int32_t count, int32_t code, bool torque,
                                          int32_t torqueFloor, int32_t converted) {
  // Torque starts from the tool's minimum (a negative floor counts as 0) and everything else from
  // 0, so the scale never falls below that.
  int32_t max = torque ? std::max(torqueFloor, 0) : 0, min = 0;
  for (int32_t i = 0; i < count; i++) {
    const int32_t v = Drawn(samples[i], code);
    max = std::max(max, v);
    min = std::min(min, v);
  }
  // For a non-torque channel with values from -200 to 400: 200 exceeds 400/4, so M becomes 800, q
  // 200 and MaxValue 1000 + 20 = 1020, and the lowest value is drawn at 0. A torque channel keeps
  // M at least the converted torque and leaves q = M/4 below zero.
  if (torque)
    max = std::max(max, converted);
  else if (-min > max / 4)
    max = 4 * -min;
  // A flat zero curve lies a fifth of the height above the base line.
  if (max == 0 && min == 0) return {0, 1, 5};
  const int32_t q = max / 4;
  return {max, q, 5 * q + q / 10};
}

Core::String MonitorGraph::ShowChannel(RecordList& list, LineChart& chart, const int16_t* samples,
                                       int32_t count, int32_t code, bool torque, int32_t torqueMin,
                                       int32_t converted, int32_t torqueUnit) {
  list.ClearList();
  Core::String peak;
  // Code 0 leaves the list empty and the peak text empty, so the chart is cleared.
  if (code != 0) {
    const Scale scale = ScaleOf(samples, count, code, torque, torqueMin, converted);
    chart.OnSetMaxValue(scale.maxValue);
    // The curve starts on the zero line at the left edge.
    list.AddRecord(scale.offset, Graphics::White);
    for (int32_t i = 0; i < count; i++) list.AddRecord(Drawn(samples[i], code) + scale.offset, Graphics::White);
    // Only torque codes name the torque unit (channel 2's torque/angle shows its number alone).
    peak = PeakText(torque ? 1 : (code == 8 ? 0 : code), scale.max, torqueUnit);
  }
  chart.OnSetRecords(list.SelfAs<RecordList>());
  return peak;
}

void MonitorGraph::ShowFrame(const MonitorGraphFrame& frame, int32_t torqueUnit, int32_t torqueMin) {
  ShowValues(frame);
  ShowTime(frame, {4, 5});
  const int32_t converted = frame.values[2];
  const int32_t c1 = frame.channel1Code, c2 = frame.channel2Code;
  const Core::String peak1 = ShowChannel(*Records1, *Chart1, frame.ch1.data(), frame.n, c1, c1 == 1 || c1 == 8,
                                         torqueMin, converted, torqueUnit);
  // Channel 2 draws frame.m samples only when its code is set; with code 0 it is passed no
  // samples.
  const Core::String peak2 = ShowChannel(*Records2, *Chart2, frame.ch2.data(), c2 != 0 ? frame.m : 0, c2, c2 == 1,
                                         torqueMin, converted, torqueUnit);
  // Each frame's label on its own, also when channel 1 is off.
  Core::String label = u"{parl}{fnt0}";
  // With both channels on, the label is the prefix, peak1, the separator and peak2; with both off
  // it is the prefix alone, which clears the old peak text.
  if (c1 != 0) label += u"{clr0}" + peak1;
  if (c2 != 0) label += (c1 != 0 ? u"{clr0} / {clr2}" : u"{clr2}") + peak2;
  PeakLabel->SetString(label);
}

}  // namespace ed1
