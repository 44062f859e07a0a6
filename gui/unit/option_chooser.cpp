/*
 * Builds the part shared by the choosers. The full-screen shade and outside handler are placed at
 * once. The panel, list, slide handler, row handler and scrollbar keep empty bounds until
 * LoadOptions places them. Subclasses supply the row, outside and item-loading handlers.
 * LoadOptions has to run before TouchedRow or CurrentRow can report a row.
 */
#include "gui/unit/option_chooser.hpp"

#include <algorithm>

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void OptionChooser::Init() {
  auto self = SelfAs<OptionChooser>();
  SetBounds({0, 0, 1280, 800});
  Shade = Views::PutRect(*this, {0, 0, 1280, 800}, "Shade", Palette::Scrim);
  Outside = Core::Put<Core::SimpleTouchHandler>(*this, {0, 0, 1280, 800}, "Outside");
  Outside->OnRelease = Core::Slot(self, &OptionChooser::OutsideTouch);
  Panel = Views::PutFrame(*this, {}, "Panel", "BitmapRoundRect", Palette::Panel);
  List = Core::Put<Core::VerticalList>(*this, {}, "List");
  List->SetItemHeight(kRowHeight);
  List->SetItemClass<Unit::OptionRow>();
  List->OnLoadItem = Core::Slot(self, &OptionChooser::OnLoadItem);
  Slide = Core::Put<Core::SlideTouchHandler>(*this, {}, "Slide");
  // Sliding stays off until LoadOptions finds more options than rows.
  Slide->SetEnabled(false);
  List->SetSlideHandler(Slide);
  Rows = Core::Put<Core::SimpleTouchHandler>(*this, {}, "Rows");
  Rows->OnRelease = Core::Slot(self, &OptionChooser::RowTouch);
  Scrollbar = Core::Put<WidgetSet::VerticalScrollbar>(*this, {}, "Scrollbar");
  Scrollbar->SetVisible(false);
}

void OptionChooser::LoadOptions(const Core::Ref<Unit::ParaItemDataList>& options, int32_t maxRows,
                                int32_t extraBelow) {
  ItemList = options;
  // NoOptions is limited to the options actually present, so a larger or negative count never
  // reaches past Options.
  NoOptions = std::clamp(ItemList->NoOptions, 0, int32_t(ItemList->Options.size()));
  bool scroll = NoOptions > maxRows;
  int32_t h = std::min(NoOptions, maxRows) * kRowHeight;
  // The list plus the extra area is centred on y 400. For example, 5 rows and extraBelow 80 give h
  // 250 and top 400 - 165 = 235.
  int32_t top = kCentreY - (h + extraBelow) / 2;
  Core::Rect list{kListX, top, kListX + kListW, top + h};
  List->SetBounds(list);
  // The panel adds a 10-pixel margin around the list and the extra area below it.
  Panel->SetBounds({list.x1 - 10, list.y1 - 10, list.x2 + 10, list.y2 + extraBelow + 10});
  Slide->SetBounds(list);
  Rows->SetBounds(list);
  // A vertical wipe on the rows goes to the scrolling.
  Rows->RetargetCondition = scroll ? (Core::WipeUp | Core::WipeDown) : 0;
  Slide->SetEnabled(scroll);
  Scrollbar->SetBounds({list.x2 + 4, list.y1, list.x2 + 16, list.y2});
  // The scrollbar is coupled to the list only when the list scrolls.
  if (scroll) WidgetSet::CoupleScrollbar(List, Scrollbar);
  List->SetNoOfItems(NoOptions);
  List->InvalidateAll();
}

int32_t OptionChooser::TouchedRow() const {
  int32_t row = List->TappedItem(*Rows);
  // A row below the last option, still within the list's bounds, counts as none.
  return row < NoOptions ? row : -1;
}

Core::Ref<Unit::OptionRow> OptionChooser::CurrentRow() const {
  // Null when the current item lies outside the loaded options or its view is not an OptionRow.
  if (List->CurrentItem < 0 || List->CurrentItem >= NoOptions) return nullptr;
  return std::dynamic_pointer_cast<Unit::OptionRow>(List->CurrentView);
}

}  // namespace Unit
