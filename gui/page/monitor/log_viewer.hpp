// The fastening-log viewer: one day's log, parsed by the device layer before
// the viewer is made, as a full-screen table, newest row first, with the
// "No" and "Time" columns and the optional columns the log settings switch
// on (read once, when the viewer is made). "Close?" confirmed frees the
// parsed rows and signals the close slot.
#pragma once

#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/fet_item.hpp"
#include "kit/core/list.hpp"
#include "kit/widgets/scrollbar.hpp"

namespace Page {

class LogViewer : public Core::Group {
 public:
  void Init() override;

  // Fills the row of the list's current item.
  virtual void OnLoadItem(Core::Object* sender);
  void OnRelease(Core::Object* sender);
  void OpenConfirm(const Core::String& message, const Core::String& tag);
  void CloseConfirm(Core::Object* sender);

  // Set by the opener; signalled after the rows are freed.
  Core::Slot OnClose;

  // The column switches, widths and face as the header was built.
  Unit::FetSwitches Shown{};
  Unit::FetLayout Layout;

  Core::Ref<Unit::ConfirmPopup> Confirm;
  Core::Ref<Views::Rectangle> Background, HeaderBar;
  Core::Ref<Views::Text> NoTitle, TimeTitle;
  std::array<Core::Ref<Views::Text>, Unit::kFetColumns> Titles;
  std::array<Core::Ref<Views::Line>, Unit::kFetColumns> TitleLines;
  Core::Ref<Views::Border> TableFrame;
  Core::Ref<Core::VerticalList> List;
  Core::Ref<Core::SlideTouchHandler> ListSlide;
  Core::Ref<WidgetSet::VerticalScrollbar> ScrollBar;
  Core::Ref<Views::Image> CloseCircle, CloseIcon;
  Core::Ref<Core::SimpleTouchHandler> CloseTouch;
  // Under the table when the oldest rows of the day were left out.
  Core::Ref<Views::Line> LeftOutLine;
  Core::Ref<Views::Text> LeftOutNote;

  static constexpr int32_t kLeft = 10, kHeaderTop = 50, kListTop = 110, kListBottom = 790;
};

}  // namespace Page
