/*
 * LNV screen on the shared graph page. It takes frames that arrive inside the graph event itself,
 * not from the tool record. Sample frames are appended to both curves until kLimit, which
 * stretches the curves or scrolls them. A result frame fills the table and sets ResultsShown, so
 * the next sample frame clears the old capture first. Channel 1's scroll offset drives channel 2
 * and this page's time labels.
 */
#include "gui/page/monitor/monitor_graph_lnv.hpp"

#include <glib.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "gui/application/device.hpp"
#include "gui/page/monitor/monitor_graph_setting_lnv.hpp"

namespace Page {

void MonitorGraphLNV::Init() {
  auto self = SelfAs<MonitorGraphLNV>();
  Build({.timeLabel = {770, 530, 1061, 560},
         .table = {30, 569, 1060, 669},
         .titleBottom = 619,
         .valueTop = 619,
         .columns = EvenColumns(30, 74, 14, 1060),
         .titles = FourteenTitles(),
         .torqueColumns = {1, 2, 3, 4, 5, 6}});
  SamplingText->SetString("2ms");

  // Slide1 is added after Slide2 over the same plot rectangle, so it is the upper of the two
  // handlers.
  Slide2 = Core::Put<Core::SlideTouchHandler>(*this, kPlot, "Slide2");
  Slide1 = Core::Put<Core::SlideTouchHandler>(*this, kPlot, "Slide1");
  for (auto& s : {Slide1, Slide2}) {
    s->SlideHorz = true;
    s->SlideVert = false;
  }
  Curve2->OnSetSlideHandler(Slide2);
  Curve1->OnSetSlideHandler(Slide1);
  // Moving channel 1 also sets channel 2's offset (first outlet) and this page's OnSetScrollOffset
  // (second outlet).
  Curve1->OnSetScrollOffsetOutlet(Core::MakeOutlet<Core::Point>(Curve2, "ScrollOffset", &Unit::Graph::OnGetScrollOffset,
                                                                &Unit::Graph::OnSetScrollOffset));
  Curve1->OnSetScrollOffsetOutlet2(Core::MakeOutlet<Core::Point>(self, "ScrollOffset", &MonitorGraphLNV::OnGetScrollOffset,
                                                                 &MonitorGraphLNV::OnSetScrollOffset));
  Application::Device()->OnSetTriggerEventEnableResCnt(0);
}

Core::Ref<MonitorGraphSetting> MonitorGraphLNV::NewSetting() const { return Core::New<MonitorGraphSettingLNV>(); }

void MonitorGraphLNV::ClearProc() {
  MonitorGraphPage::ClearProc();
  StartTimeLabel->SetString(u"0 ms");
}

void MonitorGraphLNV::TakeFrame(Unit::GraphEventContext& context) {
  // The copy is this screen's from here on, whatever it holds.
  std::unique_ptr<void, void (*)(gpointer)> copy(std::exchange(context.Frame, nullptr), g_free);
  if (!copy) return;
  const auto* f = static_cast<const uint8_t*>(copy.get());
  const int32_t len = context.Length;
  // The function code at byte 7 needs at least 8 bytes.
  if (len < 8) return;
  MonitorGraphFrame frame;
  const char* why = nullptr;
  const uint8_t fn = f[7];
  if (fn == MonitorGraphFrame::kSamples && frame.DecodeSampleFrame(f, len, why)) {
    // The decoded data now lives in frame, so the copy is freed before drawing.
    copy.reset();
    TakeSamples(frame);
  } else if (fn == MonitorGraphFrame::kResults && frame.DecodeResultFrame(f, len, why)) {
    copy.reset();
    TakeResults(frame);
  } else if (why) {
    std::printf("Page::MonitorGraphLNV.GraphEventProc : frame %d of tdx.%d dropped: %s (%d bytes)\n", fn, context.Tdx,
                why, len);
  }
}

void MonitorGraphLNV::Fit(Unit::Graph& curve, int32_t count, int32_t peak) {
  const int32_t w = kPlot.W();
  // Up to kWindow samples the curve is stretched to fill the width (750 samples: w/750 px each).
  // Beyond that, t is the newest sample's x at the current scale, and the offset w − t puts it on
  // the right edge, never below 0. At the scale w/1500 and a count of 3001, t = 2w and the offset
  // is −w.
  if (count <= kWindow) {
    curve.OnSetScaleX(float(w) / float(count));
  } else {
    const int32_t t = int32_t(float(count - 1) * curve.OnGetScaleX());
    curve.OnSetScrollOffset({std::min(w - t, 0), curve.OnGetScrollOffset().y});
  }
  ScaleToPeak(curve, peak);
}

void MonitorGraphLNV::TakeSamples(const MonitorGraphFrame& frame) {
  // Samples after a result belong to the next fastening.
  if (ResultsShown) {
    ResultsShown = false;
    ClearProc();
  }
  // The limit is checked before a frame is added, so the last accepted frame can carry the count
  // past kLimit.
  if (Curve1->GetNoOfValues() >= kLimit) return;
  const int32_t c1 = AddSamples(*Curve1, frame.ch1, frame.n, Peak1);
  const int32_t c2 = AddSamples(*Curve2, frame.ch2, frame.m, Peak2);
  if (frame.n > 0) Fit(*Curve1, c1, Peak1);
  if (frame.m > 0) Fit(*Curve2, c2, Peak2);
  // With c1 = 2000 the start label shows (2000 − 1500) × 2 = 1000 ms and the end label 4000 ms.
  StartTimeLabel->SetString(c1 <= kWindow ? u"0 ms" : Core::FromInt((c1 - kWindow) * kMsPerSample) + u" ms");
  TimeLabel->SetString(Core::FromInt(c1 * kMsPerSample) + u" ms");
  PeakLabel->SetString(PeakMarkup());
}

void MonitorGraphLNV::TakeResults(const MonitorGraphFrame& frame) {
  Application::Device()->SoundOk();
  ResultsShown = true;
  ShowValues(frame);
}

void MonitorGraphLNV::OnSetScrollOffset(Core::Point p) {
  ScrollOffset = p;
  const float scale = Curve1->OnGetScaleX();
  // While samples stream in, TakeSamples sets the labels; scrolling updates them only after the
  // result has been shown.
  if (!ResultsShown || scale <= 0) return;
  // s samples lie left of the view.
  const double s = std::abs(p.x) / double(scale);
  const int32_t count = Curve1->GetNoOfValues();
  StartTimeLabel->SetString(Core::FromInt(int64_t(kMsPerSample * s)) + u" ms");
  const int64_t right = count - int64_t(s) > kWindow ? int64_t(kMsPerSample * s) + kWindow * kMsPerSample
                                                       : int64_t(count) * kMsPerSample;
  TimeLabel->SetString(Core::FromInt(right) + u" ms");
}

}  // namespace Page
