// The earlier program's graph screen: the common graph screen with the
// fastening's one or two curves drawn as signed values over a zero line on two
// line charts. Each channel is scaled by the quantity its frame names: the
// curve's largest value (for torque at least the converted torque and the
// tool's torque minimum) M, with room below the zero line for a quarter of it
// or for the lowest value. Frames come with the 40-byte header and are read
// from the record of the capturing tool; a frame plays the tap sound.
#pragma once

#include "edition1/gui/unit/charts_line_chart.hpp"
#include "gui/page/monitor/monitor_graph_page.hpp"

namespace ed1 {

class MonitorGraph : public Page::MonitorGraphPage {
 public:
  void Init() override;
  void ClearProc() override;

  // How a channel of one frame is drawn: its scale value M, the offset q of
  // the zero line and the chart's MaxValue.
  struct Scale {
    int32_t max = 0, offset = 0, maxValue = 0;
  };
  // The scale of count samples of quantity code (currents in tenths of the
  // unit they come in, never cut to 16 bits); torque starts at torqueFloor.
  static Scale ScaleOf(const int16_t* samples, int32_t count, int32_t code, bool torque, int32_t torqueFloor,
                       int32_t converted);
  // A sample as drawn: currents times 10.
  static int32_t Drawn(int16_t sample, int32_t code) { return code == 2 ? 10 * int32_t(sample) : sample; }

  // Shows a decoded frame of a tool of that torque unit and minimum.
  void ShowFrame(const Page::MonitorGraphFrame& frame, int32_t torqueUnit, int32_t torqueMin);

  Core::Ref<LineChart> Chart1, Chart2;
  Core::Ref<RecordList> Records1, Records2;

 protected:
  bool RefusedByProxy() const override { return false; }
  void TakeFrame(Unit::GraphEventContext& context) override;

 private:
  // Fills a channel's list and chart; its peak text, or empty for code 0.
  Core::String ShowChannel(RecordList& list, LineChart& chart, const int16_t* samples,
                           int32_t count, int32_t code, bool torque, int32_t torqueMin, int32_t converted,
                           int32_t torqueUnit);
};

}  // namespace ed1
