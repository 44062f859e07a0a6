/*
 * Builds the number pad from a key table and provides the helpers its openers use. The digit keys,
 * "." and backspace share one outlet on String, so every key edit goes through OnSetString.
 * OnSetString shows the placeholder only for an empty entry and refuses texts with more dots than
 * MaxDots. Esc and Ent have no outlet and are reached through EscKey and EntKey. Format, Read and
 * RangeMessage convert between text and integers in units of the last decimal. The pop-up helpers
 * open, hide or close an error over a numpad through the opener's references.
 */
#include "gui/unit/numpad.hpp"

#include <algorithm>

#include "gui/application/device.hpp"
#include "gui/unit/message_popups.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

using Graphics::Hex;

namespace {
const Graphics::Color kSpecial = Palette::KeyGrey;

// One key of the table: its label (also used as its name), its bounds, and whether it gets the
// grey special background.
struct KeyPlace {
  const char* text;
  Core::Rect r;
  bool special;
};

// "~" becomes backspace and shows a bitmap symbol instead of its text. "0" spans two columns and
// "Ent" spans two rows.
const KeyPlace kKeys[] = {
    {"7", {10, 110, 140, 200}, false},  {"8", {150, 110, 280, 200}, false}, {"9", {290, 110, 420, 200}, false},
    {"4", {10, 210, 140, 300}, false},  {"5", {150, 210, 280, 300}, false}, {"6", {290, 210, 420, 300}, false},
    {"1", {10, 310, 140, 400}, false},  {"2", {150, 310, 280, 400}, false}, {"3", {290, 310, 420, 400}, false},
    {"0", {10, 410, 280, 500}, true},   {".", {290, 410, 420, 500}, false}, {"~", {430, 110, 560, 200}, true},
    {"Esc", {430, 210, 560, 300}, true}, {"Ent", {430, 310, 560, 500}, true},
};
}  // namespace

void Numpad::Init() {
  auto self = SelfAs<Numpad>();
  SetBounds({0, 0, 570, 510});
  Panel = Views::PutFrame(*this, {0, 0, 570, 510}, "Panel", "BitmapRoundRect", Hex(0x999999));
  Display = Views::PutFrame(*this, {10, 10, 560, 100}, "Display", "BitmapRoundRect", Palette::White);
  DisplayBorder = Views::PutFrame(*this, {10, 10, 560, 100}, "DisplayBorder", "BitmapRoundBorder", Palette::EditBorder);
  // Right-aligned, 10 pixels before the clear button.
  Placeholder = Views::PutText(*this, {10, 10, 510, 100}, "Placeholder", "", Resources::FontN40(), Hex(0xCDCDCD),
                               Views::AlignHorzRight | Views::AlignVertCenter);
  Placeholder->SetPadding(10);
  // Entry covers the same bounds and font as Placeholder, so the grey current value shows through
  // only while nothing is typed.
  Entry = Views::PutText(*this, {10, 10, 510, 100}, "Entry", "", Resources::FontN40(), Palette::Ink,
                         Views::AlignHorzRight | Views::AlignVertCenter);
  Entry->SetPadding(10);
  ClearTouch = Core::Put<Core::SimpleTouchHandler>(*this, {510, 20, 550, 90}, "ClearTouch");
  ClearTouch->OnRelease = Core::Slot(self, &Numpad::OnTouchX);
  ClearSymbol = Views::PutImage(*this, {520, 50, 540, 70}, "ClearSymbol", "BitmapKeypad", 3, Hex(0x8F8F8F),
                                Views::ImageHorzCenter | Views::ImageVertCenter | Views::ImageScaleToFit);

  auto outlet = Core::MakeOutlet<Core::String>(self, "String", &Numpad::OnGetString, &Numpad::OnSetString);
  for (const auto& p : kKeys) {
    auto k = Core::Put<Key>(*this, p.r, p.text);
    k->OnSetText(Core::S(p.text));
    k->OnSetShiftText(Core::S(p.text));
    if (p.special) k->OnSetBgColor(kSpecial);
    std::string t = p.text;
    // Only Esc and Ent stay without the outlet; every other key, backspace included, edits String.
    if (t == "Esc") EscKey = k;
    else if (t == "Ent") EntKey = k;
    else k->OnSetOutlet(outlet);
    if (t == ".") DotKey = k;
    if (t == "~") {
      BackspaceKey = k;
      k->Name = "Backspace";
      k->OnSetSymbol(Resources::GetBitmap("BitmapKeypad"));
      k->OnSetFrameNo(0);
    }
  }
}

void Numpad::UpdateLayout(Core::Point size) {
  if (Panel) Panel->SetBounds({0, 0, size.x, size.y});
}

int32_t Numpad::CountDot(const Core::String& text) { return int32_t(std::count(text.begin(), text.end(), u'.')); }

void Numpad::OnSetString(Core::String text) {
  // The placeholder follows the requested text even when that text is refused below.
  Placeholder->SetVisible(text.empty());
  // A lone "." becomes "0.", so the entry never starts with a bare point.
  if (text == u".") text = u"0.";
  // With too many dots the previous entry is kept and stays shown.
  if (CountDot(text) > MaxDots) return;
  string_ = std::move(text);
  Entry->SetString(string_);
}

void Numpad::OnSetValue(int32_t value) {
  value_ = value;
  // The value is always stored, but the placeholder is updated only for precision 0 to 2.
  if (Precision < 0 || Precision > 2) return;
  Placeholder->SetString(Format(value, Precision));
}

void Numpad::OnTouchX(Core::Object*) {
  // A release that ends off the clear area does nothing.
  if (!ClearTouch->ReleasedOver()) return;
  Application::Device()->SoundTap();
  OnSetString({});
}

void Numpad::ShowDot(bool on) {
  DotKey->SetVisible(on);
  DotKey->SetEnabled(on);
}

void Numpad::ShowWithTexts(bool on) {
  SetVisible(on);
  if (Scrim) {
    Scrim->Caption->SetVisible(on);
    Scrim->MinText->SetVisible(on);
    Scrim->MaxText->SetVisible(on);
  }
}

// Modal ends in any case. The scrim is dismissed before the numpad, and nothing is dismissed when
// there is no owner.
void Numpad::Close() {
  EndModal();
  if (auto host = Owner()) {
    host->DismissDialog(Scrim);
    host->DismissDialog(SelfAs<Numpad>());
  }
}

void Numpad::CloseOf(Core::Ref<Numpad>& numpad) { ClosePopup(numpad); }

void Numpad::OpenErrorOver(Core::Ref<ErrorPopup>& error, const Core::Ref<Numpad>& numpad, Core::Root& root,
                           const Core::String& message, const Core::Slot& onOk) {
  // The numpad is hidden only if the error actually opened. The error gets no scrim of its own
  // over the numpad's.
  if (OpenMessage(root, error, u"Error", message, {}, onOk, {.sound = Sound::Ng, .scrim = false}) && numpad)
    numpad->ShowWithTexts(false);
}

void Numpad::CloseErrorOver(Core::Ref<ErrorPopup>& error, const Core::Ref<Numpad>& numpad) {
  // The numpad reappears only if an error was open and got closed.
  if (CloseMessage(error) && numpad) numpad->ShowWithTexts(true);
}

void Numpad::CloseWithOpener(Core::Ref<ErrorPopup>& error, Core::Ref<Numpad>& numpad) {
  ClosePopup(error);
  ClosePopup(numpad);
}

Core::String Numpad::Format(int64_t value, int32_t precision) {
  // Precision 0 or below gives the plain integer.
  if (precision <= 0) return Core::FromInt(value);
  // Any precision other than 1 uses scale 100. For example, -5 at precision 2 gives mag 5 and frac
  // "05", so "-0.05".
  int64_t scale = precision == 1 ? 10 : 100;
  int64_t mag = value < 0 ? -value : value;
  Core::String frac = Core::FromInt(mag % scale);
  while (int32_t(frac.size()) < precision) frac = u"0" + frac;
  return (value < 0 ? u"-" : u"") + Core::FromInt(mag / scale) + u"." + frac;
}

int64_t Numpad::Read(const Core::String& text, int32_t precision) {
  int64_t scale = precision == 1 ? 10 : precision == 2 ? 100 : 1;
  // At precision 0 the whole text goes to ParseInt, with -1 as its fallback.
  if (precision <= 0) return Core::ParseInt(text, -1);
  // Digits, at most one ".", at least one digit: read exactly, so that 0.29
  // gives 29 hundredths (a double times 100 would give 28).
  int64_t whole = 0, frac = 0;
  int fracDigits = 0, digits = 0;
  bool dot = false;
  for (char16_t c : text) {
    if (c == u'.') {
      // A second point, like any other non-digit, returns -scale, which is -10 or -100.
      if (dot) return -scale;
      dot = true;
    } else if (c >= u'0' && c <= u'9') {
      digits++;
      if (!dot) {
        // Stopping before whole grows further keeps whole * scale within int64.
        if (whole > 100000000000LL) return INT64_MAX / 1000;  // far beyond any int32 range
        whole = whole * 10 + (c - u'0');
      } else if (fracDigits < precision) {
        frac = frac * 10 + (c - u'0');
        fracDigits++;
      }
    } else {
      return -scale;
    }
  }
  // A text without any digit, such as "" or ".", is not a number.
  if (digits == 0) return -scale;
  // Missing decimals are padded: "1.2" at precision 2 gives frac 20, so 1 * 100 + 20 = 120.
  for (; fracDigits < precision; fracDigits++) frac *= 10;
  return whole * scale + frac;
}

Core::String Numpad::RangeMessage(int32_t min, int32_t max, int32_t precision) {
  // For example, min 5 and max 1234 at precision 1 give "( 0.5 %~ 123.4 )".
  return u"Invalid value !!!\n\n( " + Format(min, precision) + u" %~ " + Format(max, precision) + u" )";
}

void Numpad::Label(Unit::Scrim& scrim, const Core::String& caption, const Core::String& min, const Core::String& max) {
  scrim.Caption->SetString(caption);
  scrim.MinText->SetString(min + u"   \u2264");
  scrim.MaxText->SetString(u"\u2264   " + max);
}

}  // namespace Unit
