// What the list choosers share: a rounded frame with an icon and a title,
// column headers over a list of 60-pixel rows, a touch area over the list and
// a "Cancel" button. A touched row becomes the list's selected item and is
// signalled through OnSelect; the opener writes OnSelect and the button's slot.
#pragma once

#include <vector>

#include "gui/unit/popup.hpp"
#include "kit/core/list.hpp"

namespace Unit {

class ListSelector : public Popup {
 public:
  void UpdateLayout(Core::Point size) override;

  // Signalled with the selector as sender when a row is touched.
  Core::Slot OnSelect;
  Core::Ref<Views::Image> Icon;
  Core::Ref<Core::VerticalList> List;
  Core::Ref<Core::SimpleTouchHandler> TouchArea;
  // Beneath the touch area, which hands vertical wipes over to it; enabled
  // while the rows do not all fit.
  Core::Ref<Core::SlideTouchHandler> SlideHandler;
  Core::Ref<WidgetSet::PushButton> CancelButton;

  static constexpr int32_t kRowHeight = 60;

 protected:
  struct Column {
    const char* text;
    double from, to;  // share of the list's width
  };
  // The frame (w x h), the title with its icon, the headers and a list of
  // rows from y = listTop.
  void Build(int32_t w, int32_t h, const char* title, int iconFrame, const std::vector<Column>& columns,
             int32_t listTop, int32_t rows);
  // n rows, scrolled when more than the list shows.
  void SetRows(int32_t n);
  // The row under the touch area's hit, -1 below the last row, when the
  // touch became a scroll or was lifted off that row.
  int32_t RowAtTouch() const;
  // Selects the touched row and signals OnSelect; false when no row was hit.
  bool SelectTouched();
};

}  // namespace Unit
