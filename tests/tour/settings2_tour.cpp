// The log, sound, network, share and system settings pages, each in the
// content area the settings hub gives it, and their pop-ups over the
// settings screen with the page's entry chosen.
#include <string>

#include "gui/page/settings/setting_log.hpp"
#include "gui/page/settings/setting_network.hpp"
#include "gui/page/settings/setting_share.hpp"
#include "gui/page/settings/setting_sound.hpp"
#include "gui/page/settings/setting_system.hpp"
#include "native/setting.h"
#include "tests/support/entry.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Core::Ref;
using Page::Setting;
using tour::Register;
using tour::Stage;

// The page where the hub shows its pages: right of the menu, below the bar.
template <class T>
Ref<T> Page(Stage& s) {
  auto p = Core::New<T>();
  // The page is placed by hand and the driver is run until idle, so its first layout is done
  // before the shot is taken.
  p->SetPosition({190, 40});
  s.screen->Add(p);
  s.driver.RunUntilIdle();
  return p;
}

void Tap(Stage& s, const Core::View& v) {
  test::TouchView(s.driver, v);
  // The fixed 400 ms gives whatever the tap opens time to appear.
  s.driver.RunFor(400);
}

// The page as the operator reaches it: the settings screen, the page's entry tapped.
template <class T>
Ref<T> Entered(Stage& s, Setting::Entry entry, Ref<T> Setting::*page) {
  // SettingsHub also replaces the stage's close hook with one that clears the tools.
  auto hub = tour::SettingsHub(s);
  Tap(s, *hub->Touches[entry]);
  // The member pointer picks which page of the hub to return, e.g. &Setting::NetworkPage after
  // tapping the Network entry.
  return (*hub).*page;
}

Register logDefault("settings", "log", "default", [](Stage& s) { Page<Page::SettingLog>(s); });

Register logSd("settings", "log", "all-on-micro-sd", [](Stage& s) {
  auto p = Page<Page::SettingLog>(s);
  // Select all is tapped first; then the second storage radio button, index 1, is chosen.
  Tap(s, *p->SelectAllButton);
  Tap(s, *p->StorageRadios[1]);
});

Register sound("settings", "sound", "default", [](Stage& s) { Page<Page::SettingSound>(s); });

Register networkStatic("settings", "network", "static", [](Stage& s) {
  // The whole block is replaced by aggregate initialisation, so any fields after those listed are
  // value-initialised rather than kept from dft_setting.
  setting.network = SettingNetwork_t{0, 0xC0A80A02, 0xFFFFFF00, 0xC0A80A01, "corvane", "70916283", 0, 0, 0, 0xFFFFFFFF};
  Page<Page::SettingNetwork>(s);
});

Register networkDhcp("settings", "network", "dhcp-5ghz", [](Stage& s) {
  // Only these two fields change; everything else is the dft_setting copy that RunShot restores
  // before each shot.
  setting.network.dhcp = 1;
  setting.network.band = 1;
  Page<Page::SettingNetwork>(s);
});

Register networkError("settings", "network", "refused", [](Stage& s) {
  auto p = Entered(s, Setting::Network, &Setting::NetworkPage);
  // The page is reached through the hub so its pop-up opens over the settings screen. A short
  // password is typed before applying.
  p->PasswordBox->OnSetString(u"short");
  Tap(s, *p->WifiApplyButton);
});

Register networkAdvanced("settings", "network", "advanced", [](Stage& s) {
  auto p = Entered(s, Setting::Network, &Setting::NetworkPage);
  Tap(s, *p->AdvancedButton);
});

Register shareOn("settings", "share", "all-enabled", [](Stage& s) {
  // The share block is replaced as a whole, as for the static network shot.
  setting.share = SettingShare_t{1, "corvane", "ftp-pass", 1, 0xC0A80A64, 9000, 1, 1502};
  Page<Page::SettingShare>(s);
});

// The share fields as dft_setting leaves them.
Register shareOff("settings", "share", "all-disabled", [](Stage& s) { Page<Page::SettingShare>(s); });

Register system("settings", "system", "default", [](Stage& s) { Page<Page::SettingSystem>(s); });

Register systemPassword("settings", "system", "old-password-missing", [](Stage& s) {
  auto p = Entered(s, Setting::System, &Setting::SystemPage);
  // Applying with nothing typed into the password fields.
  Tap(s, *p->PasswordApplyButton);
});

Register systemTime("settings", "system-time", "editor", [](Stage& s) {
  auto p = Entered(s, Setting::System, &Setting::SystemPage);
  Tap(s, *p->TimeChangeButton);
});

Register systemReset("settings", "system", "factory-reset-confirm", [](Stage& s) {
  auto p = Entered(s, Setting::System, &Setting::SystemPage);
  Tap(s, *p->ResetApplyButton);
});

Register systemP2P("settings", "system", "p2p-type", [](Stage& s) {
  auto p = Entered(s, Setting::System, &Setting::SystemPage);
  Tap(s, *p->P2PButton);
});

// The messages each page opens, through the page's own pop-up.
struct Message {
  const char *screen, *state;
  const char16_t *title, *text;
};
// Each row becomes one shot, named by its screen and state, that opens the page's pop-up with that
// title and text.
const Message kMessages[] = {
    {"sound", "invalid-file", u"Error", u"Invalid file."},
    {"sound", "invalid-file-name", u"Error", u"Invalid file name."},
    {"network", "ssid-missing", u"Error", u"Please input the SSID"},
    {"network", "ssid-too-long", u"Error", u"Invalid SSID length (max 32)"},
    {"network", "invalid-ip", u"Error", u"Invalid ip address."},
    {"network", "invalid-netmask", u"Error", u"Invalid netmask address."},
    {"network", "applied", u"Message", u"Changes have been applied."},
    {"share", "user-missing", u"Error", u"Please input the User name"},
    {"share", "password-missing", u"Error", u"Please input the Password"},
    {"share", "invalid-server-ip", u"Error", u"Invalid server ip address."},
    {"share", "invalid-port", u"Error", u"Invalid port number."},
    {"share", "applied", u"Message", u"Changes have been applied."},
    {"system", "new-password-missing", u"Error", u"Please enter new password."},
    {"system", "confirm-password-missing", u"Error", u"Please enter confirm password."},
    {"system", "old-password-incorrect", u"Error", u"Incorrect old password."},
    {"system", "password-mismatch", u"Error", u"New and confirm password do not match."},
    {"system", "password-change-failed", u"Error", u"Failed to change password."},
    {"system", "save-failed", u"Error", u"Failed to save."},
    {"system", "password-changed", u"Success", u"Password has been changed successfully."},
    {"system", "restart", u"Success", u"Press OK to restart the system."},
    {"system", "factory-reset-failed", u"Error", u"Factory reset failed."},
    {"system", "p2p-no-file", u"Error", u"Please select file to load."},
    {"system", "p2p-load-failed", u"Error", u"Failed to load the file."},
    {"system", "p2p-save-failed", u"Error", u"Failed to save the file."},
};
// The constructor of the messageShots object below runs during static initialisation. It registers
// a shot for each row, and each lambda captures its row by value.
struct MessageShots {
  MessageShots() {
    for (const Message& m : kMessages)
      Register("settings", m.screen, m.state, [m](Stage& s) {
        // Copied into std::string so the comparisons match text rather than pointers. Any screen
        // other than sound, network or share falls to the system page, which opens its pop-up
        // through OpenDialog1 with an empty third argument.
        std::string screen = m.screen;
        if (screen == "sound") Entered(s, Setting::Sound, &Setting::SoundPage)->PresentDialog1(m.title, m.text);
        else if (screen == "network") Entered(s, Setting::Network, &Setting::NetworkPage)->PresentDialog1(m.title, m.text);
        else if (screen == "share") Entered(s, Setting::Share, &Setting::SharePage)->PresentDialog1(m.title, m.text);
        else Entered(s, Setting::System, &Setting::SystemPage)->OpenDialog1(m.title, m.text, {});
      });
  }
} messageShots;

// The longest refusal, through the FTP account check.
Register shareRefused("settings", "share", "user-name-refused", [](Stage& s) {
  // Only the enable flag, the user name "line:7" and the password are set; the later fields are
  // zero.
  setting.share = SettingShare_t{1, "line:7", "ftp-pass", 0, 0, 0, 0, 0};
  auto p = Entered(s, Setting::Share, &Setting::SharePage);
  Tap(s, *p->FtpApplyButton);
});

}  // namespace

