// Touch handlers and keys on the virtual clock: hold, taps, sliding off,
// hand-over of wipes, swallowing, wipe directions, quads and modality.
#include <gtest/gtest.h>

#include "kit/core/list.hpp"
#include "kit/testing/driver.hpp"
#include "kit/views/views.hpp"

using namespace Core;

namespace {

struct Log {
  std::vector<std::string> lines;
  Slot Rec(const std::string& what, std::function<std::string(Object*)> extra = nullptr) {
    return Slot::Function([this, what, extra](Object* s) { lines.push_back(what + (extra ? extra(s) : "")); });
  }
};

Ref<SimpleTouchHandler> Handler(const Ref<Group>& g, Rect r) { return Put<SimpleTouchHandler>(g, r); }

// A list of 20 rows 50 px high, 400 x 300 at the root's corner.
Ref<VerticalList> PutList(TestDriver& drv) {
  auto list = New<VerticalList>();
  list->SetBounds({0, 0, 400, 300});
  list->SetItemHeight(50);
  list->SetItemClass<Group>();
  list->SetNoOfItems(20);
  drv.root()->Add(list);
  return list;
}

class KitTouch : public ::testing::Test {
 protected:
  void TearDown() override { ResetRuntime(); }
  TestDriver drv;
  Log log;
};

TEST_F(KitTouch, HoldRepeatsEvery50msWithTheTimeHeld) {
  auto h = Handler(drv.root(), {100, 100, 200, 200});
  std::vector<int> holds;
  h->OnHold = Slot::Function([&](Object*) { holds.push_back(h->HoldTime); });
  h->OnRelease = log.Rec("release");
  drv.Press({150, 150});
  drv.RunFor(520);
  EXPECT_EQ(holds, (std::vector<int>{50, 100, 150, 200, 250, 300, 350, 400, 450, 500}));
  // Sliding off does not end the touch; the release still comes, outside.
  drv.Move({400, 400});
  drv.RunFor(100);
  EXPECT_EQ(holds.size(), 12u);
  drv.Release({400, 400});
  EXPECT_EQ(log.lines, (std::vector<std::string>{"release"}));
  EXPECT_FALSE(h->Inside);
  EXPECT_FALSE(h->AutoDeflected);
  EXPECT_EQ(h->HoldTime, 620);
  drv.RunFor(200);
  EXPECT_EQ(holds.size(), 12u);  // no hold after the release
}

TEST_F(KitTouch, RapidTapsAreCountedUpToTheMaximum) {
  auto many = Handler(drv.root(), {0, 0, 100, 100});
  many->MaxStrikeCount = 100;
  drv.TapGap = 0;
  std::vector<int> strikes;
  many->OnRelease = Slot::Function([&](Object*) { strikes.push_back(many->StrikeCount); });
  for (int i = 0; i < 5; i++) {
    drv.Tap({50, 50});
    drv.RunFor(100);
  }
  EXPECT_EQ(strikes, (std::vector<int>{1, 2, 3, 4, 5}));
  drv.RunFor(1000);
  drv.Tap({50, 50});
  EXPECT_EQ(strikes.back(), 1);  // a pause starts a new series

  // A handler that takes single taps ignores the quick repeats.
  auto single = Handler(drv.root(), {200, 0, 300, 100});
  int released = 0;
  single->OnRelease = Slot::Function([&](Object*) { released++; });
  for (int i = 0; i < 3; i++) {
    drv.Tap({250, 50});
    drv.RunFor(100);
  }
  EXPECT_EQ(released, 1);
  drv.RunFor(500);
  drv.Tap({250, 50});
  EXPECT_EQ(released, 2);
}

TEST_F(KitTouch, WipeIsHandedOverToTheSlideHandlerBelow) {
  auto list = PutList(drv);
  auto slide = New<SlideTouchHandler>();
  slide->SetBounds({0, 0, 400, 300});
  slide->SnapNext = {0, 50};
  drv.root()->Add(slide);
  list->SetSlideHandler(slide);
  auto tap = Handler(drv.root(), {0, 0, 400, 300});
  tap->RetargetCondition = WipeUp | WipeDown;
  tap->OnRelease = log.Rec("release", [&](Object*) { return tap->AutoDeflected ? " taken" : ""; });

  drv.Drag({200, 250}, {200, 130}, 6, 120);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"release taken"}));
  drv.RunUntilIdle();
  EXPECT_EQ(list->ScrollOffset(), -100);  // dragged 120 less the hand-over, snapped to 50
  EXPECT_FALSE(slide->Sliding);

  // A sideways movement stays with the tap handler.
  log.lines.clear();
  drv.Drag({100, 100}, {160, 100}, 3, 60);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"release"}));
  EXPECT_EQ(list->ScrollOffset(), -100);
}

// A touch counts as released over its handler when it is lifted on the
// area or within a finger's jitter of its edge, never when it was taken over;
// a quad's edges count, not its bounds' corners.
TEST_F(KitTouch, ReleasedOverMeansLiftedWithinTheJitterOfTheArea) {
  auto rect = Handler(drv.root(), {200, 200, 300, 260});
  auto quad = Handler(drv.root(), {600, 200, 800, 400});
  quad->SetQuad({700, 200}, {800, 300}, {700, 400}, {600, 300});  // a diamond
  struct Case {
    const char* what;
    Ref<SimpleTouchHandler> h;
    Point press, release;
    bool over;
  } cases[] = {
      {"tap", rect, {250, 230}, {250, 230}, true},
      {"a few px of jitter", rect, {250, 230}, {254, 227}, true},
      {"on the last column", rect, {250, 230}, {299, 230}, true},
      {"10 px above", rect, {250, 204}, {250, 190}, true},
      {"10 px below", rect, {250, 255}, {250, 269}, true},
      {"10 px left", rect, {204, 230}, {190, 230}, true},
      {"10 px right", rect, {295, 230}, {309, 230}, true},
      {"16 px above", rect, {250, 204}, {250, 184}, true},
      {"17 px above", rect, {250, 204}, {250, 183}, false},
      {"20 px above", rect, {250, 204}, {250, 180}, false},
      {"20 px below", rect, {250, 255}, {250, 279}, false},
      {"20 px left", rect, {204, 230}, {180, 230}, false},
      {"20 px right", rect, {295, 230}, {319, 230}, false},
      {"150 px below", rect, {250, 255}, {250, 409}, false},
      {"150 px right", rect, {295, 230}, {449, 230}, false},
      {"10 px off a slanted edge", quad, {700, 300}, {757, 243}, true},
      {"the bounds' corner", quad, {700, 300}, {605, 205}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drv.RunFor(500);
    drv.Press(c.press);
    drv.Move(c.release);
    drv.Release(c.release);
    EXPECT_EQ(c.over, c.h->ReleasedOver());
    EXPECT_EQ(c.over, Core::ReleasedOver(c.h.get()));
  }
  drv.RunFor(500);
  drv.Press({250, 230});
  EXPECT_FALSE(rect->ReleasedOver()) << "not before the release";
  drv.Release({250, 230});
  EXPECT_TRUE(rect->ReleasedOver());
}

// A touch that another handler took over is not released over the first one,
// even when it is lifted back on it; a list's tapped row is the one pressed
// and lifted on.
TEST_F(KitTouch, ATakenOverTouchIsNotReleasedOver) {
  auto list = PutList(drv);
  auto slide = Put<SlideTouchHandler>(drv.root(), {0, 0, 400, 300});
  list->SetSlideHandler(slide);
  auto tap = Handler(drv.root(), {0, 0, 400, 300});
  tap->RetargetCondition = WipeUp | WipeDown;
  drv.Press({200, 100});
  drv.Move({200, 130});
  drv.Move({200, 102});
  drv.Release({200, 102});
  EXPECT_TRUE(tap->AutoDeflected);
  EXPECT_FALSE(tap->ReleasedOver());
  EXPECT_EQ(-1, list->TappedItem(*tap));
  drv.RunFor(1000);
  ASSERT_EQ(0, list->ScrollOffset());
  drv.Tap({200, 120});
  EXPECT_EQ(2, list->TappedItem(*tap));
  // Sideways off the row that was pressed: no row, though over the list.
  drv.RunFor(500);
  drv.Press({200, 120});
  drv.Move({240, 120});
  drv.Release({240, 170});
  EXPECT_TRUE(tap->ReleasedOver());
  EXPECT_EQ(-1, list->TappedItem(*tap));
}

TEST_F(KitTouch, AHandlerWithoutActionSwallowsTouches) {
  auto below = Handler(drv.root(), {0, 0, 1280, 800});
  below->OnPress = log.Rec("below");
  auto scrim = Handler(drv.root(), {0, 0, 1280, 800});  // no slots
  drv.Tap({640, 400});
  EXPECT_TRUE(log.lines.empty());
  scrim->SetEnabled(false);
  drv.Tap({640, 400});
  EXPECT_EQ(log.lines, (std::vector<std::string>{"below"}));
  // A disabled group hands no touch to its handlers.
  auto g = New<Group>();
  g->SetBounds({0, 0, 100, 100});
  drv.root()->Add(g);
  auto inner = Handler(g, {0, 0, 100, 100});
  inner->OnPress = log.Rec("inner");
  g->SetEnabled(false);
  drv.Tap({50, 50});
  EXPECT_EQ(log.lines.back(), "below");
}

TEST_F(KitTouch, WipeDirections) {
  auto top = New<WipeTouchHandler>();
  top->SetBounds({0, 0, 1280, 50});
  top->Directions = WipeDown;
  top->OnWipe = log.Rec("down");
  drv.root()->Add(top);
  auto screen = New<WipeTouchHandler>();
  screen->SetBounds({0, 50, 1280, 800});
  screen->Directions = WipeUp | WipeUpLeft | WipeUpRight;
  screen->OnWipe = log.Rec("up", [&](Object*) { return " " + std::to_string(screen->Direction); });
  drv.root()->Add(screen);

  drv.Drag({600, 20}, {600, 300});
  drv.Drag({600, 20}, {600, 0});      // upwards on the top strip: nothing
  drv.Drag({600, 700}, {600, 500});   // up
  drv.Drag({600, 700}, {450, 550});   // up-left
  drv.Drag({600, 700}, {750, 550});   // up-right
  drv.Drag({600, 500}, {600, 700});   // down on the screen: nothing
  drv.Drag({600, 500}, {610, 510});   // too short
  EXPECT_EQ(log.lines, (std::vector<std::string>{"down", "up 4", "up 16", "up 32"}));
  EXPECT_EQ(Direction8({-10, 10}), uint32_t(WipeDownLeft));
  EXPECT_EQ(Direction8({10, 9}), uint32_t(WipeDownRight));
  EXPECT_EQ(Direction8({10, 2}), uint32_t(WipeRight));
}

TEST_F(KitTouch, QuadCornersBoundTheAreaAndFollowTheBounds) {
  drv.TapGap = 400;  // taps apart, not a rapid series
  auto below = Handler(drv.root(), {0, 0, 400, 400});
  below->OnPress = log.Rec("below");
  auto tri = Handler(drv.root(), {0, 0, 1, 1});
  tri->OnPress = log.Rec("quad");
  // A diamond inside (100, 100)-(300, 300).
  tri->SetQuad({200, 100}, {300, 200}, {200, 300}, {100, 200});
  drv.Tap({200, 200});
  drv.Tap({110, 110});  // in the bounds, outside the diamond
  EXPECT_EQ(log.lines, (std::vector<std::string>{"quad", "below"}));
  tri->SetBounds({100, 100, 500, 300});  // twice as wide: the corners follow
  EXPECT_EQ(tri->Corner(1), (Point{500, 200}));
  log.lines.clear();
  drv.Tap({440, 200});
  EXPECT_EQ(log.lines, (std::vector<std::string>{"quad"}));
}

// A group with a button covering it, that logs its taps.
Ref<Group> Panel(const Ref<Group>& owner, Rect r, Log& log, const std::string& name) {
  auto g = New<Group>();
  g->SetBounds(r);
  auto h = New<SimpleTouchHandler>();
  h->SetBounds({0, 0, r.W(), r.H()});
  h->OnRelease = log.Rec(name);
  g->Add(h);
  auto k = New<KeyPressHandler>();
  k->OnPress = log.Rec(name + " key");
  g->Add(k);
  owner->PresentDialog(g);
  return g;
}

TEST_F(KitTouch, OnlyTheTopModalGroupReceivesTouchesAndKeys) {
  drv.TapGap = 400;  // taps apart, not a rapid series
  auto screen = Panel(drv.root(), {0, 0, 1280, 800}, log, "screen");
  drv.Tap({50, 50});
  drv.Key(KeyCode::Ok);
  auto numpad = Panel(drv.root(), {0, 0, 400, 500}, log, "numpad");
  EXPECT_EQ(numpad->Bounds(), (Rect{440, 150, 840, 650}));  // centred at once
  numpad->BeginModal();
  drv.Tap({50, 50});    // the screen, outside the numpad: nothing
  drv.Tap({500, 200});  // the numpad
  auto error = Panel(drv.root(), {0, 0, 600, 315}, log, "error");
  error->BeginModal();
  EXPECT_EQ(drv.Modals(), (std::vector<Ref<Group>>{numpad, error}));
  drv.Tap({450, 160});  // the numpad, not part of the error: nothing
  drv.Key(KeyCode::Ok);
  drv.Tap({640, 400});  // the error
  error->EndModal();
  drv.root()->DismissDialog(error);
  drv.Tap({450, 160});  // the numpad again
  numpad->EndModal();
  drv.root()->DismissDialog(numpad);
  drv.Tap({50, 50});
  EXPECT_EQ(log.lines, (std::vector<std::string>{"screen", "screen key", "numpad", "error key", "error", "numpad",
                                                 "screen"}));
  EXPECT_TRUE(drv.Modals().empty());
  EXPECT_EQ(drv.Dialogs(), (std::vector<Ref<Group>>{screen}));
}

}  // namespace
