/*
 * Lays out the indicator of the two operation pages. Init places the label, the marker, both
 * numbers and the touch area. SetCurrent then moves the marker and the touch area and swaps the
 * number colours when the page turns.
 */
#include "gui/page/settings/page_indicator.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {
// The rectangles of the numbers 1 and 2, each 42 pixels square. The marker uses the same rectangle
// so that it sits exactly behind the current number.
constexpr Core::Rect kOne{100, 0, 142, 42}, kTwo{160, 0, 202, 42};
}

void PageIndicator::Init() {
  SetBounds({0, 0, kBounds.W(), kBounds.H()});
  PageText = Views::PutText(*this, {0, 0, 90, 42}, "Page", "Page", Resources::FontN25(), Palette::Ink,
                            Views::AlignHorzRight | Views::AlignVertCenter);
  Marker = Views::PutImage(*this, kOne, "Marker", "BitmapCircle40", 0, Palette::Orange);
  One = Views::PutText(*this, kOne, "One", "1", Resources::FontN25(), Palette::Ink);
  Two = Views::PutText(*this, kTwo, "Two", "2", Resources::FontN25(), Palette::Ink);
  // Starts over "2" to match the marker over "1", until SetCurrent is called.
  Touch = Core::Put<Core::SimpleTouchHandler>(*this, kTwo, "Touch");
}

void PageIndicator::SetCurrent(int page) {
  bool first = page == 1;
  Marker->SetBounds(first ? kOne : kTwo);
  One->SetColor(first ? Palette::White : Palette::Ink);
  Two->SetColor(first ? Palette::Ink : Palette::White);
  // A little larger than the number: easier to hit.
  Core::Rect other = first ? kTwo : kOne;
  Touch->SetBounds({other.x1 - 8, 0, other.x2 + 8, 42});
}

}  // namespace Page
