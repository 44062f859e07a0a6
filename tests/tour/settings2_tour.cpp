// The log, sound, network, share and system settings pages, each in the
// content area the settings hub gives it, and their pop-ups.
#include "gui/page/settings/setting_log.hpp"
#include "gui/page/settings/setting_network.hpp"
#include "gui/page/settings/setting_share.hpp"
#include "gui/page/settings/setting_sound.hpp"
#include "gui/page/settings/setting_system.hpp"
#include "native/setting.h"
#include "tests/support/entry.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Core::Ref;
using tour::Register;
using tour::Stage;

// The page where the hub shows its pages: right of the menu, below the bar.
template <class T>
Ref<T> Page(Stage& s) {
  auto p = Core::New<T>();
  p->SetPosition({190, 40});
  s.screen->Add(p);
  s.driver.RunUntilIdle();
  return p;
}

void Tap(Stage& s, const Core::View& v) {
  test::TouchView(s.driver, v);
  s.driver.RunFor(400);
}

Register logDefault("settings", "log", "default", [](Stage& s) { Page<Page::SettingLog>(s); });

Register logSd("settings", "log", "all-on-micro-sd", [](Stage& s) {
  auto p = Page<Page::SettingLog>(s);
  Tap(s, *p->SelectAllButton);
  Tap(s, *p->StorageRadios[1]);
});

Register sound("settings", "sound", "default", [](Stage& s) { Page<Page::SettingSound>(s); });

Register networkStatic("settings", "network", "static", [](Stage& s) {
  setting.network = SettingNetwork_t{0, 0xC0A80A02, 0xFFFFFF00, 0xC0A80A01, "corvane", "70916283", 0, 0, 0, 0xFFFFFFFF};
  Page<Page::SettingNetwork>(s);
});

Register networkDhcp("settings", "network", "dhcp-5ghz", [](Stage& s) {
  setting.network.dhcp = 1;
  setting.network.band = 1;
  Page<Page::SettingNetwork>(s);
});

Register networkError("settings", "network", "refused", [](Stage& s) {
  auto p = Page<Page::SettingNetwork>(s);
  p->PasswordBox->OnSetString(u"short");
  Tap(s, *p->WifiApplyButton);
});

Register networkAdvanced("settings", "network", "advanced", [](Stage& s) {
  auto p = Page<Page::SettingNetwork>(s);
  Tap(s, *p->AdvancedButton);
});

Register shareOn("settings", "share", "all-enabled", [](Stage& s) {
  setting.share = SettingShare_t{1, "corvane", "ftp-pass", 1, 0xC0A80A64, 9000, 1, 1502};
  Page<Page::SettingShare>(s);
});

Register shareOff("settings", "share", "all-disabled", [](Stage& s) { Page<Page::SettingShare>(s); });

Register system("settings", "system", "default", [](Stage& s) { Page<Page::SettingSystem>(s); });

Register systemPassword("settings", "system", "old-password-missing", [](Stage& s) {
  auto p = Page<Page::SettingSystem>(s);
  Tap(s, *p->PasswordApplyButton);
});

Register systemTime("settings", "system-time", "editor", [](Stage& s) {
  auto p = Page<Page::SettingSystem>(s);
  Tap(s, *p->TimeChangeButton);
});

Register systemReset("settings", "system", "factory-reset-confirm", [](Stage& s) {
  auto p = Page<Page::SettingSystem>(s);
  Tap(s, *p->ResetApplyButton);
});

Register systemP2P("settings", "system", "p2p-type", [](Stage& s) {
  auto p = Page<Page::SettingSystem>(s);
  Tap(s, *p->P2PButton);
});

}  // namespace
