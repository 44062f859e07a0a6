/*
 * Shows fixed hardware facts, the edition's version and the vendor serial, with an Upgrade button.
 * Upgrade goes through a password popup. Once CheckEntry accepts, PresentUpgrade opens SwUpgrade
 * over a scrim in the host, and this page stays disabled while either popup is up. SwUpgrade's
 * Cancel is routed back to DismissUpgrade, which removes both dialogs.
 */
#include "gui/page/system/system_info.hpp"

#include "gui/application/device.hpp"
#include "gui/page/settings/pages_edition.hpp"
#include "gui/unit/job_popups.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void SystemInfo::Init() {
  auto self = SelfAs<SystemInfo>();
  auto dev = Application::Device();
  SetBounds({0, 0, 1090, 760});
  Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  Views::PutText(*this, {60, 40, 1030, 100}, "Title", "Device information", Resources::FontE30(), Palette::Ink,
                 Views::AlignHorzLeft | Views::AlignVertCenter);
  Unit::PutLine(*this, {60, 110}, {1030, 110}, Palette::BorderGrey);
  struct Row {
    const char* label;
    const char* value;
  } rows[] = {
      {"-   CPU   :", "NXP i.MX6"},
      {"-   RAM   :", "2.00 GB"},
      {"-   Storage   :", "On-board eMMC 8.00 GB"},
      {"-   Model   :", "Corvane-Lumo"},
      {"-   SW version   :", "v 1.0.2"},
      {"-   Serial   :", ""},
  };
  // Six rows 70 pixels apart from y 140. The values of rows 4 and 5 are kept, and their table text
  // is replaced with live data below.
  for (int32_t i = 0; i < 6; i++) {
    int32_t y = 140 + i * 70;
    Views::PutText(*this, {80, y, 400, y + 60}, std::string("Label") + std::to_string(i), rows[i].label,
                   Resources::FontN30(), Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
    auto value = Views::PutText(*this, {400, y, 1030, y + 60}, std::string("Value") + std::to_string(i),
                                rows[i].value, Resources::FontN30(), Palette::Ink,
                                Views::AlignHorzLeft | Views::AlignVertCenter);
    if (i == 4) VersionText = value;
    if (i == 5) SerialText = value;
  }
  UpgradeButton = Core::Put<WidgetSet::PushButton>(*this, {830, 640, 1030, 710}, "Upgrade");
  UpgradeButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Medium>());
  UpgradeButton->SetLabel("Upgrade");
  UpgradeButton->OnRelease = Core::Slot(self, &SystemInfo::OnRelease);

  // At access level 0 the button is disabled.
  UpgradeButton->SetEnabled(dev->AccessLevel != 0);
  Core::String version = u"v ";
  // Joins the three edition numbers: {1, 0, 2} gives "v 1.0.2".
  for (int32_t i = 0; i < 3; i++) version += (i ? u"." : u"") + Core::FromInt(PagesEdition().version[i]);
  VersionText->SetString(version);
  SerialText->SetString(dev->GetVendorInfo()->Info);
}

void SystemInfo::OnRelease(Core::Object* sender) {
  Application::Device()->SoundTap();
  if (sender == UpgradeButton.get()) OpenPassword(u"upgrade");
}

void SystemInfo::OpenPassword(const Core::String& tag) {
  auto self = SelfAs<SystemInfo>();
  // The callback sets the popup's tag and routes both buttons to DismissPassword; this page
  // disables itself only when opened is true.
  auto opened = Unit::OpenPopup(Password, Host(), [&](Unit::Password& p) {
    p.Tag = tag;
    p.OkButton->OnRelease = Core::Slot(self, &SystemInfo::DismissPassword);
    p.CancelButton->OnRelease = Core::Slot(self, &SystemInfo::DismissPassword);
  });
  if (opened) SetEnabled(false);
}

void SystemInfo::DismissPassword(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (!Password) return;
  if (sender == Password->OkButton.get()) {
    // The login or the service password.
    if (Password->CheckEntry() == 0) {
      Password->Refuse();
      dev->SoundNg();
      return;
    }
    Unit::ClosePopup(Password);
    SetEnabled(true);
    PresentUpgrade();
    return;
  }
  if (sender != Password->CancelButton.get()) return;
  Unit::ClosePopup(Password);
  SetEnabled(true);
}

void SystemInfo::PresentUpgrade() {
  // Only one upgrade dialog at a time.
  if (Upgrade) return;
  auto page = Core::New<Page::SwUpgrade>();
  page->Scrim = Core::New<Unit::Scrim>();
  page->CancelButton->OnRelease = Core::Slot(SelfAs<SystemInfo>(), &SystemInfo::DismissUpgrade);
  Upgrade = page;
  // The scrim is presented before the page, and DismissUpgrade dismisses both.
  Host().PresentDialog(page->Scrim);
  Host().PresentDialog(page, nullptr, nullptr, true);
  SetEnabled(false);
}

void SystemInfo::DismissUpgrade(Core::Object*) {
  if (!Upgrade) return;
  Application::Device()->SoundTap();
  Host().DismissDialog(Upgrade->Scrim);
  Host().DismissDialog(Upgrade);
  // Dropping Upgrade lets a later tap build a fresh dialog.
  Upgrade.reset();
  SetEnabled(true);
}

}  // namespace Page
