// The debug log page: the device layer's trace and error lines (the latest
// 65535, each behind its local time) over the whole display, half
// transparent, with settings (the debug switches), close, clear and save
// ("./files/dlog_<date>_<time>.dbg") in the corners. It is not modal: a touch
// beside its buttons and scroll strip reaches the screen below.
#pragma once

#include <vector>

#include "gui/page/system/debug_setting.hpp"
#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/error_popup.hpp"
#include "kit/core/list.hpp"

namespace Page {

class Debug : public Core::Group {
 public:
  void Init() override;

  static constexpr int32_t kLines = 65535;
  // Appends one line of an EwDebugEvent.
  void onEvent(Core::Object* sender);
  void Append(const Core::String& text);
  void OnLoadLog(Core::Object* sender);
  void OnRelease(Core::Object* sender);
  void PresentDebugSetting();
  void DismissDebugSetting();
  void PresentDialog1(const Core::String& title, const Core::String& message, const Core::String& tag);
  void DismissDialog1(Core::Object* sender);
  void PresentDialog2(const Core::String& title, const Core::String& message, const Core::String& tag);
  void DismissDialog2(Core::Object* sender);
  void OnTimer(Core::Object* sender);
  // Writes the lines held, oldest first, to a new capture file: 0, or -1.
  int32_t SaveLogs();
  // "[2024-01-02 03:04:05] ", the local time now.
  Core::String GetTime();
  // Line i of the list (0 the oldest).
  const Core::String& LineAt(int32_t i) const;

  Core::Ref<Core::SlideTouchHandler> Slide;
  Core::Ref<Core::VerticalList> List;
  Core::Ref<Core::SimpleTouchHandler> SettingButton, CloseButton, ClearButton, SaveButton;
  Core::Ref<Core::SystemEventHandler> EventHandler;
  Core::Ref<Core::Timer> Timer;
  Core::Ref<Page::DebugSetting> Setting;
  Core::Ref<Unit::ErrorPopup> Dialog1;
  Core::Ref<Unit::ConfirmPopup> Dialog2;
  std::vector<Core::String> Ring;
  int32_t Oldest = 0;
  int32_t Count = 0;
};

}  // namespace Page
