// The device information page of the system hub: the controller's fixed
// facts, the software version, the serial from the vendor record, and
// "Upgrade" (administrator and service levels, after the login or the
// service password) that opens the software upgrade.
#pragma once

#include "gui/page/system/sw_upgrade.hpp"
#include "gui/unit/password.hpp"

namespace Page {

class SystemInfo : public Core::Group {
 public:
  void Init() override;

  void OnRelease(Core::Object* sender);
  void OpenPassword(const Core::String& tag);
  void DismissPassword(Core::Object* sender);
  void PresentUpgrade();
  void DismissUpgrade(Core::Object* sender);

  Core::Ref<Views::Text> VersionText;
  Core::Ref<Views::Text> SerialText;
  Core::Ref<WidgetSet::PushButton> UpgradeButton;
  Core::Ref<Unit::Password> Password;
  Core::Ref<Page::SwUpgrade> Upgrade;

 private:
  // The hub the pop-ups are presented in.
  Core::Group& Host() { return Owner() ? *Owner() : *this; }
};

}  // namespace Page
