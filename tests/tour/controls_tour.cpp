// The controls: buttons, the register switch, the level bar with its numpad,
// the list box in its looks, the select box and the check list.
#include "gui/application/current_device.hpp"
#include "gui/unit/button_rect.hpp"
#include "gui/unit/list_box.hpp"
#include "gui/unit/lv_bar.hpp"
#include "gui/unit/rect_switch.hpp"
#include "native/xml.h"
#include "resources/palette.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/support.hpp"
#include "tests/support/views.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Core::Ref;
using tour::Register;
using tour::Stage;

template <class T>
Ref<T> Place(Stage& s, Core::Rect r) {
  // Forwards to test::Place on the stage's screen, so each control is added straight onto it.
  auto v = test::Place<T>(*s.screen, r);
  return v;
}

// A light screen behind the controls, as the parameter pages have.
void Light(Stage& s) {
  // Called before any control is placed, so this rectangle is the first child of the screen.
  auto bg = Core::New<Views::Rectangle>();
  bg->SetBounds({0, 0, 1280, 800});
  bg->SetColor(Graphics::Hex(0xF4F4F4));
  s.screen->Add(bg);
}

Register buttons("unit", "button-rect", "variants", [](Stage& s) {
  Light(s);
  auto plain = Place<Unit::ButtonRect>(s, {100, 100, 300, 200});
  plain->OnSetLabel(u"Save");
  auto icon = Place<Unit::ButtonRect>(s, {350, 100, 600, 200});
  icon->OnSetBitmap(Resources::GetBitmap("BitmapBrowserMenu40"));
  icon->OnSetFrameNo(5);
  icon->OnSetIconColor(Palette::IconGrey);
  icon->OnSetLabel(u"Delete");
  auto above = Place<Unit::ButtonRect>(s, {650, 60, 850, 240});
  above->IconAbove = true;
  above->OnSetBitmap(Resources::GetBitmap("BitmapBrowserMenu40"));
  above->OnSetFrameNo(0);
  above->OnSetIconColor(Palette::IconGrey);
  above->OnSetLabel(u"New folder");
  // IconAbove is set first, then the layout is redone with the button's own size, so the
  // icon-above arrangement replaces the one worked out when the button was placed.
  above->UpdateLayout(above->Bounds().Size());
  auto bare = Place<Unit::ButtonRect>(s, {900, 100, 1100, 200});
  bare->OnSetButtonBorder(false);
  bare->OnSetLabel(u"No border");
  auto pressed = Place<Unit::ButtonRect>(s, {100, 300, 300, 400});
  pressed->OnSetLabel(u"Pressed");
  // The pressed look is made by colouring the face directly, without a touch.
  pressed->Face->SetColor(Palette::BorderGrey);
});

Register switches("unit", "rect-switch", "off-and-on", [](Stage& s) {
  Light(s);
  auto off = Place<Unit::RectSwitch>(s, {100, 100, 350, 150});
  auto on = Place<Unit::RectSwitch>(s, {100, 200, 350, 250});
  // State alone changes nothing on screen until UpdateViewState redraws the switch.
  on->State = 1;
  on->UpdateViewState(0);
  (void)off;
});

Ref<Unit::LvBar> Bar(Stage& s, Core::Rect r, int32_t theme) {
  // Every field is set before OnSettheme and UpdateViewState, so the first drawing already uses
  // them.
  auto bar = Place<Unit::LvBar>(s, r);
  bar->Min = 0;
  bar->Max = 500;
  bar->Value = 150;
  bar->Precision = 2;
  bar->Suffix = u" N.m";
  bar->Caption = u"Target torque";
  bar->OnSettheme(theme);
  bar->UpdateViewState(0);
  return bar;
}

Register bars("unit", "lv-bar", "dark-and-light", [](Stage& s) {
  Light(s);
  Bar(s, {100, 100, 600, 160}, 0);
  Bar(s, {100, 200, 600, 260}, 1);
  auto whole = Bar(s, {100, 300, 600, 360}, 0);
  // These fields change after Bar has already drawn, hence the second UpdateViewState; Value equal
  // to Max gives a full bar.
  whole->Precision = 0;
  whole->Max = 99;
  whole->Value = 99;
  whole->Prefix = u"Screw ";
  whole->Suffix = u"";
  whole->UpdateViewState(0);
});

Register barNumpad("unit", "lv-bar", "numpad", [](Stage& s) {
  auto bar = Bar(s, {100, 100, 600, 160}, 0);
  test::TouchView(s.driver, *bar->Text);
});

Register barError("unit", "lv-bar", "out-of-range", [](Stage& s) {
  auto bar = Bar(s, {100, 100, 600, 160}, 0);
  test::TouchView(s.driver, *bar->Text);
  // The typed digit is committed with the Enter key, which is what brings up the range error of
  // this scene.
  test::Type(s.driver, *bar->Numpad, "9");
  test::TouchView(s.driver, *bar->Numpad->EntKey);
});

// A parameter map of model type 1 with a long and a short option list.
void Map() {
  // The map file must exist only while XmlParsingAll reads it, which happens before dir goes.
  test::TempDir dir;
  std::string many;
  // Twenty options, enough to make the select box scroll.
  for (int i = 1; i <= 20; i++) many += "<o>Preset " + std::to_string(i) + "</o>";
  auto item = [](const char* a, const char* name, const char* kind, const std::string& data) {
    return std::string("<item a=\"") + a + "\"><name>" + name + "</name><type kind=\"" + kind + "\">" + data +
           "</type></item>";
  };
  // The scenes pick these items by position in Refresh's third argument: 0 is Mode (3 options), 1
  // is Preset (20) and 2 is Flags (a check list).
  std::string group = "<Fastening>" + item("40", "Mode", "Select", "<o>Soft</o><o>Hard</o><o>Auto</o>") +
                      item("41", "Preset", "Select", many) +
                      item("42", "Flags", "CheckList", "<o>Reverse lock</o><o>Free run</o><o>Count down</o>") +
                      "</Fastening>";
  g_mkdir_with_parents("xmap", 0755);
  test::WriteFile("xmap/LN.xml", "<?xml version=\"1.0\"?>\n<map><Meta><ver v=\"1.0\"/><model m=\"LN\"/>"
                                 "<backup b=\"1~400\"/></Meta><Parameter>" +
                                     group + "</Parameter><Error></Error></map>\n");
  Application::CurrentDevice()->XmlParsingAll();
}

Register listBoxes("unit", "list-box", "looks", [](Stage& s) {
  Light(s);
  Map();
  // One box per look, 80 px apart: t -1 keeps the default theme, 0 to 2 set a theme, and t 3 shows
  // Flags, disabled, on theme 1. For example, t -1 sits at y 100 to 160 and t 3 at y 420 to 480.
  for (int t = -1; t <= 3; t++) {
    auto box = Place<Unit::ListBox>(s, {100, 100 + (t + 1) * 80, 400, 160 + (t + 1) * 80});
    if (t >= 0 && t <= 2) box->OnSetTheme(t);
    box->Refresh(1, 0, t == 3 ? 2 : 0, 0);
    if (t == 3) {
      box->OnSetTheme(1);
      box->OnSetDisabled(true);
    }
  }
  // A check-list box with no theme set, beside the column.
  auto mask = Place<Unit::ListBox>(s, {500, 100, 800, 160});
  mask->Refresh(1, 0, 2, 0);
});

Register selectFew("unit", "select-box", "few-options", [](Stage& s) {
  Map();
  auto box = Place<Unit::ListBox>(s, {100, 100, 400, 160});
  box->Refresh(1, 0, 0, 0);
  test::TouchView(s.driver, *box->Text);
});

Register selectMany("unit", "select-box", "scrolling", [](Stage& s) {
  Map();
  auto box = Place<Unit::ListBox>(s, {100, 100, 400, 160});
  box->Refresh(1, 0, 1, 0);
  test::TouchView(s.driver, *box->Text);
});

Register checkList("unit", "check-list", "two-chosen", [](Stage& s) {
  Map();
  auto box = Place<Unit::ListBox>(s, {100, 100, 400, 160});
  box->Refresh(1, 0, 2, 0);
  test::TouchView(s.driver, *box->Text);
  // The pause between the two taps lets the first tick settle before the second.
  s.driver.TapText("Reverse lock");
  s.driver.RunFor(400);
  s.driver.TapText("Count down");
});

}  // namespace
