// Graph drawing: a plot of 1030 x 450 pixels (grid and four curves of 512
// samples each, realistic fastening curves) drawn into a 1280 x 800 frame.
// BM_GraphNewCapture: every curve emptied and refilled (as a new frame does),
// the paths rebuilt and the plot drawn. BM_GraphRedraw: the plot drawn again
// as it is. The goal for a new capture is at most 2 ms.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "gui/unit/charts_graph.hpp"
#include "gui/unit/graph.hpp"
#include "kit/core/view.hpp"
#include "sim/toolsim/curves.hpp"

namespace {

constexpr int kSamples = 512;
constexpr Core::Rect kPlot{30, 80, 1060, 530};

struct Plot {
  Core::Ref<Core::Root> root = Core::New<Core::Root>();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800);
  cairo_t* cr = cairo_create(surface);
  std::array<Core::Ref<Unit::Graph>, 4> curves;
  std::array<std::vector<int16_t>, 4> samples;

  Plot() {
    root->SetBounds({0, 0, 1280, 800});
    auto back = Core::New<Views::Rectangle>();
    back->SetBounds({0, 0, 1280, 800});
    back->SetColor(Graphics::Hex(0xEDEDED));
    root->Add(back);
    auto grid = Core::Put<Charts::Graph>(*root, kPlot, "Grid");
    grid->OnSetBackColor(Graphics::Transparent);
    grid->OnSetHorzGridColor(Graphics::Hex(0xE0E0E0));
    grid->OnSetVertGridColor(Graphics::Hex(0xE0E0E0));
    grid->OnSetGridDistance({10, 10});
    toolsim::Result r;
    r.timeMs = 2560;
    const Graphics::Color colors[] = {Graphics::Hex(0xFF1414), Graphics::Hex(0x048204), Graphics::Hex(0x0085D2),
                                      Graphics::Hex(0xFA6800)};
    for (int c = 0; c < 4; c++) {
      samples[c] = toolsim::Curve(r, c + 1, kSamples);
      curves[c] = Core::Put<Unit::Graph>(*root, kPlot, "Curve");
      curves[c]->OnSetLineWidth(1);
      curves[c]->OnSetLineColor(colors[c]);
      curves[c]->OnSetMaxNoOfValues(65535);
    }
    Fill();
    root->Update(cr);
  }
  ~Plot() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  void Fill() {
    for (int c = 0; c < 4; c++) {
      auto& g = *curves[c];
      g.Clear();
      int peak = 1;
      for (int16_t v : samples[c]) {
        g.AddValue(float(v < 0 ? -v : v));
        peak = std::max(peak, v < 0 ? -v : int(v));
      }
      g.OnSetScaleX(float(kPlot.W()) / kSamples);
      g.OnSetScaleY(float(kPlot.H() - 10) / float(peak));
    }
  }
  void Draw() {
    root->InvalidateChildArea(kPlot);
    root->Update(cr);
    cairo_surface_flush(surface);
  }
};

void BM_GraphNewCapture(benchmark::State& state) {
  Plot p;
  for (auto _ : state) {
    p.Fill();
    p.Draw();
  }
  state.counters["samples"] = 4 * kSamples;
}
BENCHMARK(BM_GraphNewCapture)->Unit(benchmark::kMillisecond);

void BM_GraphRedraw(benchmark::State& state) {
  Plot p;
  for (auto _ : state) p.Draw();
}
BENCHMARK(BM_GraphRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
