// The button, the level bar, the list box and radio rows without a tool:
// touches, holds, the fill and text of the bar, the owner's own touch
// handling, radio labels that read as their own circles'.
#include "gui/unit/button_rect.hpp"
#include "gui/unit/job_popups.hpp"
#include "gui/unit/list_box.hpp"
#include "gui/unit/lv_bar.hpp"
#include "gui/unit/please_select_tool.hpp"
#include "gui/unit/text_box_round.hpp"
#include "resources/bitmaps.hpp"
#include "resources/palette.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "tests/gui/unit_fixture.hpp"
#include "tests/support/canvas.hpp"
#include "tests/support/radio_rows.hpp"

namespace {

class Controls : public test::UnitFixture {};

TEST_F(Controls, ButtonSlidOffSignalsNothingAndATapSignalsSilentOrBorderless) {
  // Place puts the control on the test screen at the given bounds.
  auto b = Place<Unit::ButtonRect>({100, 100, 300, 200});
  int released = 0;
  b->OnRelease = Core::Slot::Function([&](Core::Object* s) {
    EXPECT_EQ(b.get(), s);
    released++;
  });
  driver->Press({200, 150});
  driver->Pass();
  EXPECT_EQ(Palette::BorderGrey, b->Face->GetColor());
  // Pressing shows the pressed colour; sliding off before lifting gives no release, no tap sound,
  // and returns the face to its background colour.
  driver->Move({600, 600});
  driver->Release({600, 600});  // slid off before lifting
  driver->Pass();
  EXPECT_EQ(0, released);
  EXPECT_EQ(b->BgColor, b->Face->GetColor()) << "the pressed look goes";
  EXPECT_EQ(0, CountSound(3));
  // A proper tap signals once and plays the tap sound once.
  test::Touch(*driver, {200, 150});
  EXPECT_EQ(1, released);
  EXPECT_EQ(1, CountSound(3));

  // With the sound off and no border a tap still signals, the sound count stays at one and the
  // face is hidden.
  b->TapSound = false;
  b->OnSetButtonBorder(false);
  test::Touch(*driver, {200, 150});
  EXPECT_EQ(2, released);
  EXPECT_EQ(1, CountSound(3));
  EXPECT_FALSE(b->Face->Visible());
}

TEST_F(Controls, ButtonIconPlacement) {
  auto b = Place<Unit::ButtonRect>({0, 0, 200, 100});
  ProgramBitmaps::Register();
  b->OnSetBitmap(Resources::GetBitmap("BitmapBrowserMenu40"));
  ASSERT_TRUE(b->Bitmap);
  b->UpdateLayout({200, 100});
  // The icon sits at the left inside a 10-pixel inset and the caption takes the rest; with
  // IconAbove the icon fills the top and the caption the lower part.
  EXPECT_EQ((Core::Rect{10, 10, 60, 90}), b->Icon->Bounds());
  EXPECT_EQ((Core::Rect{60, 0, 200, 100}), b->Caption->Bounds());
  b->IconAbove = true;
  b->UpdateLayout({200, 100});
  EXPECT_EQ((Core::Rect{10, 10, 190, 55}), b->Icon->Bounds());
  EXPECT_EQ((Core::Rect{10, 50, 190, 90}), b->Caption->Bounds());
}

TEST_F(Controls, LevelBarTextAndFill) {
  auto bar = Place<Unit::LvBar>({0, 0, 410, 50});
  struct Case {
    int32_t precision, min, max, value;
    const char* text;
    int32_t fill;
  } cases[] = {
      {2, 0, 500, 150, "<1.50 Nm>", 120},  // 30 % of 400
      {0, -50, 50, 0, "<0 Nm>", 0},         // 0 shows no fill, even above Min
      {1, 0, 100, -7, "<-0.7 Nm>", 0},
      {0, 0, 10, 10, "<10 Nm>", 400},
  };
  bar->Prefix = u"<";
  bar->Suffix = u" Nm>";
  for (auto& c : cases) {
    bar->Precision = c.precision;
    bar->Min = c.min;
    bar->Max = c.max;
    bar->Value = c.value;
    bar->UpdateViewState(0);
    EXPECT_EQ(c.text, Core::TextOf(*bar->Text));
    // A hidden fill area counts as no fill.
    int32_t w = bar->FillArea->Visible() ? bar->FillArea->Bounds().Size().x : 0;
    EXPECT_EQ(c.fill, w) << c.text;
  }
}

// The fill keeps inside the bar's rounded shape at every value: drawn alone,
// a bar covers no pixel that the empty bar leaves clear.
TEST_F(Controls, LevelBarFillStaysInsideTheRoundedBar) {
  ProgramBitmaps::Register();
  auto level = Place<Unit::LvBar>({20, 20, 430, 70});
  level->Min = 0;
  level->Max = 1000;
  auto track = Place<WidgetSet::HorizontalValueBar>({20, 100, 260, 121});
  track->SetAppearance(Core::Auto<OrangeWidgets::HorizontalValueBar_Medium>());
  track->SetRange(0, 1000);
  struct Bar {
    const char* name;
    Core::Ref<Core::Group> view;
    std::function<void(int32_t)> show;
  } bars[] = {
      {"level bar", level,
       [&](int32_t v) {
         level->Value = v;
         level->UpdateViewState(0);
       }},
      {"value bar", track, [&](int32_t v) { track->SetCurrentValue(v); }},
  };
  test::Canvas canvas;
  // Alpha of every pixel of the bar drawn alone on a clear surface.
  auto coverage = [&](Core::Group& bar) {
    // Clears the canvas to transparent, then goes back to drawing over it.
    cairo_set_operator(canvas.cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(canvas.cr);
    cairo_set_operator(canvas.cr, CAIRO_OPERATOR_OVER);
    Core::Rect b = bar.Bounds();
    // The offset moves the bar's top-left corner to the canvas origin.
    bar.Draw(canvas.cr, {0, 0, b.W(), b.H()}, {-b.x1, -b.y1}, 255);
    std::vector<int> alpha;
    for (int y = 0; y < b.H(); y++)
      for (int x = 0; x < b.W(); x++) alpha.push_back(int(canvas.Px(x, y) >> 24));
    return alpha;
  };
  for (auto& bar : bars) {
    bar.show(0);
    auto empty = coverage(*bar.view);
    for (int32_t v : {1, 10, 20, 30, 45, 60, 990, 1000}) {
      bar.show(v);
      auto now = coverage(*bar.view);
      int outside = 0;
      // A pixel counts as outside when the bar at this value covers it more than 8 steps beyond
      // the empty bar.
      for (size_t i = 0; i < now.size(); i++) outside += now[i] > empty[i] + 8;
      EXPECT_EQ(0, outside) << bar.name << " at " << v << " of 1000";
    }
  }
}

TEST_F(Controls, HeldPlusStepsTheShownValueThenTheReleaseHandsItOverOnce) {
  int32_t owned = 0, sets = 0, changes = 0;
  auto holder = Core::New<Core::Group>();
  auto bar = Place<Unit::LvBar>({100, 100, 500, 150});
  bar->Max = 1000;
  // The outlet gets and sets the owner's value; OnChange is connected but the hold must never fire
  // it.
  bar->Outlet.object = holder;
  bar->Outlet.get = [&] { return owned; };
  bar->Outlet.set = [&](const int32_t& v) {
    owned = v;
    sets++;
  };
  bar->OnChange = Core::Slot::Function([&](Core::Object*) { changes++; });
  driver->Hold(Core::TestDriver::CenterOf(*bar->PlusTouch), 3000);
  driver->Pass();
  // 50 ms steps after the first second: about 40, and one more on the release.
  EXPECT_NEAR(41, bar->Value, 2);
  // The value is handed to the owner once, on the release, not at each step.
  EXPECT_EQ(1, sets);
  EXPECT_EQ(bar->Value, owned);
  EXPECT_EQ(0, changes);  // no register: never signalled

  // Held "-" stops at Min.
  bar->Value = 3;
  driver->Hold(Core::TestDriver::CenterOf(*bar->MinusTouch), 2000);
  EXPECT_EQ(0, bar->Value);
}

TEST_F(Controls, LevelBarNumpadShowsRangeAndHidesTheDotForWholeNumbers) {
  auto bar = Place<Unit::LvBar>({100, 100, 500, 150});
  bar->Caption = u"Torque";
  bar->Min = 50;
  bar->Max = 250;
  bar->Precision = 2;
  Tap(*bar->Text);
  auto pad = Dialog<Unit::Numpad>();
  ASSERT_TRUE(pad);
  EXPECT_EQ("Torque", Core::TextOf(*pad->Scrim->Caption));
  // With Precision 2 a Min of 50 shows as 0.50, and 1.25 typed in comes back as 125.
  EXPECT_EQ("0.50   \u2264", Core::TextOf(*pad->Scrim->MinText));
  EXPECT_TRUE(pad->DotKey->Visible());
  test::Type(*driver, *pad, "1.25");
  Tap(*pad->EntKey);
  EXPECT_EQ(125, bar->Value);
  EXPECT_FALSE(Dialog<Unit::Numpad>());

  bar->Precision = 0;
  Tap(*bar->Text);
  pad = Dialog<Unit::Numpad>();
  ASSERT_TRUE(pad);
  EXPECT_FALSE(pad->DotKey->Visible());
  // Esc closes the pad and leaves the value as it was.
  Tap(*pad->EscKey);
  EXPECT_FALSE(Dialog<Unit::Numpad>());
  EXPECT_EQ(125, bar->Value);
}

TEST_F(Controls, ListBoxLeavesTheTouchToItsOwnerOrIgnoresItUnbound) {
  auto box = Place<Unit::ListBox>({100, 100, 350, 150});
  // Before its first refresh a tap still plays the tap sound but opens nothing.
  Tap(*box->Touch);  // before its first refresh
  EXPECT_TRUE(root->Dialogs().empty());
  EXPECT_EQ(1, CountSound(3));

  int touched = 0;
  box->MapType = box->MapGroup = box->MapItem = 0;
  box->ItemList = Core::New<Unit::ParaItemDataList>();
  // For each of these kinds a bound box hands the tap to its OnTouch and opens no dialog of its
  // own.
  for (int kind : {2, 4, 6}) {
    box->ItemList->Kind = kind;
    box->OnTouch = Core::Slot::Function([&](Core::Object*) { touched++; });
    Tap(*box->Touch);
  }
  EXPECT_EQ(3, touched);
  EXPECT_TRUE(root->Dialogs().empty());
}

TEST_F(Controls, ListBoxLooks) {
  auto box = Place<Unit::ListBox>({100, 100, 350, 150});
  // Theme 1 gives a white box with ink text; disabling greys it, hides the text and stops input;
  // enabling restores it.
  box->OnSetTheme(1);
  EXPECT_EQ(Palette::White, box->Background->GetColor());
  EXPECT_EQ(Palette::Ink, box->Text->GetColor());
  box->OnSetDisabled(true);
  EXPECT_EQ(Palette::Panel, box->Background->GetColor());
  EXPECT_FALSE(box->Text->Visible());
  EXPECT_FALSE(box->Enabled());
  box->OnSetDisabled(false);
  EXPECT_EQ(Palette::White, box->Background->GetColor());
  EXPECT_TRUE(box->Text->Visible());
  EXPECT_EQ(Palette::SelectedBlue, box->DropDown->GetColor());
}

// A screen can drop an editor while its pad is open (the parameter rows are
// made again when the current tool changes): the pad goes with it, so
// nothing is left holding every touch.
TEST_F(Controls, APadWhoseEditorIsDroppedClosesWithIt) {
  struct Case {
    const char* name;
    std::function<Core::Ref<Core::View>()> open;  // the editor, its pad open
  } cases[] = {
      {"level bar", [&]() -> Core::Ref<Core::View> {
         auto bar = Place<Unit::LvBar>({100, 100, 500, 150});
         bar->Max = 100;
         Tap(*bar->Text);
         return bar;
       }},
      {"level bar, range error over its pad", [&]() -> Core::Ref<Core::View> {
         auto bar = Place<Unit::LvBar>({100, 100, 500, 150});
         bar->Max = 100;
         Tap(*bar->Text);
         auto pad = Dialog<Unit::Numpad>();
         if (pad) {
           test::Type(*driver, *pad, "999");
           // 999 is over Max 100, so an error pop-up opens over the pad.
           Tap(*pad->EntKey);
         }
         EXPECT_TRUE(Dialog<Unit::ErrorPopup>());
         return bar;
       }},
      {"text box keypad", [&]() -> Core::Ref<Core::View> {
         auto box = Place<Unit::TextBoxRound>({100, 100, 700, 160});
         Tap(*box);
         return box;
       }},
      {"text box numpad", [&]() -> Core::Ref<Core::View> {
         auto box = Place<Unit::TextBoxRound>({100, 100, 700, 160});
         box->OnSetNumeric(true);
         box->Max = 100;
         Tap(*box);
         return box;
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto editor = c.open();
    ASSERT_TRUE(root->ModalGroup()) << "a pad is open";
    // Removing the editor from the screen and dropping the last reference must close its pad and
    // any error over it.
    screen->Remove(editor);
    editor.reset();
    driver->RunUntilIdle();
    EXPECT_FALSE(root->ModalGroup());
    EXPECT_FALSE(Dialog<Unit::Numpad>());
    EXPECT_FALSE(Dialog<Unit::Keypad>());
    EXPECT_FALSE(Dialog<Unit::ErrorPopup>());
    // The screen takes touches again.
    auto b = Place<Unit::ButtonRect>({800, 600, 1000, 700});
    int released = 0;
    b->OnRelease = Core::Slot::Function([&](Core::Object*) { released++; });
    Tap(*b);
    EXPECT_EQ(1, released);
    screen->Remove(b);
  }
}

// The placeholder's picture is never a bitmap blown up (blurred): at most its
// bitmap's own size, and at that size on the screens' panels.
TEST_F(Controls, NoToolPictureIsNeverScaledUp) {
  ProgramBitmaps::Register();
  auto panel = Place<Unit::PleaseSelectTool>({0, 40, 1280, 800});
  // The bitmap's own size is the upper bound for the drawn picture.
  const Core::Point natural = panel->Picture->GetBitmap()->FrameSize();
  const struct {
    Core::Point size;
    bool whole;
  } cases[] = {{{1280, 760}, true}, {{1090, 760}, true}, {{1280, 520}, true}, {{300, 240}, false}};
  for (auto& c : cases) {
    panel->SetSize(c.size);
    Core::Rect drawn = panel->Picture->DestArea();
    EXPECT_LE(drawn.W(), natural.x) << c.size.x << "x" << c.size.y;
    EXPECT_LE(drawn.H(), natural.y) << c.size.x << "x" << c.size.y;
    if (c.whole) { EXPECT_EQ(natural, drawn.Size()) << c.size.x << "x" << c.size.y; }
  }
}

TEST_F(Controls, RadioLabelsSitNearerTheirOwnCircleThanTheNext) {
  const std::vector<const char*> levels = {"   Active High", "   Active Low", "   Status High", "   Status Low"};
  const std::vector<const char*> security = {"No security", "WEP", "WPA-PSK,WPA2-PSK", "WPS"};
  struct Case {
    const char* name;
    const std::vector<const char*>& labels;
    // One rect means the row is handed to LayOutRadioRow; four rects place each button by hand.
    std::vector<Core::Rect> at;  // one rect: the row for LayOutRadioRow
    bool misplaced;
  } cases[] = {
      {"leading blanks hang beside the circle", levels,
       {{15, 595, 198, 645}, {198, 595, 381, 645}, {381, 595, 564, 645}, {564, 595, 747, 645}}, false},
      {"crowded", levels,
       {{15, 595, 165, 645}, {165, 595, 315, 645}, {315, 595, 465, 645}, {465, 595, 615, 645}}, true},
      {"long label in a hand-made row", security,
       {{160, 275, 340, 335}, {340, 275, 460, 335}, {460, 275, 720, 335}, {720, 275, 870, 335}}, true},
      {"laid out as a row", security, {{160, 275, 870, 335}}, false},
      {"laid out as a narrow row", levels, {{15, 595, 705, 645}}, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Core::Ref<WidgetSet::RadioButton>> row;
    for (size_t i = 0; i < c.labels.size(); i++)
      row.push_back(Unit::PutRadio(*screen, c.at.size() > 1 ? c.at[i] : c.at[0], c.labels[i], int32_t(i), {}));
    if (c.at.size() == 1) Unit::LayOutRadioRow(row, c.at[0]);
    // Returns a description of each label that sits nearer another circle than its own; the
    // crowded and hand-made rows must give some.
    auto misplaced = test::MisplacedRadioLabels(root);
    EXPECT_EQ(c.misplaced, !misplaced.empty()) << (misplaced.empty() ? "" : misplaced.front());
    for (auto& b : row) screen->Remove(b);
  }
}

}  // namespace
