/*
 * Builds and runs the shared chooser frame. Build lays out the title, the icon, the header lines
 * and the column headings, then puts the list with a touch area and a disabled slide handler over
 * the same bounds. SetRows sizes the list and turns scrolling on once the rows overflow, and
 * UpdateLayout keeps both touch handlers on the list's bounds. A touched row is found through the
 * list and the touch area, then selected and signalled by SelectTouched.
 */
#include "gui/unit/list_selector.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
// Left and right inset of the list, the header lines and the column positions.
constexpr int32_t kMargin = 20;
}  // namespace

void ListSelector::Build(int32_t w, int32_t h, const char* title, int iconFrame, const std::vector<Column>& columns,
                         int32_t listTop, int32_t rows) {
  Frame(w, h, title, {}, "");
  Title->SetBounds({90, 15, w - 30, 75});
  Title->SetAlignment(Views::AlignHorzLeft | Views::AlignVertCenter);
  Icon = Views::PutImage(*this, {30, 20, 80, 70}, "Icon", "BitmapCommonIcons50", iconFrame, Palette::Ink);
  // Column shares turn into pixels of the list's width: with w 600 the list is 560 wide, and a
  // column from 0.5 starts at x 20 + 280 = 300. The headers take the 45 pixels above listTop.
  const int32_t listW = w - 2 * kMargin, headTop = listTop - 45;
  auto line = [&](Core::Point a, Core::Point b) {
    auto l = Core::New<Views::Line>();
    l->SetPoints(a, b);
    l->SetColor(Palette::FaceGrey);
    Add(l);
  };
  line({kMargin, 80}, {w - kMargin, 80});
  for (auto& c : columns) {
    int32_t x1 = kMargin + int32_t(c.from * listW), x2 = kMargin + int32_t(c.to * listW);
    Views::PutText(*this, {x1, headTop, x2, listTop}, c.text, c.text, Resources::FontN22(), Palette::Ink);
    // Each column that does not start at the left edge gets a divider one pixel left of it.
    if (c.from > 0) line({x1 - 1, headTop + 5}, {x1 - 1, listTop - 5});
  }
  line({kMargin, listTop - 1}, {w - kMargin, listTop - 1});
  // The list is exactly rows rows high, which SetRows uses to tell whether all rows fit.
  List = Core::Put<Core::VerticalList>(*this, {kMargin, listTop, w - kMargin, listTop + rows * kRowHeight}, "List");
  List->SetItemHeight(kRowHeight);
  TouchArea = Core::Put<Core::SimpleTouchHandler>(*this, List->Bounds(), "TouchArea");
  TouchArea->RetargetCondition = Core::WipeUp | Core::WipeDown;
  CancelButton = Button({w / 2 - 60, h - 70, w / 2 + 60, h - 25}, "Cancel", "CancelButton");
  SlideHandler = Core::New<Core::SlideTouchHandler>();
  SlideHandler->SetBounds(List->Bounds());
  SlideHandler->SetEnabled(false);
  AddAbove(SlideHandler, List);
  List->SetSlideHandler(SlideHandler);
}

void ListSelector::UpdateLayout(Core::Point size) {
  Core::Group::UpdateLayout(size);
  if (TouchArea && List) TouchArea->SetBounds(List->Bounds());
  if (SlideHandler && List) SlideHandler->SetBounds(List->Bounds());
}

void ListSelector::SetRows(int32_t n) {
  List->SetNoOfItems(n);
  // Visible rows are the list height over the row height: a 300-pixel list shows 5, so a sixth row
  // enables scrolling.
  if (n > List->Bounds().H() / List->ItemHeight()) SlideHandler->SetEnabled(true);
}

int32_t ListSelector::RowAtTouch() const {
  return List->TappedItem(*TouchArea);
}

bool ListSelector::SelectTouched() {
  int32_t row = RowAtTouch();
  // No row was hit, so nothing is selected and OnSelect is not signalled.
  if (row < 0) return false;
  List->SetSelectedItem(row);
  Core::signal(OnSelect, this);
  return true;
}

}  // namespace Unit
