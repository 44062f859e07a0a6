// Widget set: push, toggle and radio buttons through outlets, value bar,
// gauge swing, and the looks of the orange widgets.
#include <gtest/gtest.h>

#include "gui/unit/orange_widgets.hpp"
#include "kit/testing/driver.hpp"
#include "kit/widgets/widgets.hpp"

using namespace Core;

namespace {

// An owner with an int and a bool property whose setters notify observers.
class Owner : public Object {
 public:
  int32_t brightness = 1;
  bool enable = false;
  std::vector<int32_t> writes;
  int32_t OnGetBrightness() { return brightness; }
  void OnSetBrightness(int32_t v) {
    writes.push_back(v);
    brightness = v;
    NotifyObservers(this, "Brightness");
  }
  bool OnGetEnable() { return enable; }
  void OnSetEnable(bool v) {
    enable = v;
    NotifyObservers(this, "Enable");
  }
};

class KitWidgets : public ::testing::Test {
 protected:
  void TearDown() override { ResetRuntime(); }
  template <class T>
  Ref<T> Put(Rect r) {
    return Core::Put<T>(drv.root(), r);
  }
  TestDriver drv;
};

// A label's first visible character starts a fixed step after the circle,
// whether it begins with blanks or not and whether it wraps or not; a wrapped
// label's further lines start there too.
TEST_F(KitWidgets, RadioLabelsStartTogetherWhateverTheirBlanksAndLines) {
  struct Case {
    const char* label;
    bool wrap;
    size_t lines;
  } cases[] = {{"End", false, 1}, {"   End", false, 1}, {"  End", true, 1}, {"  Loosening (0.1 turn)", true, 2}};
  std::vector<double> starts;
  for (auto& c : cases) {
    auto r = Put<WidgetSet::RadioButton>({570, 100, 800, 150});
    r->LabelView()->SetWrapText(c.wrap);
    r->SetAppearance(Auto<OrangeWidgets::RadioButton35>());
    r->SetLabel(c.label);
    drv.RunFor(10);
    auto& text = *r->LabelView();
    EXPECT_EQ(c.lines, text.Lines().size()) << c.label;
    if (c.wrap) {
      for (auto& line : text.Lines()) EXPECT_NE(u' ', line.empty() ? u'x' : line.front()) << c.label;
    }
    double x1, y1, x2, y2;
    ASSERT_TRUE(text.InkBounds(x1, y1, x2, y2)) << c.label;
    starts.push_back(x1);
    EXPECT_EQ(S(c.label), r->GetLabel()) << "the label as given";
  }
  for (size_t i = 1; i < starts.size(); i++) EXPECT_NEAR(starts[0], starts[i], 1.0) << cases[i].label;
}

TEST_F(KitWidgets, RadioReleaseSlotSeesTheNewValue) {
  auto owner = New<Owner>();
  auto outlet = MakeOutlet<int32_t>(owner, "Brightness", &Owner::OnGetBrightness, &Owner::OnSetBrightness);
  std::vector<Ref<WidgetSet::RadioButton>> radios;
  for (int i = 0; i < 4; i++) {
    auto r = Put<WidgetSet::RadioButton>({40, 100 + i * 60, 340, 150 + i * 60});
    r->SetAppearance(Auto<OrangeWidgets::RadioButton40>());
    r->SetLabel(("   " + std::to_string(25 * (i + 1)) + " %%").c_str());
    r->SetSelector(i);
    r->SetOutlet(outlet);
    radios.push_back(r);
  }
  std::vector<int32_t> seen;
  for (auto& r : radios) r->OnRelease = Slot::Function([&](Object*) { seen.push_back(owner->brightness); });
  EXPECT_TRUE(radios[1]->Checked());
  EXPECT_EQ(radios[1]->FaceFrame(), 5);
  EXPECT_EQ(radios[2]->FaceFrame(), 2);

  ASSERT_TRUE(drv.TapText("   75 %"));
  EXPECT_EQ(seen, (std::vector<int32_t>{2}));
  EXPECT_EQ(owner->writes, (std::vector<int32_t>{2}));
  EXPECT_TRUE(radios[2]->Checked());
  EXPECT_FALSE(radios[1]->Checked());
  EXPECT_EQ(radios[1]->FaceFrame(), 2);

  // A disabled radio button takes no touch.
  radios[0]->SetEnabled(false);
  drv.Pass();
  EXPECT_EQ(radios[0]->FaceFrame(), 0);
  drv.Tap(TestDriver::CenterOf(*radios[0]));
  EXPECT_EQ(owner->brightness, 2);
  EXPECT_EQ(seen.size(), 1u);
  // The owner's own change shows in the buttons.
  owner->OnSetBrightness(3);
  drv.Pass();
  EXPECT_TRUE(radios[3]->Checked());
  EXPECT_EQ(radios[3]->FaceFrame(), 5);
}

TEST_F(KitWidgets, ToggleWritesItsOutletAndPushActivatesOnlyInside) {
  drv.TapGap = 400;  // taps apart, not a rapid series
  auto owner = New<Owner>();
  auto t = Put<WidgetSet::ToggleButton>({40, 100, 340, 150});
  t->SetAppearance(Auto<OrangeWidgets::CheckBox35>());
  t->SetOutlet(MakeOutlet<bool>(owner, "Enable", &Owner::OnGetEnable, &Owner::OnSetEnable));
  EXPECT_EQ(t->FaceFrame(), 2);
  drv.Tap(TestDriver::CenterOf(*t));
  EXPECT_TRUE(owner->enable);
  EXPECT_EQ(t->FaceFrame(), 5);
  drv.Press(TestDriver::CenterOf(*t));
  EXPECT_EQ(t->FaceFrame(), 7);  // on, pressed
  drv.Release(TestDriver::CenterOf(*t));
  EXPECT_FALSE(owner->enable);

  auto b = Put<WidgetSet::PushButton>({700, 500, 900, 600});
  b->SetAppearance(Auto<OrangeWidgets::PushButton_Small>());
  b->SetLabel("OK");
  EXPECT_EQ(b->Bounds(), (Rect{700, 500, 820, 545}));  // the look's fixed size
  int activated = 0, released = 0;
  b->OnActivate = Slot::Function([&](Object*) { activated++; });
  b->OnRelease = Slot::Function([&](Object*) { released++; });
  drv.Press({760, 520});
  EXPECT_EQ(b->FaceFrame(), 3);
  EXPECT_EQ(ColorOf(*b->LabelView()), Graphics::White);
  drv.Release({760, 520});
  EXPECT_EQ(ColorOf(*b->LabelView()), Graphics::Hex(0x313131));
  drv.RunFor(500);
  drv.Press({760, 520});
  drv.Move({100, 100});  // slid off: neither activated nor released
  EXPECT_EQ(b->FaceFrame(), 2);
  drv.Release({100, 100});
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(released, 1);
}

TEST_F(KitWidgets, ValueBarAndGauge) {
  auto bar = Put<WidgetSet::HorizontalValueBar>({10, 10, 500, 100});
  bar->SetAppearance(Auto<OrangeWidgets::HorizontalValueBar_Medium>());
  EXPECT_EQ(bar->Bounds(), (Rect{10, 10, 250, 31}));
  bar->SetRange(0, 100);
  bar->SetCurrentValue(25);
  EXPECT_EQ(bar->ValuePosition(), 60);
  bar->SetCurrentValue(150);
  EXPECT_EQ(bar->CurrentValue(), 100);

  auto g = Put<WidgetSet::Gauge>({600, 100, 760, 260});
  g->SetAppearance(Auto<OrangeWidgets::Gauge_Medium>());
  g->SetRange(0, 1000);
  EXPECT_DOUBLE_EQ(g->NeedleAngle(), 90);
  g->SetCurrentValue(500);
  drv.RunFor(400);
  EXPECT_GT(g->ShownValue(), 0);
  EXPECT_LT(g->ShownValue(), 500);
  drv.RunFor(410);
  EXPECT_EQ(g->ShownValue(), 500);
  EXPECT_DOUBLE_EQ(g->NeedleAngle(), -90);
}

TEST_F(KitWidgets, SliderFollowsTheFinger) {
  auto s = Put<WidgetSet::HorizontalSlider>({100, 100, 300, 140});
  s->SetRange(0, 10);
  int changes = 0;
  s->OnChange = Slot::Function([&](Object*) { changes++; });
  drv.Drag({110, 120}, {200, 120}, 4, 80);
  EXPECT_EQ(s->CurrentValue(), 5);
  EXPECT_GT(changes, 0);
  auto v = Put<WidgetSet::VerticalSlider>({400, 100, 440, 300});
  v->SetRange(0, 100);
  drv.Tap({420, 150});
  EXPECT_EQ(v->CurrentValue(), 75);  // the top is the maximum
}

TEST_F(KitWidgets, SliderWithATravelInsetReachesItsEndsInsideItsBounds) {
  auto look = New<WidgetSet::SliderConfig>();
  look->TravelInset = 20;
  drv.TapGap = 400;  // separate taps, not a series
  auto v = Put<WidgetSet::VerticalSlider>({400, 100, 440, 300});
  v->SetAppearance(look);
  v->SetRange(0, 100);
  drv.Tap({420, 120});  // the inset top: the maximum
  EXPECT_EQ(100, v->CurrentValue());
  drv.Tap({420, 200});
  EXPECT_EQ(50, v->CurrentValue());
  drv.Tap({420, 295});  // beyond the inset bottom: the minimum
  EXPECT_EQ(0, v->CurrentValue());
}

// Properties as the device object has them: const getters, setters that
// return a value, and uint8 flags.
class Device : public Object {
 public:
  int32_t brightness = 50;
  uint8_t debug = 0;
  int32_t OnGetBrightness() const { return brightness; }
  int32_t OnSetBrightness(int32_t v) {
    brightness = v;
    NotifyObservers(this, "Brightness");
    return v;
  }
  uint8_t OnGetDebug() const { return debug; }
  void OnSetDebug(uint8_t v) {
    debug = v;
    NotifyObservers(this, "Debug");
  }
};

TEST_F(KitWidgets, OutletsBindConstGettersValueSettersFlagsAndOpacity) {
  drv.TapGap = 400;  // taps apart, not a rapid series
  auto dev = New<Device>();
  // Radio buttons on an int32 property with a const getter and a setter returning int32.
  auto level = MakeOutlet<int32_t>(dev, "Brightness", &Device::OnGetBrightness, &Device::OnSetBrightness);
  std::vector<Ref<WidgetSet::RadioButton>> radios;
  for (int i = 0; i < 2; i++) {
    auto r = Put<WidgetSet::RadioButton>({40, 100 + i * 60, 340, 150 + i * 60});
    r->SetSelector(50 + i * 30);
    r->SetOutlet(level);
    radios.push_back(r);
  }
  EXPECT_TRUE(radios[0]->Checked());
  drv.Tap(TestDriver::CenterOf(*radios[1]));
  EXPECT_EQ(dev->brightness, 80);
  EXPECT_TRUE(radios[1]->Checked());

  // A toggle on a uint8 flag: any value but 0 is on; a write stores 1 or 0.
  auto t = Put<WidgetSet::ToggleButton>({40, 300, 340, 350});
  t->SetOutlet(MakeOutlet<bool>(dev, "Debug", &Device::OnGetDebug, &Device::OnSetDebug));
  EXPECT_FALSE(t->Checked());
  drv.Tap(TestDriver::CenterOf(*t));
  EXPECT_EQ(dev->debug, 1);
  drv.Tap(TestDriver::CenterOf(*t));
  EXPECT_EQ(dev->debug, 0);
  dev->OnSetDebug(2);
  EXPECT_TRUE(t->Checked());

  // An effect fading a view in through its opacity.
  auto shade = Put<Views::Rectangle>({0, 0, 1280, 800});
  shade->SetOpacity(0);
  auto fade = New<Effects::Int32Effect>();
  fade->Value1 = 0;
  fade->Value2 = 200;
  fade->CycleDuration = 150;
  fade->Outlet = MakeOutlet<int32_t>(shade, "Opacity", &View::Opacity, &View::SetOpacity);
  EXPECT_EQ(fade->Outlet.Get(), 0);
  fade->SetEnabled(true);
  drv.RunFor(200);
  EXPECT_EQ(shade->Opacity(), 200);
}

}  // namespace
