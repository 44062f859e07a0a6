// The shared components: pop-ups over their scrim, the keypad, the numpad,
// the text box in its modes, the name prompt and the password prompt.
#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/password.hpp"
#include "gui/unit/please_wait.hpp"
#include "gui/unit/processing.hpp"
#include "gui/unit/scanning.hpp"
#include "gui/unit/string_input.hpp"
#include "gui/unit/text_box_round.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/views.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Core::Ref;
using tour::Register;
using tour::Stage;

// Each pop-up opens itself on the root through its own Open.
template <class T>
Ref<T> Open(Stage& s) {
  auto p = Core::New<T>();
  p->Open(*s.root);
  return p;
}

// Places the box on the plain screen behind the pop-ups and sets its starting text from the narrow
// string.
Ref<Unit::TextBoxRound> Box(Stage& s, Core::Rect r, const char* text) {
  auto b = test::Place<Unit::TextBoxRound>(*s.screen, r);
  b->OnSetString(Core::S(text));
  return b;
}

// Returns null when the top dialog is not a keypad.
Ref<Unit::Keypad> TopKeypad(Stage& s) { return std::dynamic_pointer_cast<Unit::Keypad>(s.root->TopDialog()); }
// Searches every presented dialog, not only the top one, and returns the first numpad found, or
// nullptr if there is none.
Ref<Unit::Numpad> TopNumpad(Stage& s) {
  for (auto& d : s.root->Dialogs())
    if (auto n = std::dynamic_pointer_cast<Unit::Numpad>(d)) return n;
  return nullptr;
}

// ---- simple pop-ups ------------------------------------------------------------

Register scrim("unit", "scrim", "numpad-texts", [](Stage& s) {
  // Only the scrim is shown, labelled with the numpad's caption and its 0 and 100 texts; no numpad
  // is presented.
  auto sc = Core::New<Unit::Scrim>();
  Unit::Numpad::Label(*sc, u"Caption of the entry", u"0", u"100");
  s.root->PresentDialog(sc);
});

Register error("unit", "error-popup", "default", [](Stage& s) {
  auto p = Open<Unit::ErrorPopup>(s);
  // The close touches OK through the driver and then calls Close.
  s.close = [&s, p] { test::TouchView(s.driver, *p->OkButton); p->Close(); };
});

Register errorRange("unit", "error-popup", "range-message", [](Stage& s) {
  auto p = Open<Unit::ErrorPopup>(s);
  // The message text comes from the numpad's own range message for 0 to 1000 with precision 1.
  p->SetMessage(Unit::Numpad::RangeMessage(0, 1000, 1));
});

Register confirm("unit", "confirm-popup", "question", [](Stage& s) {
  auto p = Open<Unit::ConfirmPopup>(s);
  p->SetMessage(u"Delete the selected job?");
  p->Tag = u"Delete";
});

Register stacked("unit", "confirm-popup", "error-above", [](Stage& s) {
  auto c = Open<Unit::ConfirmPopup>(s);
  c->SetMessage(u"Delete the selected job?");
  auto e = Core::New<Unit::ErrorPopup>();
  e->SetMessage(u"Not available.");
  // The error is opened after the confirmation, so it lies above it.
  e->Open(*s.root, false);
});

Register pleaseWait("unit", "please-wait", "default", [](Stage& s) { Open<Unit::PleaseWait>(s); });
// The settle times of these two shots decide which frame of their animation is pictured.
Register processing("unit", "processing", "turning", [](Stage& s) { Open<Unit::Processing>(s); }, 370);
Register scanning("unit", "scanning", "frame-1", [](Stage& s) { Open<Unit::Scanning>(s); }, 610);

// ---- keypad --------------------------------------------------------------------

Register keypadTyped("unit", "keypad", "typed", [](Stage& s) {
  // Touching the box opens the keypad on top, which TopKeypad then finds.
  auto b = Box(s, {100, 150, 700, 210}, "");
  test::TouchView(s.driver, *b);
  test::Type(s.driver, *TopKeypad(s), "job 12-a");
});

Register keypadShift("unit", "keypad", "shift", [](Stage& s) {
  auto b = Box(s, {100, 150, 700, 210}, "");
  test::TouchView(s.driver, *b);
  auto k = TopKeypad(s);
  test::Type(s.driver, *k, "Line 7");
  // Shift is touched after typing, so the picture shows the shifted keys with text already
  // entered.
  test::TouchView(s.driver, *k->ShiftKey);
});

Register keypadMasked("unit", "keypad", "masked", [](Stage& s) {
  auto b = Box(s, {100, 150, 700, 210}, "");
  // Password is set before the touch, so the keypad opens for a masked box.
  b->Password = true;
  test::TouchView(s.driver, *b);
  test::Type(s.driver, *TopKeypad(s), "secret");
});

// ---- numpad --------------------------------------------------------------------

Ref<Unit::TextBoxRound> NumberBox(Stage& s, bool ipv4) {
  auto b = Box(s, {100, 150, 400, 210}, ipv4 ? "192.168.0.1" : "25");
  b->OnSetNumeric(true);
  b->IPv4 = ipv4;
  b->Caption = ipv4 ? u"IP address" : u"Screw count";
  b->Min = 0;
  b->Max = ipv4 ? 255 : 100;
  test::TouchView(s.driver, *b);
  return b;
}

Register numpadNumber("unit", "numpad", "number", [](Stage& s) { NumberBox(s, false); });
Register numpadTyped("unit", "numpad", "number-typed", [](Stage& s) {
  NumberBox(s, false);
  test::Type(s.driver, *TopNumpad(s), "42");
});
Register numpadRange("unit", "numpad", "number-out-of-range", [](Stage& s) {
  NumberBox(s, false);
  auto n = TopNumpad(s);
  test::Type(s.driver, *n, "250");
  test::TouchView(s.driver, *n->EntKey);
});
Register numpadIpv4("unit", "numpad", "ipv4", [](Stage& s) {
  NumberBox(s, true);
  test::Type(s.driver, *TopNumpad(s), "10.0.12.");
});
Register numpadIpv4Error("unit", "numpad", "ipv4-error", [](Stage& s) {
  NumberBox(s, true);
  auto n = TopNumpad(s);
  test::Type(s.driver, *n, "10.0.300.1");
  test::TouchView(s.driver, *n->EntKey);
});
Register numpadDecimal("unit", "numpad", "decimal", [](Stage& s) {
  auto sc = Core::New<Unit::Scrim>();
  // Built by hand as Picker does: the scrim is labelled and presented first, then the numpad
  // modally with its dot shown.
  Unit::Numpad::Label(*sc, u"Torque", Unit::Numpad::Format(0, 1), Unit::Numpad::Format(1000, 1));
  auto n = Core::New<Unit::Numpad>();
  n->Scrim = sc;
  n->Precision = 1;
  n->OnSetValue(125);
  n->ShowDot(true);
  s.root->PresentDialog(sc);
  s.root->PresentDialog(n, nullptr, nullptr, true);
  n->BeginModal();
});

// ---- text box, name prompt, password prompt -----------------------------------

Register boxes("unit", "text-box-round", "modes", [](Stage& s) {
  // Six boxes stacked 90 px apart, from y = 100 to 650, one per mode.
  Box(s, {100, 100, 600, 160}, "Plain text");
  auto num = Box(s, {100, 190, 400, 250}, "");
  num->OnSetNumeric(true);
  num->OnSetNumericDigit(3);
  num->OnSetString(u"007");
  auto pw = Box(s, {100, 280, 600, 340}, "");
  pw->Password = true;
  pw->OnSetString(u"abcdef");
  auto bc = Box(s, {100, 370, 1180, 470}, "");
  bc->Barcode = true;
  // From and To are set and the string is entered before UpdateBarcodeText is called, so the
  // update works on both.
  bc->From = 3;
  bc->To = 5;
  bc->OnSetString(u"AB12345XYZ");
  bc->UpdateBarcodeText();
  auto dis = Box(s, {100, 500, 600, 560}, "Disabled");
  dis->OnSetDisabled(true);
  auto flat = Box(s, {100, 590, 600, 650}, "Theme 1: no border");
  flat->OnSetTheme(1);
});

Register stringInput("unit", "string-input", "rename", [](Stage& s) {
  auto p = Open<Unit::StringInput>(s);
  p->SetTitle(u"Rename");
  p->SetMessage(u"Enter a new name.");
  p->Tag = u"rename";
  p->OldName = u"JOB_01";
  // The text box starts with the old name, as a rename would.
  p->TextBox->OnSetString(p->OldName);
});

Register password("unit", "password", "empty", [](Stage& s) { Open<Unit::Password>(s); });
Register passwordTyped("unit", "password", "typed", [](Stage& s) {
  auto p = Open<Unit::Password>(s);
  test::TouchView(s.driver, *p->TextBox);
  auto k = TopKeypad(s);
  // Types "1234" on the keypad the text box opened, then touches Enter.
  test::Type(s.driver, *k, "1234");
  test::TouchView(s.driver, *k->EnterKey);
});
Register passwordIncorrect("unit", "password", "incorrect", [](Stage& s) {
  auto p = Open<Unit::Password>(s);
  // Refuse is called directly with a wrong entry; the 200 ms settle takes the picture shortly
  // after.
  p->TextBox->OnSetString(u"wrong");
  p->Refuse();
}, 200);

}  // namespace
