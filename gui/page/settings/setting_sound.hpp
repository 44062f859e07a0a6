// The sound settings page: the WAV file played for each of the four sounds
// (OK, NG, etc, tap), chosen in the file browser and copied into
// ./files/sound when it lies elsewhere, and a play button for each.
#pragma once

#include <array>

#include "gui/unit/browser.hpp"
#include "gui/unit/button_rect.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/text_box_round.hpp"

namespace Page {

class SettingSound : public Core::Group {
 public:
  void Init() override;
  // Shows the four file names stored in the settings.
  void Refresh();

  void OnAction(Core::Object* sender);
  void OpenBrowser();
  void CloseBrowser(Core::Object* sender);
  void PresentDialog1(const Core::String& title, const Core::String& message);
  void DismissDialog1(Core::Object* sender);

  // Which sound the browser chooses for: "OK", "NG", "ETC", "TAP".
  Core::String PendingTag;
  std::array<Core::Ref<Unit::TextBoxRound>, 4> NameBoxes;
  std::array<Core::Ref<Unit::ButtonRect>, 4> BrowseButtons;
  std::array<Core::Ref<Unit::ButtonRect>, 4> PlayButtons;
  Core::Ref<Unit::Browser> Browser;
  Core::Ref<Unit::ErrorPopup> Dialog1;
};

}  // namespace Page
