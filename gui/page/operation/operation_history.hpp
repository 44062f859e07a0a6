// The history of the fastening results logged since start-up, newest first,
// with the columns the log settings enable. Each operation screen embeds one,
// slides it in on an upward wipe and calls Refresh after every result it
// logs; while the panel is not presented its rows wait until it is. The operator
// can hold the list while results come in, scroll it, clear the history store
// and close the panel.
#pragma once

#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/fet_item.hpp"
#include "kit/core/list.hpp"
#include "kit/widgets/scrollbar.hpp"

namespace Page {

class OperationHistory : public Core::Group {
 public:
  void Init() override;

  // After each logged result: while holding only the held count grows;
  // otherwise the rows follow the store and the list shows the newest (the
  // rows of a panel not presented when it is presented).
  void Refresh();
  void UpdateViewState(uint32_t state) override;
  // Fills the row of the list's current item.
  virtual void OnLoadItem(Core::Object* sender);
  // Hold and clear buttons.
  virtual void OnRelease(Core::Object* sender);
  void OpenConfirm(const Core::String& text, const Core::String& tag);
  void CloseConfirm(Core::Object* sender);

  // Signalled by a downward wipe (and by CloseArea when an owner enables it);
  // the owner dismisses the panel.
  Core::Slot OnClose;

  int32_t Holding = 0;
  int32_t HeldCount = 0;  // results added while holding
  // Column widths and face as the header was built.
  Unit::FetLayout Layout;

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Core::WipeTouchHandler> WipeHandler;
  Core::Ref<Views::Rectangle> Header;
  Core::Ref<Views::Text> NoTitle, TimeTitle;
  std::array<Core::Ref<Views::Text>, Unit::kFetColumns> Titles;
  std::array<Core::Ref<Views::Line>, Unit::kFetColumns> TitleLines;
  Core::Ref<Core::VerticalList> List;
  Core::Ref<Core::SlideTouchHandler> ListSlide;
  Core::Ref<WidgetSet::VerticalScrollbar> ScrollBar;
  Core::Ref<Core::SimpleTouchHandler> HoldButton, ClearButton;
  Core::Ref<Views::Image> HoldIcon, ClearIcon;
  // Inactive and without a picture unless the owner switches it on (and the
  // wipe off) and gives the icon a bitmap.
  Core::Ref<Core::SimpleTouchHandler> CloseArea;
  Core::Ref<Views::Image> CloseIcon;
  Core::Ref<Unit::ConfirmPopup> Confirm;

  static constexpr int32_t kListTop = 170, kRows = 15;

 private:
  void OnWipe(Core::Object* sender);
  void OnCloseArea(Core::Object* sender);
  void ShowNewest();
  bool rowsBehind_ = false;  // results came while the panel was not presented
};

}  // namespace Page
