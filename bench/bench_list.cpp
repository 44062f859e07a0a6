// A 60-step slide of a 200-row list, each step redrawn: frames per second.
#include <benchmark/benchmark.h>

#include "kit/core/list.hpp"
#include "kit/views/views.hpp"

namespace {

// A list row of three views (background, number and name), made by the list through SetItemClass
// and laid out to the row's size.
class Row : public Core::Group {
 public:
  Core::Ref<Views::Rectangle> back = Core::New<Views::Rectangle>();
  Core::Ref<Views::Text> number = Core::New<Views::Text>();
  Core::Ref<Views::Text> name = Core::New<Views::Text>();
  void Init() override {
    back->SetColor(Graphics::White);
    number->SetFont(Resources::FontN25());
    name->SetFont(Resources::FontN25());
    name->SetAlignment(Views::AlignHorzLeft | Views::AlignVertCenter);
    Add(back);
    Add(number);
    Add(name);
  }
  void UpdateLayout(Core::Point s) override {
    // The background stops one pixel short of the row's height, which leaves a one-pixel line
    // between rows.
    back->SetBounds({0, 0, s.x, s.y - 1});
    number->SetBounds({0, 0, 80, s.y});
    name->SetBounds({90, 0, s.x, s.y});
  }
  void UpdateViewState(uint32_t st) override {
    // Only the selected state changes the row, tinting its background; every other row stays
    // white.
    back->SetColor(st & Core::StateSelected ? Graphics::Hex(0x0085D2, 100) : Graphics::White);
  }
};

void BM_ListSlide60(benchmark::State& state) {
  auto root = Core::New<Core::Root>();
  auto list = Core::New<Core::VerticalList>();
  list->SetBounds({25, 160, 1255, 700});
  list->SetItemHeight(60);
  list->SetItemClass<Row>();
  // Called for each row the list loads: CurrentItem is the row's index and CurrentView its view,
  // so row 0 shows "1" and "Job number 1".
  list->OnLoadItem = Core::Slot::Function([&](Core::Object*) {
    auto r = std::static_pointer_cast<Row>(list->CurrentView);
    r->number->SetString(Core::FromInt(list->CurrentItem + 1));
    r->name->SetString(Core::S("Job number " + std::to_string(list->CurrentItem + 1)));
  });
  list->SetNoOfItems(200);
  // The third row is selected, so one tinted row is part of what each slide draws.
  list->SetSelectedItem(2);
  root->Add(list);
  auto slide = Core::New<Core::SlideTouchHandler>();
  slide->SetBounds(list->Bounds());
  slide->SnapDuration = 0;
  root->Add(slide);
  list->SetSlideHandler(slide);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800);
  cairo_t* cr = cairo_create(s);
  root->Update(cr);
  int dir = -1;
  int64_t frames = 0;
  for (auto _ : state) {
    // The touch goes down at y 690 and moves up 8 px per step; 60 steps make 480 px, ending at
    // 210. The next iteration starts at 170 and moves down to 650.
    root->DriveMultiTouchHitting(true, 0, {600, dir < 0 ? 690 : 170});
    for (int i = 1; i <= 60; i++) {
      root->DriveMultiTouchMovement(0, {600, (dir < 0 ? 690 : 170) + dir * i * 8});
      root->Update(cr);
      frames++;
    }
    // The release is at the slide's last point, so it adds no further movement.
    root->DriveMultiTouchHitting(false, 0, {600, (dir < 0 ? 690 : 170) + dir * 480});
    Core::ProcessSignals();
    root->Update(cr);
    // The direction flips each iteration, so the list slides back and forth and never runs past
    // its 200 rows.
    dir = -dir;
  }
  state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  // The number of row views the list built over the whole run.
  state.counters["rows_made"] = list->RowsMade();
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}
BENCHMARK(BM_ListSlide60)->Unit(benchmark::kMillisecond);

}  // namespace
