/*
 * The entry field. It draws a face, a border, a plain text and an attributed text for barcodes. A
 * touch opens either the keypad or the numpad as a modal dialog, and a confirmed value comes back
 * through OnSetString and the two outlets. OnSetString picks the display: stars for a password, a
 * tagged AttrText string for a barcode, or plain text. FitText then steps down through narrower
 * faces while Shrink is on. The numpad path checks the range or the IPv4 form and shows an error
 * pop-up over the numpad. The destructor closes any pad still open.
 */
#include "gui/unit/text_box_round.hpp"

#include <utility>

#include "gui/application/device.hpp"
#include "gui/unit/fit_text.hpp"
#include "gui/unit/popup.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

using Graphics::Hex;

namespace {

// The face of a barcode in its font number (BarcodeFont), before any shrinking.
Core::Ref<Resources::Font> CodeFace(int32_t font) { return font == 1 ? Resources::FontN25() : Resources::FontE60(); }

}  // namespace

void TextBoxRound::Init() {
  auto self = SelfAs<TextBoxRound>();
  Font = Resources::FontN25();
  Touch = Core::Put<Core::SimpleTouchHandler>(*this, {}, "Touch");
  Touch->MaxStrikeCount = 100;
  Touch->OnRelease = Core::Slot(self, &TextBoxRound::TouchHandler);
  Face = Views::PutFrame(*this, {}, "Face", "BitmapRoundRect", Palette::White);
  Border = Views::PutFrame(*this, {}, "Border", "BitmapRoundBorderThin", Palette::Grey);
  Text = Views::PutText(*this, {}, "Text", "", Font, Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  Text->SetPadding(10);
  Text->SetEllipsis(true);
  AttrText = Core::Put<Views::AttrText>(*this, {}, "AttrText");
  // Attribute fonts 0 and 1 are the two barcode faces, chosen by the {fnt0} and {fnt1} tags.
  // Colour 0 is ink and colour 1 is red, chosen by {clr0} and {clr1}.
  AttrText->SetAttrFont(0, CodeFace(0));
  AttrText->SetAttrFont(1, CodeFace(1));
  AttrText->SetAttrColor(0, Palette::Ink);
  AttrText->SetAttrColor(1, Palette::MarkRed);
  SetBounds({0, 0, 100, 50});
}

void TextBoxRound::UpdateLayout(Core::Point size) {
  Core::Rect inner{5, 5, size.x - 5, size.y - 5};
  // Theme 0 insets the face, border and text by 5 pixels; any other theme fills the whole box. The
  // attributed text always stays inset.
  Core::Rect plain = Theme != 0 ? Core::Rect{0, 0, size.x, size.y} : inner;
  Face->SetBounds(plain);
  Border->SetBounds(plain);
  Text->SetBounds(plain);
  AttrText->SetBounds(inner);
  Touch->SetBounds({0, 0, size.x, size.y});
  // Fits again because the available width has changed.
  FitText();
}

void TextBoxRound::OnSetString(Core::String text) {
  String = std::move(text);
  if (Password) {
    // One mark a character shown: the keypad's "%%" is one "%".
    Text->SetString(Core::String(HoldsPlainText() ? String.size() : Views::DisplayText(String).size(), u'*'));
  } else if (Barcode) {
    Text->SetString(u"");
    // A range needs both From and To to be non-zero. Here a range colours the whole code red;
    // UpdateBarcodeText colours only the range.
    bool range = From != 0 && To != 0;
    const char16_t* prefix = range ? (BarcodeFont == 1 ? u"{parc}{fnt1}{clr1}" : u"{parc}{fnt0}{clr1}")
                                   : (BarcodeFont == 1 ? u"{parc}{fnt1}{clr0}" : u"{parc}{fnt0}{clr0}");
    // Literal makes any tag characters in the code show as typed instead of acting as tags.
    AttrText->SetString(prefix + Views::Literal(String));
    FitText();
  } else {
    Text->SetString(AsIs ? Views::Literal(String) : String);
    FitText();
  }
}

void TextBoxRound::OnSetShrink(bool on) {
  Shrink = on;
  // A barcode keeps to one line too: shrunk, then cut.
  AttrText->SetWrapText(!on);
  AttrText->SetEllipsis(on);
  // Turning shrink off restores the full faces that FitText may have narrowed.
  if (!on) {
    Text->SetFont(Font);
    AttrText->SetAttrFont(BarcodeFont, CodeFace(BarcodeFont));
  }
  FitText();
}

void TextBoxRound::FitText() {
  // Does nothing while Shrink is off or before Init has made Text.
  if (!Shrink || !Text) return;
  if (!Barcode) {
    // The candidate faces run from the box's own Font down to N19.
    FitFace(*Text, {Font, Resources::FontN22(), Resources::FontN19()});
    return;
  }
  // Tries the faces in order and stops at the first one in which AttrText lays out as a single
  // line equal to String. If none fits, the N19 face stays set.
  for (auto& face : {CodeFace(BarcodeFont), Resources::FontN22(), Resources::FontN19()}) {
    AttrText->SetAttrFont(BarcodeFont, face);
    auto lines = AttrText->Lines();
    // With the ellipsis on, a cut line no longer equals String, so it counts as not fitting.
    if (lines.size() == 1 && lines[0] == String) return;
  }
}

void TextBoxRound::UpdateBarcodeText() {
  if (!Barcode) return;
  Text->SetString(u"");
  Core::String prefix = BarcodeFont == 1 ? u"{parc}{fnt1}{clr0}" : u"{parc}{fnt0}{clr0}";
  if (From != 0 && To != 0) {
    // From and To are 1-based and inclusive. For "ABCDEFG" with From 3 and To 5, this builds "AB"
    // in ink, "CDE" in red and "FG" in ink.
    AttrText->SetString(prefix + Views::Literal(Core::Left(String, From - 1)) + u"{clr1}" +
                        Views::Literal(Core::Middle(String, From - 1, To - From + 1)) + u"{clr0}" +
                        Views::Literal(Core::Middle(String, To, int(String.size()))));
  } else {
    AttrText->SetString(prefix + Views::Literal(String));
  }
  FitText();
}

void TextBoxRound::OnSetNumeric(bool on) {
  Numeric = on;
  // Turning Numeric off does not undo the centring.
  CenterText();
}

void TextBoxRound::CenterText() {
  Text->SetPadding(0);
  Text->SetAlignment(Views::AlignHorzCenter | Views::AlignVertCenter);
}

void TextBoxRound::OnSetFont(const Core::Ref<Resources::Font>& font) {
  Font = font;
  Text->SetFont(font);
  FitText();
}

void TextBoxRound::OnSetTheme(int32_t theme) {
  Theme = theme;
  // Only theme 1 hides the border, and no theme shows it again.
  if (theme == 1) Border->SetVisible(false);
  UpdateLayout(Bounds().Size());
}

void TextBoxRound::OnSetDisabled(bool disabled) {
  Disabled = disabled;
  Face->SetColor(disabled ? Palette::Panel : Palette::White);
  // A disabled box hides its text and takes no touch.
  Text->SetVisible(!disabled);
  SetEnabled(!disabled);
}

void TextBoxRound::OnSetDisplayOnly() {
  // The qualified call skips any override of the virtual OnSetDisabled. The text is then shown
  // again on the disabled face.
  TextBoxRound::OnSetDisabled(true);
  Text->SetVisible(true);
}

void TextBoxRound::TouchHandler(Core::Object*) {
  if (!Touch->ReleasedOver()) return;  // slid off, or the touch became a scroll
  Application::Device()->SoundTap();
  if (Numeric)
    OpenNumpad();
  else
    OpenKeypad();
}

// ---- keypad --------------------------------------------------------------------

// A screen may drop the box while its keypad or numpad is open; their keys
// would then reach nobody and the pad would hold every touch.
TextBoxRound::~TextBoxRound() {
  // Closes whichever pad is still open, together with any error pop-up over the numpad.
  ClosePopup(Keypad);
  Numpad::CloseWithOpener(Error, Numpad);
}

void TextBoxRound::OpenKeypad() {
  // Only one keypad is opened per box; a second touch while it is open is ignored.
  if (Keypad) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  auto self = SelfAs<TextBoxRound>();
  Keypad = Core::New<Unit::Keypad>();
  Keypad->EnterKey->OnKey = Core::Slot(self, &TextBoxRound::KeypadHandler);
  Keypad->CloseKey->OnKey = Core::Slot(self, &TextBoxRound::KeypadHandler);
  Keypad->Masked = Password;
  // A box holding plain text hands the keypad its literal form. KeypadHandler reads it back
  // through DisplayText, so the text returns unchanged.
  Keypad->OnSetString(HoldsPlainText() ? Views::Literal(String) : String);
  root->PresentDialog(Keypad);
  Keypad->BeginModal();
}

void TextBoxRound::KeypadHandler(Core::Object* sender) {
  if (!Keypad) return;  // a hold acted already; this is its release
  auto keypad = Keypad;
  // Keypad is cleared before Close, so a later key event from the same pad returns at the first
  // check.
  Keypad.reset();
  if (sender == keypad->EnterKey.get()) {
    OnSetString(HoldsPlainText() ? Views::DisplayText(keypad->OnGetString()) : keypad->OnGetString());
    // The outlet receives String after OnSetString has converted it.
    Outlet.Set(String);
  }
  keypad->Close();
}

// ---- numpad --------------------------------------------------------------------

void TextBoxRound::OpenNumpad() {
  if (Numpad) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  auto self = SelfAs<TextBoxRound>();
  // The scrim carries the caption and the Min..Max range and is presented first, so the numpad
  // sits above it.
  auto scrim = Core::New<Unit::Scrim>();
  Numpad::Label(*scrim, Caption, Core::FromInt(Min), Core::FromInt(Max));
  Numpad = Core::New<Unit::Numpad>();
  Numpad->Scrim = scrim;
  Numpad->EscKey->OnKey = Core::Slot(self, &TextBoxRound::CloseNumpad);
  Numpad->EntKey->OnKey = Core::Slot(self, &TextBoxRound::CloseNumpad);
  // Precision 0 means integers only. An IPv4 address instead allows up to three dots.
  Numpad->Precision = 0;
  Numpad->Min = Min;
  Numpad->Max = Max;
  if (IPv4) {
    Numpad->MaxDots = 3;
    Numpad->ShowDot(true);
  } else {
    // A password is not shown in the numpad either.
    if (!Password) Numpad->OnSetValue(int32_t(Core::ParseInt(String, 0)));
    Numpad->ShowDot(false);
  }
  root->PresentDialog(scrim);
  root->PresentDialog(Numpad, nullptr, nullptr, true);
  Numpad->BeginModal();
}

bool TextBoxRound::ReadIPv4(const Core::String& text, uint32_t& address) {
  // Exactly three dots give four parts.
  if (Numpad::CountDot(text) != 3) return false;
  address = 0;
  int start = 0;
  for (int part = 0; part < 4; part++) {
    int dot = part < 3 ? Core::FindChar(text, u'.', start) : int(text.size());
    Core::String piece = Core::Middle(text, start, dot - start);
    bool digits = !piece.empty() && piece.find_first_not_of(u"0123456789") == Core::String::npos;
    int64_t v = digits ? Core::ParseInt(piece, -1) : -1;
    // Parts such as "256", "" or "1a" reject the whole text.
    if (v < 0 || v > 255) return false;
    address = address << 8 | uint32_t(v);
    start = dot + 1;
  }
  return true;
}

void TextBoxRound::CloseNumpad(Core::Object* sender) {
  if (!Numpad || !sender) return;
  if (sender == Numpad->EscKey.get()) {
    Numpad::CloseOf(Numpad);
    return;
  }
  if (sender != Numpad->EntKey.get()) return;
  Core::String typed = Numpad->OnGetString();
  if (IPv4) {
    uint32_t address = 0;
    if (!ReadIPv4(typed, address)) {
      // Clears the typed text and leaves the numpad open beneath the error pop-up.
      Numpad->OnSetString({});
      OpenError(u"Invalid IPv4 format");
      return;
    }
    // The 32 address bits go out through the int32 outlet. The string outlet and the shown text
    // are not changed.
    OutletInt32.Set(int32_t(address));
  } else {
    int64_t number = Core::ParseInt(typed, -1);
    // Text that does not parse becomes -1 and is checked against Min..Max like any other number.
    if (number < Min || number > Max) {
      Numpad->OnSetString({});
      OpenError(Numpad::RangeMessage(Min, Max, 0));
      return;
    }
    Core::String shown = Core::FromInt(number);
    // Pads non-negative numbers with zeros: with NumericDigit 3, the number 7 shows as "007".
    // Negative numbers are not padded.
    if (NumericDigit > 0 && number >= 0)
      while (int32_t(shown.size()) < NumericDigit) shown = u"0" + shown;
    OnSetString(shown);
    // The string outlet receives the typed text, not the padded text shown in the box.
    Outlet.Set(typed);
    OutletInt32.Set(int32_t(Core::ParseInt(typed, 0)));
  }
  Numpad::CloseOf(Numpad);
}

// ---- error pop-up over the numpad ------------------------------------------------

void TextBoxRound::OpenError(const Core::String& message) {
  // Does nothing when the box is no longer under a root.
  if (Core::Root* root = GetRoot())
    Numpad::OpenErrorOver(Error, Numpad, *root, message, Core::Slot(SelfAs<TextBoxRound>(), &TextBoxRound::CloseError));
}

void TextBoxRound::CloseError(Core::Object*) { Numpad::CloseErrorOver(Error, Numpad); }

}  // namespace Unit
