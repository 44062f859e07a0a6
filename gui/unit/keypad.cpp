/*
 * Builds the keyboard and keeps the typed string. Every key except Enter, Close and Shift holds an
 * outlet to the keypad's String, so typing, space and backspace all write through OnSetString,
 * which refreshes the display. Shift toggles the shift state of every Key child, and the clear
 * mark empties the string. Masked shows the string as marks, with only its last character visible.
 */
#include "gui/unit/keypad.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "kit/views/text_layout.hpp"
#include "resources/palette.hpp"

namespace Unit {

using Graphics::Hex;

namespace {

const Graphics::Color kInk = Palette::Ink, kSpecial = Palette::KeyGrey;
// Keys are 90 by 70 pixels on a 100-pixel pitch, leaving 10 pixels between neighbours; rows start
// 80 pixels apart.
const int kKeyW = 90, kKeyH = 70, kPitch = 100;
const int kRowY[5] = {405, 485, 565, 645, 725};

// Character keys of a row: text and shifted text, left to right.
struct Row {
  int row, x;
  std::vector<std::pair<const char*, const char*>> keys;
};

const Row kRows[] = {
    {0, 45, {{"1", "!"}, {"2", "@"}, {"3", "#"}, {"4", "$"}, {"5", "%%"}, {"6", "%^"},
             {"7", "&"}, {"8", "*"}, {"9", "("}, {"0", ")"}, {"-", "_"}, {"=", "+"}}},
    {1, 45, {{"q", "Q"}, {"w", "W"}, {"e", "E"}, {"r", "R"}, {"t", "T"}, {"y", "Y"},
             {"u", "U"}, {"i", "I"}, {"o", "O"}, {"p", "P"}, {"[", "{"}, {"]", "}"}}},
    {2, 85, {{"a", "A"}, {"s", "S"}, {"d", "D"}, {"f", "F"}, {"g", "G"}, {"h", "H"}, {"j", "J"}, {"k", "K"}, {"l", "L"}}},
    {3, 145, {{"z", "Z"}, {"x", "X"}, {"c", "C"}, {"v", "V"}, {"b", "B"}, {"n", "N"}, {"m", "M"},
              {",", "<"}, {".", ">"}, {"/", "?"}}},
};

// Gives the key rectangle for a grid row: row 0 at x = 45 is {45, 405, 135, 475}.
Core::Rect KeyAt(int row, int x) { return {x, kRowY[row], x + kKeyW, kRowY[row] + kKeyH}; }

}  // namespace

Core::Ref<Key> Keypad::AddKey(Core::Rect r, const char* text, const char* shiftText) {
  auto k = Core::Put<Key>(*this, r, text);
  k->OnSetText(Core::S(text));
  k->OnSetShiftText(Core::S(shiftText));
  Keys.push_back(k);
  return k;
}

void Keypad::Init() {
  auto self = SelfAs<Keypad>();
  SetBounds({0, 0, 1280, 800});

  ClearTouch = Core::Put<Core::SimpleTouchHandler>(*this, {1173, 329, 1223, 379}, "ClearTouch");
  ClearTouch->OnPress = Core::Slot(self, &Keypad::TouchOnPress);
  ClearTouch->OnRelease = Core::Slot(self, &Keypad::TouchOnRelease);
  Panel = Core::Put<Views::Rectangle>(*this, {0, 310, 1280, 800}, "Panel");
  Panel->SetColor(Hex(0x858585, 0xF0));
  Field = Views::PutFrame(*this, {45, 319, 1235, 389}, "Field", "BitmapRoundRect", Palette::White);
  FieldBorder = Views::PutFrame(*this, {45, 319, 1235, 389}, "FieldBorder", "BitmapRoundBorder", Palette::EditBorder);
  Display = Views::PutText(*this, {45, 319, 1165, 389}, "Display", "", Resources::FontN30(), kInk,
                           Views::AlignHorzLeft | Views::AlignVertCenter);
  Display->SetPadding(15);
  Display->SetEllipsis(true);
  ClearCircle = Views::PutImage(*this, {1185, 340, 1215, 370}, "ClearCircle", "BitmapCircle30", 0, Palette::Transparent,
                                Views::ImageHorzCenter | Views::ImageVertCenter | Views::ImageScaleToFit);
  ClearSymbol = Views::PutImage(*this, {1190, 345, 1210, 365}, "ClearSymbol", "BitmapKeypad", 3, kInk,
                                Views::ImageHorzCenter | Views::ImageVertCenter | Views::ImageScaleToFit);

  // One outlet is shared by all the typing keys, and their writes come back through OnSetString.
  auto outlet = Core::MakeOutlet<Core::String>(self, "String", &Keypad::OnGetString, &Keypad::OnSetString);
  auto bitmap = Resources::GetBitmap("BitmapKeypad");
  // Gives the special keys a grey face; a frame of BitmapKeypad adds a symbol, while frame -1 adds
  // none, which leaves Enter with only its text.
  auto special = [&](const Core::Ref<Key>& k, int frame) {
    k->OnSetBgColor(kSpecial);
    if (frame >= 0) {
      k->OnSetSymbol(bitmap);
      k->OnSetFrameNo(frame);
    }
  };

  for (int r = 0; r < 2; r++)
    for (size_t i = 0; i < kRows[r].keys.size(); i++)
      AddKey(KeyAt(kRows[r].row, kRows[r].x + int(i) * kPitch), kRows[r].keys[i].first, kRows[r].keys[i].second);
  for (size_t i = 0; i < kRows[2].keys.size(); i++)
    AddKey(KeyAt(2, kRows[2].x + int(i) * kPitch), kRows[2].keys[i].first, kRows[2].keys[i].second);
  // Enter fills the right end of row 2, from 985, just past the last letter key ending at 975, to
  // the field's right edge at 1235.
  EnterKey = AddKey({985, 565, 1235, 635}, "Enter", "Enter");
  special(EnterKey, -1);
  ShiftKey = AddKey(KeyAt(3, 45), "", "");
  ShiftKey->Name = "Shift";
  special(ShiftKey, 1);
  for (size_t i = 0; i < kRows[3].keys.size(); i++)
    AddKey(KeyAt(3, kRows[3].x + int(i) * kPitch), kRows[3].keys[i].first, kRows[3].keys[i].second);
  // The text ~ is what Key treats as backspace.
  BackspaceKey = AddKey(KeyAt(3, 1145), "~", "~");
  BackspaceKey->Name = "Backspace";
  special(BackspaceKey, 0);
  auto space = AddKey({305, 725, 985, 795}, " ", " ");
  space->Name = "Space";
  CloseKey = AddKey(KeyAt(4, 1145), "", "");
  CloseKey->Name = "Close";
  special(CloseKey, 2);

  // Enter, Close and Shift get no outlet, so their release only signals their OnKey.
  for (auto& k : Keys)
    if (k != EnterKey && k != CloseKey && k != ShiftKey) k->OnSetOutlet(outlet);
  // The flip in OnShift also reaches Shift itself, since it is a Key child too.
  ShiftKey->OnKey = Core::Slot(self, &Keypad::OnShift);
}

void Keypad::OnSetString(Core::String text) {
  string_ = std::move(text);
  if (!Masked || string_.empty()) {
    Display->SetString(string_);
    return;
  }
  // One mark a character typed but the last, which shows.
  auto typed = Views::TypedCharacters(string_);
  // Writes one star per typed character but the last, taking TypedCharacters as start offsets: a
  // three-character string shows two stars, then its last character from typed.back() on.
  Core::String shown(typed.size() - 1, u'*');
  Core::String tail = string_.substr(typed.back());
  if (tail == u"%" || tail == u"^" || tail == u"~") shown += u'%';  // shown as it is
  Display->SetString(shown + tail);
}

void Keypad::Close() {
  EndModal();
  // Dismissal needs an owner; a keypad without one only leaves the modal state.
  if (auto host = Owner()) host->DismissDialog(SelfAs<Keypad>());
}

void Keypad::OnShift(Core::Object*) {
  // Each key flips its own flag, so all keys stay in step only while they start out equal.
  for (auto& v : Children())
    if (auto k = std::dynamic_pointer_cast<Key>(v)) k->OnSetShift(!k->OnGetShift());
}

void Keypad::TouchOnPress(Core::Object*) {
  ClearCircle->SetColor(Palette::PressMark);
  ClearSymbol->SetColor(Palette::White);
}

void Keypad::TouchOnRelease(Core::Object*) {
  ClearCircle->SetColor(Palette::Transparent);
  ClearSymbol->SetColor(kInk);
  if (!ClearTouch->ReleasedOver()) return;
  Application::Device()->SoundTap();
  // Clearing goes through OnSetString, so the display empties too.
  OnSetString({});
}

}  // namespace Unit
