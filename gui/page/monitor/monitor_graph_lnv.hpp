// The live graph screen of the LNV family (model types 4 and 6). While the
// tool runs it streams sample frames (function 100, one sample every 2 ms);
// when the fastening ends it sends one result frame (function 101). Each
// frame comes as a heap copy with the graph event. The curves stretch over
// the width up to 1500 samples (3 s) and then scroll with the newest sample
// at the right edge; after the result the operator can slide back through
// the capture. A capture keeps at most 15000 samples per channel.
#pragma once

#include "gui/page/monitor/monitor_graph_page.hpp"

namespace Page {

class MonitorGraphLNV : public MonitorGraphPage {
 public:
  static constexpr int32_t kWindow = 1500, kLimit = 15000, kMsPerSample = 2;

  void Init() override;
  void ClearProc() override;
  Core::Point OnGetScrollOffset() const { return ScrollOffset; }
  // Fed by the channel 1 curve; once the result is shown, the time labels
  // follow the part of the capture in view.
  void OnSetScrollOffset(Core::Point p);

  Core::Point ScrollOffset;
  // A result frame has been shown since the last sample frame.
  bool ResultsShown = false;
  // Horizontal slides over the plot: the upper one scrolls channel 1 (and
  // channel 2 with it), the lower one channel 2.
  Core::Ref<Core::SlideTouchHandler> Slide1, Slide2;

 protected:
  bool RefusedByProxy() const override { return false; }
  bool FixedSampling() const override { return true; }
  void TakeFrame(Unit::GraphEventContext& context) override;
  Core::Ref<MonitorGraphSetting> NewSetting() const override;

 private:
  void TakeSamples(const MonitorGraphFrame& frame);
  void TakeResults(const MonitorGraphFrame& frame);
  // Stretches a curve of count samples over the width, or scrolls it to its
  // newest sample beyond the window; then its peak to the top.
  static void Fit(Unit::Graph& curve, int32_t count, int32_t peak);
};

}  // namespace Page
