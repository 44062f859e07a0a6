/*
 * Builds a date-and-time editor from one table of entry specs. Init puts one numeric text box and
 * caption label per spec, then fixed separators, a grey seconds field and two buttons. Value and
 * Show reach the same Entries array by index, so the header's Entry order must match the table
 * rows. Show zero-pads each number; Value parses a box's text.
 */
#include "gui/page/settings/system_time.hpp"

#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

// One row per editable field: the first text shown, the accepted range, the digit count for
// padding and numeric input, the value Value returns for unparsable text, and the caption that
// also names the widgets.
struct EntrySpec {
  const char* initial;
  int32_t min, max, digits, fallback;
  const char* caption;
  Core::Rect box;
};

// Rows run Year, Month, Day, Hour, Minute, the Entry enum's order, because Value indexes this
// table by enum value.
const EntrySpec kEntrySpecs[SystemTime::kEntries] = {
    {"1970", 1970, 9999, 4, 1970, "Year", {40, 110, 180, 180}},
    {"01", 1, 12, 2, 1, "Month", {220, 110, 320, 180}},
    {"01", 1, 31, 2, 1, "Date", {360, 110, 460, 180}},
    {"00", 0, 23, 2, 0, "Hour", {520, 110, 620, 180}},
    {"00", 0, 59, 2, 0, "Minute", {660, 110, 760, 180}},
};

// Left-pads with zeros to at least digits characters and keeps longer numbers whole: Digits(7, 2)
// gives "07", and Digits(123, 2) gives "123".
Core::String Digits(int32_t v, int32_t digits) {
  Core::String s = Core::FromInt(v);
  while (int32_t(s.size()) < digits) s = u"0" + s;
  return s;
}

}  // namespace

void SystemTime::Init() {
  SetBounds({0, 0, 960, 340});
  Background = Views::PutFrame(*this, {0, 0, 960, 340}, "Frame", "BitmapRoundRect", Palette::Panel);
  Views::PutText(*this, {0, 20, 960, 70}, "Title", "System time", Resources::FontE26(), Palette::Ink);
  for (int i = 0; i < kEntries; i++) {
    const EntrySpec& s = kEntrySpecs[i];
    auto box = Core::Put<Unit::TextBoxRound>(*this, s.box, std::string("Entry") + s.caption);
    box->OnSetNumeric(true);
    box->Min = s.min;
    box->Max = s.max;
    box->OnSetNumericDigit(s.digits);
    box->Caption = Core::S(s.caption);
    box->OnSetFont(Resources::FontS40());
    box->OnSetString(Core::S(s.initial));
    Entries[size_t(i)] = box;
    // Each label is 20 pixels wider than its box on both sides: the Year label spans x 20 to 200
    // under a box at 40 to 180.
    Views::PutText(*this, {s.box.x1 - 20, 185, s.box.x2 + 20, 215}, std::string("Label") + s.caption, s.caption,
                   Resources::FontN19(), Palette::Ink);
  }
  // The seconds are not set: always 00.
  Views::PutText(*this, {800, 110, 900, 180}, "Second", "00", Resources::FontS40(), Palette::Grey);
  Views::PutText(*this, {780, 185, 920, 215}, "LabelSec", "Sec", Resources::FontN19(), Palette::Ink);
  // Each separator fills a 40-pixel gap between boxes: "-" inside the date, ":" inside the time
  // and before the seconds.
  const struct {
    Core::Rect r;
    const char* text;
  } separators[] = {{{180, 110, 220, 180}, "-"}, {{320, 110, 360, 180}, "-"}, {{620, 110, 660, 180}, ":"},
                    {{760, 110, 800, 180}, ":"}};
  int n = 0;
  for (const auto& sep : separators)
    Views::PutText(*this, sep.r, "Separator" + std::to_string(n++), sep.text, Resources::FontS40(), Palette::Ink);
  CancelButton = Core::Put<WidgetSet::PushButton>(*this, {300, 255, 460, 310}, "CancelButton");
  OkButton = Core::Put<WidgetSet::PushButton>(*this, {500, 255, 660, 310}, "OkButton");
  CancelButton->SetLabel("Cancel");
  OkButton->SetLabel("OK");
  for (auto& b : {CancelButton, OkButton}) b->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
}

int32_t SystemTime::Value(Entry e) const {
  // Text that ParseInt rejects yields the row's fallback, so an empty Month box reads as 1.
  return int32_t(Core::ParseInt(Entries[size_t(e)]->OnGetString(), kEntrySpecs[e].fallback));
}

void SystemTime::Show(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
  const int32_t values[kEntries] = {year, month, day, hour, minute};
  // Values are padded to width only, not range-checked.
  for (int i = 0; i < kEntries; i++) Entries[size_t(i)]->OnSetString(Digits(values[i], kEntrySpecs[i].digits));
}

}  // namespace Page
