/*
 * Builds and lays out the columns shared by the barcode rows and fills them from an entry. Build
 * creates the views once and UpdateLayout places them from the Cols shares. ShowEntry fills the
 * text, and CodeMarkup colours the code range through AttrText attributes 0 and 1.
 */
#include "gui/unit/barcode_row.hpp"

#include <algorithm>

#include "kit/graphics/color.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
constexpr Graphics::Color kCodeRed = Palette::MarkRed;
// Markup that opens every code in attribute font and colour 0, then three blanks.
const char16_t* const kPrefix = u"{parl}{fnt0}{clr0}   ";
}  // namespace

void BarcodeRow::Build(const char* no, const char* code, const char* from, const char* to, const char* last,
                       bool check) {
  auto font = Resources::FontN22();
  Background = Views::PutRect(*this, {}, "Background", Palette::Transparent);
  NoText = Views::PutText(*this, {}, "No", no, font, Palette::Ink);
  CodeText = Core::Put<Views::AttrText>(*this, {}, "Code");
  CodeText->SetAttrFont(0, font);
  CodeText->SetAttrColor(0, Palette::Ink);
  // Colour 1 is the red that {clr1} switches to in CodeMarkup.
  CodeText->SetAttrColor(1, kCodeRed);
  CodeText->SetAlignment(Views::AlignHorzLeft | Views::AlignVertCenter);
  // One line: a code too long for the column ends in an ellipsis instead of
  // wrapping below the column's leading blanks.
  CodeText->SetWrapText(false);
  CodeText->SetEllipsis(true);
  CodeText->SetString(Core::S(code));
  FromText = Views::PutText(*this, {}, "From", from, font, Palette::Ink);
  ToText = Views::PutText(*this, {}, "To", to, font, Palette::Ink);
  LastText = Views::PutText(*this, {}, "Last", last, font, Palette::Ink);
  for (auto& t : {NoText, FromText, ToText, LastText}) t->SetEllipsis(true);
  if (check) {
    Check = Views::PutImage(*this, {}, "Check", "BitmapFileBrowser40", 1, Palette::Ink);
    Check->SetVisible(false);
  }
  // Five lines: Lines[0] along the bottom and Lines[1..4] as column dividers.
  for (int i = 0; i < 5; i++) {
    auto l = Core::New<Views::Line>();
    l->SetColor(Palette::BorderGrey);
    Add(l);
    Lines.push_back(l);
  }
  SetBounds({0, 0, 1240, 50});
}

void BarcodeRow::UpdateLayout(Core::Point size) {
  int32_t w = size.x, h = size.y;
  int32_t x[6];
  // Example: width 1240 gives edges 0, 99, 744, 868, 992 and 1240.
  for (size_t i = 0; i < 6; i++) x[i] = int32_t(Cols[i] * w);
  Background->SetBounds({0, 0, w, h});
  NoText->SetBounds({x[0], 0, x[1], h});
  CodeText->SetBounds({x[1], 0, x[2], h});
  FromText->SetBounds({x[2], 0, x[3], h});
  ToText->SetBounds({x[3], 0, x[4], h});
  LastText->SetBounds({x[4], 0, x[5], h});
  // The check mark is 40 pixels wide, at CheckAt's share of the width or 2 pixels into the first
  // column.
  int32_t cx = CheckAt < 0 ? x[0] + 2 : int32_t(CheckAt * w);
  if (Check) Check->SetBounds({cx, 5, cx + 40, h - 5});
  for (int i = 1; i < 5; i++) Lines[(size_t)i]->SetPoints({x[i], 0}, {x[i], h});
  Lines[0]->SetPoints({0, h - 1}, {w, h - 1});
}

void BarcodeRow::UpdateViewState(uint32_t state) {
  // A selected row gets a blue tint at alpha 100.
  Background->SetColor((state & Core::StateSelected) ? Graphics::WithAlpha(Palette::SelectedBlue, 100)
                                                     : Palette::Transparent);
}

Core::String BarcodeRow::CodeMarkup(const Core::String& code, bool range, int32_t from, int32_t to) {
  Core::String out = kPrefix;
  if (!range) return out + Views::Literal(code);
  int32_t len = (int32_t)code.size();
  // Example: code "ABCDEFG" with from 3 and to 5 gives a = 2 and b = 5, so "AB" plain, "CDE" red
  // and "FG" plain. Ends past the code are clamped to its length.
  int32_t a = std::clamp(from - 1, 0, len), b = std::clamp(to, a, len);
  return out + Views::Literal(code.substr(0, (size_t)a)) + u"{clr1}" + Views::Literal(code.substr((size_t)a, (size_t)(b - a))) +
         u"{clr0}" + Views::Literal(code.substr((size_t)b));
}

Core::String BarcodeRow::PresetText(int32_t preset) {
  if (preset == 16) return u"MS-A";
  if (preset == 17) return u"MS-B";
  return u"P." + Core::FromInt(preset);
}

void BarcodeRow::ShowEntry(int32_t i, const Core::String& code, bool range, int32_t from, int32_t to,
                           const Core::String& last) {
  NoText->SetString(Core::FromInt(i + 1));
  CodeText->SetString(CodeMarkup(code, range, from, to));
  // Without a range, From and To show "-".
  FromText->SetString(range ? Core::FromInt(from) : u"-");
  ToText->SetString(range ? Core::FromInt(to) : u"-");
  LastText->SetString(last);
}

void BarcodeRow::ShowCheck(bool selectMode, bool selected) {
  // Rows built without a check mark ignore this call.
  if (!Check) return;
  Check->SetVisible(selectMode);
  Check->SetFrameNumber(selected ? 2 : 1);
}

}  // namespace Unit
