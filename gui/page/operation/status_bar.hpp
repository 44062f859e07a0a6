// The strip at the top of every screen: one icon per registered tool tinted by
// its connection state, the connected count, the current tool, the attached
// devices (drives, tray, barcode scanner, Wi-Fi adapter) and the clock.
#pragma once

#include <array>

#include "kit/core/touch.hpp"
#include "kit/views/views.hpp"

namespace Page {

class StatusBar : public Core::Group {
 public:
  void Init() override;

  virtual void RefreshDevs(Core::Object* sender);
  virtual void OnUpdateBstStatus(Core::Object* sender);
  void TimerHandler(Core::Object* sender);
  void Refresh(Core::Object* sender);
  void OnCurrTdxObs(Core::Object* sender);
  void BstBlinkTimerProc(Core::Object* sender);

  static constexpr int32_t kIcons = 8;
  Core::Ref<Views::Rectangle> Background;
  std::array<Core::Ref<Views::Image>, kIcons> ToolIcons;
  Core::Ref<Views::Text> CountText;
  Core::Ref<Views::Text> ToolText;
  Core::Ref<Views::Text> ClockText;
  std::array<Core::Ref<Views::Image>, kIcons> DevIcons;

  Core::Ref<Core::Timer> ClockTimer;
  Core::Ref<Core::Timer> BstBlinkTimer;
  // The device icon showing the tray, -1 when none does.
  int32_t BstIconSlot = -1;
  // Device icons in use (shown, or blinking).
  int32_t DevCount = 0;
  Core::Ref<Core::SystemEventHandler> RegtoolsHandler, InitDoneHandler, BstHotplugHandler, BstCommFailHandler,
      DevsHandler;

 private:
  void PlaceCount(int32_t tools);
  // The current tool's box, after the name, the count or the device icons change.
  void PlaceToolName();
};

}  // namespace Page
