// What the select box and the check list share: a full-screen shade whose
// touches close the chooser, a framed list of option rows in the middle that
// scrolls when it has many, and the item's options from the parameter map.
#pragma once

#include "gui/application/carriers.hpp"
#include "gui/unit/option_row.hpp"
#include "kit/core/list.hpp"
#include "kit/widgets/scrollbar.hpp"

namespace Unit {

class OptionChooser : public Core::Group {
 public:
  void Init() override;

  // A release on a row (not one the scrolling took over) and around the list.
  virtual void RowTouch(Core::Object* sender) = 0;
  virtual void OutsideTouch(Core::Object* sender) = 0;
  // Fills row CurrentItem of the list.
  virtual void OnLoadItem(Core::Object* sender) = 0;

  Core::Slot CloseSlot;
  int32_t MapType = -1, MapGroup = -1, MapItem = -1;
  int32_t NoOptions = 0;
  Core::Ref<Unit::ParaItemDataList> ItemList;

  static constexpr int32_t kRowHeight = 50;
  static constexpr int32_t kListX = 450, kListW = 400, kCentreY = 400;

  Core::Ref<Views::Rectangle> Shade;
  Core::Ref<Core::SimpleTouchHandler> Outside;
  Core::Ref<Views::Frame> Panel;
  Core::Ref<Core::VerticalList> List;
  Core::Ref<Core::SlideTouchHandler> Slide;
  Core::Ref<Core::SimpleTouchHandler> Rows;
  Core::Ref<WidgetSet::VerticalScrollbar> Scrollbar;

 protected:
  // Takes the item's options and lays the list out: rows shown at most
  // maxRows high (more scroll), extra pixels below the list (buttons).
  void LoadOptions(const Core::Ref<Unit::ParaItemDataList>& options, int32_t maxRows, int32_t extraBelow);
  // The row under the last touch of Rows, -1 when none, taken over or
  // lifted off that row.
  int32_t TouchedRow() const;
  Core::Ref<Unit::OptionRow> CurrentRow() const;
};

}  // namespace Unit
