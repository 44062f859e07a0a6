// Redraw: a full screen of texts, frames and images against a redraw of one
// changed number on it, and against a plain copy of one frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "kit/views/views.hpp"
#include "resources/bitmaps.hpp"

namespace {

struct Screen {
  Core::Ref<Core::Root> root = Core::New<Core::Root>();
  Core::Ref<Views::Text> number;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800);
  cairo_t* cr = cairo_create(surface);
  int counter = 0;

  Screen() {
    ProgramBitmaps::Register();
    auto icons = Resources::GetBitmap("BitmapCommonIcons30");
    auto rr = Resources::GetBitmap("BitmapRoundRect");
    for (int row = 0; row < 16; row++) {
      for (int col = 0; col < 5; col++) {
        Core::Rect cell{col * 256 + 4, row * 50 + 2, col * 256 + 252, row * 50 + 48};
        auto f = Core::New<Views::Frame>();
        f->SetBitmap(rr);
        f->SetColor(Graphics::Hex(0xDDDDDD));
        f->SetBounds(cell);
        root->Add(f);
        auto img = Core::New<Views::Image>();
        img->SetBitmap(icons);
        img->SetFrameNumber((row * 5 + col) % 40);
        img->SetColor(Graphics::Hex(0xB80000));
        img->SetBounds({cell.x1 + 8, cell.y1 + 8, cell.x1 + 38, cell.y1 + 38});
        root->Add(img);
        auto t = Core::New<Views::Text>();
        t->SetFont(Resources::FontN25());
        t->SetColor(Graphics::Hex(0x313131));
        t->SetAlignment(Views::AlignHorzLeft | Views::AlignVertCenter);
        t->SetBounds({cell.x1 + 46, cell.y1, cell.x2 - 60, cell.y2});
        t->SetString(Core::S("Torque " + std::to_string(row * 5 + col)));
        root->Add(t);
        auto n = Core::New<Views::Text>();
        n->SetFont(Resources::FontE25());
        n->SetColor(Graphics::Hex(0x0085D2));
        n->SetAlignment(Views::AlignHorzRight | Views::AlignVertCenter);
        n->SetBounds({cell.x2 - 60, cell.y1, cell.x2 - 8, cell.y2});
        n->SetString(Core::FromInt(row * col));
        root->Add(n);
        number = n;
      }
    }
    root->Update(cr);
  }
  ~Screen() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  void Full() {
    root->InvalidateAll();
    root->Update(cr);
    cairo_surface_flush(surface);
  }
  void One() {
    number->SetString(Core::FromInt(++counter % 1000));
    root->Update(cr);
    cairo_surface_flush(surface);
  }
};

void BM_FullRedraw(benchmark::State& state) {
  Screen s;
  for (auto _ : state) s.Full();
  state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_OneNumberRedraw(benchmark::State& state) {
  Screen s;
  for (auto _ : state) s.One();
  state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneNumberRedraw)->Unit(benchmark::kMicrosecond);

// All in one run: how many times cheaper the redraw of one changed number is,
// and how many copies of a whole 1280 x 800 frame a full redraw costs.
void BM_RedrawRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Screen s;
  std::vector<uint32_t> from(1280 * 800, 0xFF202020), to(1280 * 800);
  double full = 0, one = 0, copy = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    s.Full();
    auto t1 = Clock::now();
    s.One();
    auto t2 = Clock::now();
    std::memcpy(to.data(), from.data(), to.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    auto t3 = Clock::now();
    full += std::chrono::duration<double, std::micro>(t1 - t0).count();
    one += std::chrono::duration<double, std::micro>(t2 - t1).count();
    copy += std::chrono::duration<double, std::micro>(t3 - t2).count();
  }
  double n = double(state.iterations());
  state.counters["full_us"] = full / n;
  state.counters["one_number_us"] = one / n;
  state.counters["frame_copy_us"] = copy / n;
  state.counters["full_over_one"] = one > 0 ? full / one : 0;
  state.counters["full_over_frame_copy"] = copy > 0 ? full / copy : 0;
}
BENCHMARK(BM_RedrawRatio)->Unit(benchmark::kMillisecond);

}  // namespace
