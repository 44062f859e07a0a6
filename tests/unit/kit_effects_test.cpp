// Effects and dialog transitions on the virtual clock.
#include <gtest/gtest.h>

#include "gui/unit/custom_effects.hpp"
#include "kit/effects/effects.hpp"
#include "kit/testing/driver.hpp"

using namespace Core;

namespace {

class KitEffects : public ::testing::Test {
 protected:
  // The runtime is reset after each test so effects and dialogs do not leak into the next one.
  void TearDown() override { ResetRuntime(); }
  TestDriver drv;
};

// Boxes start at the origin, so where they end up shows only the placement done by dialogs and
// transitions.
Ref<Group> Box(int w, int h) {
  auto g = New<Group>();
  g->SetBounds({0, 0, w, h});
  return g;
}

TEST_F(KitEffects, Int32EffectRunsItsCyclesAndWritesTheOutlet) {
  // Target gives the outlet a getter and a setter over a plain field, starting at -1 so the first
  // write shows.
  struct Target : Object {
    int32_t v = -1;
    int32_t Get() { return v; }
    void Set(int32_t x) { v = x; }
  };
  auto t = New<Target>();
  auto e = New<Effects::Int32Effect>();
  e->Value1 = 0;
  e->Value2 = 100;
  e->CycleDuration = 200;
  e->NoOfCycles = 2;
  e->Symmetric = true;
  e->Outlet = MakeOutlet<int32_t>(t, "V", &Target::Get, &Target::Set);
  int finished = 0;
  e->OnFinished = Slot::Function([&](Object*) { finished++; });
  // Enabling writes Value1 to the outlet at once, which changes v from -1 to 0.
  e->SetEnabled(true);
  EXPECT_EQ(t->v, 0);
  // After 100 ms of a 200 ms cycle from 0 to 100, the value is about 50.
  drv.RunFor(100);
  EXPECT_NEAR(e->Value, 50, 8);  // steps come every 16 ms
  // With Symmetric set, the second cycle runs from Value2 back to Value1. At 300 ms it is half-way
  // down.
  drv.RunFor(200);  // half-way back in the second cycle
  EXPECT_NEAR(t->v, 50, 8);
  EXPECT_EQ(finished, 0);
  // At 450 ms both 200 ms cycles are over, so the effect reports finishing once and disables
  // itself.
  drv.RunFor(150);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(t->v, 0);  // symmetric: ends where it began
  EXPECT_FALSE(e->Enabled());
  drv.RunFor(500);
  EXPECT_EQ(finished, 1);
}

TEST_F(KitEffects, FloatRotationNeverEnds) {
  auto e = New<Effects::FloatEffect>();
  e->Value1 = 0;
  e->Value2 = 360;
  e->CycleDuration = 1000;
  // Zero cycles means the effect never stops. After 5250 ms, 5 cycles are done and the value is
  // again about 90, since 250 ms into a 1000 ms sweep is a quarter of 360.
  e->NoOfCycles = 0;
  e->SetEnabled(true);
  drv.RunFor(250);
  EXPECT_NEAR(e->Value, 90, 6);
  drv.RunFor(5000);
  EXPECT_NEAR(e->Value, 90, 6);
  EXPECT_TRUE(e->Enabled());
  EXPECT_EQ(e->CyclesDone(), 5);
}

TEST_F(KitEffects, BlinkAndColour) {
  auto b = New<Effects::BoolEffect>();
  // Each cycle is 100 ms on and 200 ms off, 300 ms in all. At 50 ms the value is on, at 150 ms it
  // is in the pause, at 350 ms it is in the second cycle, and by 750 ms both cycles are over.
  b->SetLength(100);
  b->SetPause(200);
  b->NoOfCycles = 2;
  std::vector<std::pair<int64_t, bool>> seen;
  int64_t t0 = drv.Now();
  b->OnAnimate = Slot::Function([&](Object*) {
    if (seen.empty() || seen.back().second != b->Value) seen.push_back({drv.Now() - t0, b->Value});
  });
  b->SetEnabled(true);
  drv.RunFor(50);
  EXPECT_TRUE(b->Value);
  drv.RunFor(100);
  EXPECT_FALSE(b->Value);  // in the pause
  drv.RunFor(200);
  EXPECT_TRUE(b->Value);  // second cycle
  drv.RunFor(400);
  EXPECT_FALSE(b->Value);
  EXPECT_FALSE(b->Enabled());

  auto c = New<Effects::ColorEffect>();
  c->Value1 = Graphics::Hex(0x000000);
  c->Value2 = Graphics::Hex(0xFF0000);
  c->CycleDuration = 100;
  c->SetEnabled(true);
  // After twice its cycle duration, the colour holds Value2 exactly.
  drv.RunFor(200);
  EXPECT_EQ(c->Value, Graphics::Hex(0xFF0000));
}

TEST_F(KitEffects, DialogWithoutTransitionIsCentredAtOnce) {
  auto owner = Box(1000, 600);
  owner->SetPosition({100, 100});
  drv.root()->Add(owner);
  auto d = Box(200, 100);
  owner->PresentDialog(d);
  EXPECT_EQ(d->Owner(), owner.get());
  // The dialog is centred in the owner's own coordinates: (1000 - 200) / 2 = 400 and (600 - 100) /
  // 2 = 250. The owner's position of 100 is not added.
  EXPECT_EQ(d->Bounds(), (Rect{400, 250, 600, 350}));
  EXPECT_EQ(owner->TopDialog(), d);
  owner->DismissDialog(d);
  EXPECT_EQ(d->Owner(), nullptr);
  EXPECT_TRUE(owner->Dialogs().empty());
}

TEST_F(KitEffects, TransitionsEndAtTheRightPlaceAfterTheirDurations) {
  auto slideIn = Auto<CustomEffects::SlideLeftCentered>();
  auto up = Auto<CustomEffects::TopDownBoxUp>();
  auto d = Box(600, 300);
  drv.root()->PresentDialog(d, slideIn, up);
  // The root is 1280 x 800, so the slide ends at (1280 - 600) / 2 = 340 and (800 - 300) / 2 = 250.
  // Its checks at 250 ms and 510 ms bracket a run of about 500 ms.
  EXPECT_EQ(d->Bounds().x1, 1280);  // starts beyond the right edge
  drv.RunFor(250);
  EXPECT_GT(d->Bounds().x1, 340);
  EXPECT_LT(d->Bounds().x1, 1280);
  drv.RunFor(260);
  EXPECT_EQ(d->Bounds(), (Rect{340, 250, 940, 550}));
  EXPECT_FALSE(drv.root()->DialogTransitionRunning());

  // Dismissed with its own transition: leaves beyond the top edge in 200 ms.
  drv.root()->DismissDialog(d);
  EXPECT_EQ(d->Owner(), drv.root().get());
  drv.RunFor(100);
  EXPECT_LT(d->Bounds().y1, 250);
  EXPECT_EQ(d->Owner(), drv.root().get());
  drv.RunFor(110);
  EXPECT_EQ(d->Owner(), nullptr);
  EXPECT_EQ(d->Bounds().y1, -300);

  // Fade and scale: 150 ms each.
  auto f = Box(100, 100);
  // Fading starts from opacity 0. The box ends centred at (1280 - 100) / 2 = 590 and (800 - 100) /
  // 2 = 350.
  drv.root()->PresentDialog(f, Auto<CustomEffects::FadeInOutCentered>(), Auto<CustomEffects::ScaleCentered>());
  EXPECT_EQ(f->Opacity(), 0);
  drv.RunFor(160);
  EXPECT_EQ(f->Opacity(), 255);
  EXPECT_EQ(f->Bounds(), (Rect{590, 350, 690, 450}));
  drv.root()->DismissDialog(f);
  drv.RunFor(75);
  EXPECT_LT(f->RenderScale(), 0.9);
  drv.RunFor(80);
  EXPECT_EQ(f->Owner(), nullptr);
  EXPECT_EQ(f->RenderScale(), 1.0);  // reset for a later presentation

  // Down from above the top edge in 100 ms; an overriding transition on dismissal.
  auto box = Box(1280, 400);
  // The box drops from -400 to (800 - 400) / 2 = 200. On dismissal, the transition passed in
  // replaces the stored upward one.
  drv.root()->PresentDialog(box, Auto<CustomEffects::TopDownBoxDown>(), up);
  EXPECT_EQ(box->Bounds().y1, -400);
  drv.RunFor(110);
  EXPECT_EQ(box->Bounds().y1, 200);
  drv.root()->DismissDialog(box, Auto<CustomEffects::SlideRightCentered>());
  drv.RunFor(510);
  EXPECT_EQ(box->Owner(), nullptr);
  EXPECT_EQ(box->Bounds().x1, 1280);
}

TEST_F(KitEffects, OperationsWaitForTheRunningOneUnlessCombined) {
  auto fade = Auto<CustomEffects::FadeInOutCentered>();
  auto scrim = Box(1280, 800);
  auto popup = Box(600, 315);
  // One fade object serves both dialogs for presenting and dismissing.
  drv.root()->PresentDialog(scrim, fade, fade);
  // The popup is not attached until the scrim's 150 ms fade has finished.
  drv.root()->PresentDialog(popup, fade, fade);  // waits for the scrim
  EXPECT_EQ(popup->Owner(), nullptr);
  drv.RunFor(160);
  EXPECT_EQ(popup->Owner(), drv.root().get());
  EXPECT_LT(popup->Opacity(), 255);
  drv.RunFor(160);
  EXPECT_EQ(popup->Opacity(), 255);

  drv.root()->DismissDialog(popup);
  // The final true joins this dismissal to the pending one, so both dialogs fade out together and
  // are gone after about 150 ms.
  drv.root()->DismissDialog(scrim, nullptr, true);  // both go in one step
  drv.RunFor(75);
  EXPECT_LT(popup->Opacity(), 255);
  EXPECT_LT(scrim->Opacity(), 255);
  drv.RunFor(80);
  EXPECT_TRUE(drv.root()->Dialogs().empty());

  // Switching: the old one leaves while the new one comes.
  auto a = Box(200, 200), b = Box(200, 200);
  auto left = Auto<CustomEffects::SlideLeftCentered>();
  drv.root()->PresentDialog(a);
  // A leaves with the dismissal transition while b comes in. Both stay owned mid-way, and b ends
  // centred at (1280 - 200) / 2 = 540 and (800 - 200) / 2 = 300.
  drv.root()->SwitchToDialog(b, left, left, left);
  drv.RunFor(250);
  EXPECT_EQ(a->Owner(), drv.root().get());
  EXPECT_EQ(b->Owner(), drv.root().get());
  drv.RunUntilIdle();
  EXPECT_EQ(a->Owner(), nullptr);
  EXPECT_EQ(b->Bounds(), (Rect{540, 300, 740, 500}));
  EXPECT_EQ(drv.root()->Dialogs(), (std::vector<Ref<Group>>{b}));
}

}  // namespace
