// The software upgrade pop-up: a ".vkr" file chosen in the file browser is
// installed over the running program (see DeviceClass::InstallUpgrade), then
// a ten-second count and "Press OK to restart the system.". The opener writes
// CancelButton's slot and closes it.
#pragma once

#include "gui/unit/browser.hpp"
#include "gui/unit/button_rect.hpp"
#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/text_box_round.hpp"

namespace Page {

class SwUpgrade : public Core::Group {
 public:
  void Init() override;

  void OnRelease(Core::Object* sender);
  void PresentBrowser();
  void DismissBrowser(Core::Object* sender);
  void PresentDialog1(const Core::String& title, const Core::String& message, const Core::String& tag);
  void DismissDialog1(Core::Object* sender);
  void PresentDialog2(const Core::String& title, const Core::String& message, const Core::String& tag);
  void DismissDialog2(Core::Object* sender);
  void OnTimer(Core::Object* sender);

  Core::Ref<Views::Frame> Background;
  Core::Ref<Unit::TextBoxRound> FileBox;
  Core::Ref<Unit::ButtonRect> BrowseButton;
  Core::Ref<WidgetSet::HorizontalValueBar> Bar;
  Core::Ref<WidgetSet::PushButton> UpgradeButton;
  Core::Ref<WidgetSet::PushButton> CancelButton;
  Core::Ref<Core::Timer> Timer;
  Core::Ref<Views::Text> Progress;
  Core::Ref<Unit::Scrim> Scrim;  // set by the opener
  Core::Ref<Unit::Browser> Browser;
  Core::Ref<Unit::ErrorPopup> Dialog1;
  Core::Ref<Unit::ConfirmPopup> Dialog2;
  // The chosen file's full path; empty when none.
  Core::String FilePath;
  // The program file the upgrade replaces: the running program's own.
  Core::String ProgramFile;
};

}  // namespace Page
