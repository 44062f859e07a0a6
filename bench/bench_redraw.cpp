// Redraw: a full screen of texts, frames and images against a redraw of one
// changed number on it, and against a plain copy of one frame; and the full
// redraw of every screen of the screenshot tour against a frame copy.
//   BM_Screen/<shot>: one screen (the tour's shot, e.g. operation-job-
//     fastening-picture: the job-mode screen with its work picture) redrawn
//     whole and a frame copied, in turns: full_over_frame_copy on the
//     thread's CPU time (the medians full_cpu_us and frame_copy_cpu_us), and
//     beside it on the wall clock (full_us, frame_copy_us,
//     full_over_frame_copy_wall).
// After the run one line names the screen whose redraw costs the most copies.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "kit/views/views.hpp"
#include "resources/bitmaps.hpp"
#include "tests/support/tree.hpp"
#include "tests/tour/tour.hpp"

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

// A full redraw and a frame copy, each timed, in turns, on the thread's CPU
// time (which other processes on a busy machine hardly change) and on the
// wall clock; the medians of each (a turn that another process interrupts
// does not count).
struct Turns {
  std::vector<double> full, copy, fullWall, copyWall;
  static double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  }
  static double Ratio(const std::vector<double>& a, const std::vector<double>& b) {
    double d = Median(b);
    return d > 0 ? Median(a) / d : 0;
  }
  double Ratio() const { return Ratio(full, copy); }
  double WallRatio() const { return Ratio(fullWall, copyWall); }
};

// CPU time of the calling thread, µs.
double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

void Measure(benchmark::State& state, const Core::Ref<Core::Root>& root, Turns& t) {
  using Clock = std::chrono::steady_clock;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800);
  cairo_t* cr = cairo_create(surface);
  std::vector<uint32_t> from(1280 * 800, 0xFF202020), to(1280 * 800);
  root->InvalidateAll();
  root->Update(cr);  // what is made on the first draw is not counted
  for (auto _ : state) {
    double c0 = ThreadCpuUs();
    auto t0 = Clock::now();
    root->InvalidateAll();
    root->Update(cr);
    cairo_surface_flush(surface);
    auto t1 = Clock::now();
    double c1 = ThreadCpuUs();
    std::memcpy(to.data(), from.data(), to.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    double c2 = ThreadCpuUs();
    t.full.push_back(c1 - c0);
    t.copy.push_back(c2 - c1);
    t.fullWall.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    t.copyWall.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// Ratio of each screen measured, by the shot's name.
std::map<std::string, double>& Ratios() {
  static std::map<std::string, double> ratios;
  return ratios;
}

void BM_Screen(benchmark::State& state, const tour::Shot* shot) {
  Turns t;
  std::string error = tour::RunShot(*shot, [&](Core::TestDriver&, const Core::Ref<Core::Root>& root) {
    Measure(state, root, t);
    return std::string();
  });
  if (!error.empty()) return state.SkipWithError(error.c_str());
  if (t.full.empty()) return;
  state.counters["full_cpu_us"] = Turns::Median(t.full);
  state.counters["frame_copy_cpu_us"] = Turns::Median(t.copy);
  state.counters["full_over_frame_copy"] = t.Ratio();
  state.counters["full_us"] = Turns::Median(t.fullWall);
  state.counters["frame_copy_us"] = Turns::Median(t.copyWall);
  state.counters["full_over_frame_copy_wall"] = t.WallRatio();
  double& worst = Ratios()[shot->Name()];
  worst = std::max(worst, t.Ratio());
}

}  // namespace

// The tour's shots register themselves while the program starts; each becomes
// a benchmark here. They build their screens in a working folder of their own.
int main(int argc, char** argv) {
  char* dir = g_dir_make_tmp("qtdredraw-XXXXXX", nullptr);
  if (!dir || chdir(dir) != 0) return 1;
  ProgramBitmaps::Register();
  for (const auto& shot : tour::Shots())
    benchmark::RegisterBenchmark(("BM_Screen/" + shot.Name()).c_str(), BM_Screen, &shot)
        ->Iterations(40)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Core::Clock::UseVirtual(false);
  auto& r = Ratios();
  if (!r.empty()) {
    auto worst = std::max_element(r.begin(), r.end(), [](auto& a, auto& b) { return a.second < b.second; });
    std::vector<double> all;
    for (auto& [name, ratio] : r) all.push_back(ratio);
    std::sort(all.begin(), all.end());
    std::printf("screens redrawn whole: %zu, full redraw / frame copy on CPU time: median %.2f, most %.2f (%s)\n",
                all.size(), all[all.size() / 2], worst->second, worst->first.c_str());
  }
  if (chdir("/") == 0) test::RemoveTree(dir);
  g_free(dir);
  return 0;
}
