// The home screen: the logo, the guest or administrator menu, the login, the
// screens the menus open (recorded in the device object's CurrPage), and the
// boot actions once the device layer has started.
#pragma once

#include <array>
#include <functional>

#include "gui/unit/admin_menu.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/guest_menu.hpp"
#include "gui/unit/password.hpp"
#include "gui/unit/scanning.hpp"

namespace Page {

class Home : public Core::Group {
 public:
  void Init() override;

  // The screens the menus open, with the CurrPage each sets while open.
  enum Screen : int32_t {
    OperationWithJob,     // 2
    OperationWithoutJob,  // 3
    JobManager,           // 6
    Parameters,           // 7
    Monitor,              // 4
    Remote,               // 8
    Setting,              // 9
    System,               // 5
    Browser,              // 10: the file browser on internal storage, modal
    kScreens
  };
  // Makes a screen with its close slot set to onDismiss. An empty maker: the
  // program has no such screen, and its tile shows "Not available.".
  using Maker = std::function<Core::Ref<Core::Group>(const Core::Slot& onDismiss)>;
  std::array<Maker, kScreens> Makers;
  // Runs before a menu tile opens an operation screen or the parameter
  // screen (the current program parses its parameter maps); may be empty.
  std::function<void()> LoadScreenData;
  // The screen of that kind while it is open, else null.
  Core::Ref<Core::Group> OpenScreen(Screen s) const { return screens_[s]; }

  // Login and logout.
  void PresentPassword(Core::Object* sender);
  void PasswordHandler(Core::Object* sender);
  void LogoutAsGuest(Core::Object* sender);

  // Openers of the menu tiles; each does nothing while its screen is open.
  void PresentOperation(Core::Object* sender);
  void PresentOperation2(Core::Object* sender);
  void PresentJobManager(Core::Object* sender);
  void PresentParameter(Core::Object* sender);
  void PresentMonitor(Core::Object* sender);
  void PresentRemote(Core::Object* sender);
  void PresentSetting(Core::Object* sender);
  void PresentSystem(Core::Object* sender);
  void PresentBrowser(Core::Object* sender);
  // Close slots of the opened screens.
  void DismissOperation(Core::Object* sender);
  void DismissJobManager(Core::Object* sender);
  void DismissParameter(Core::Object* sender);
  void DismissMonitor(Core::Object* sender);
  void DismissRemote(Core::Object* sender);
  void DismissSetting(Core::Object* sender);
  void DismissSystem(Core::Object* sender);
  void DismissBrowser(Core::Object* sender);

  // Boot actions.
  void OnEwInitDone(Core::Object* sender);
  void WlanScanEventProc(Core::Object* sender);
  void PresentScanning();
  void DismissScanning();
  void ScanningTimeOutProc(Core::Object* sender);
  void CheckLogLocation();
  void StorageWarning();
  void AutoStart();
  // Used percentage of a storage (the device object's storage usage).
  std::function<int32_t(const Core::String& path)> UsedPercent;

  // The home screen's error pop-up: opens only when none is open.
  void OpenDialog1(const Core::String& title, const Core::String& text, const Core::String& tag);
  void CloseDialog1(Core::Object* sender);

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Text> Logo1, Logo2, Subtitle;
  Core::Ref<Core::SystemEventHandler> InitDoneHandler, WlanScanHandler;
  static constexpr int32_t kScanTimeoutMs = 20000;
  Core::Ref<Core::Timer> ScanningTimer;

  Core::Ref<Unit::Password> Password;
  Core::Ref<Unit::GuestMenu> GuestMenu;
  Core::Ref<Unit::AdminMenu> AdminMenu;
  Core::Ref<Unit::Scanning> Scanning;
  Core::Ref<Unit::ErrorPopup> ErrorPopup;
  bool WarnedAfterScan = false;
  bool BootDone = false;

 private:
  Core::Ref<Unit::GuestMenu> NewGuestMenu();
  // Opens a screen unless it is open; false when it is open or there is none.
  bool Present(Screen s, void (Home::*onDismiss)(Core::Object*));
  void Close(Screen s);
  std::array<Core::Ref<Core::Group>, kScreens> screens_;
};

// The screens the home menus open in this program.
std::array<Home::Maker, Home::kScreens> HomeScreens();
// What this program loads before those screens read it (Home::LoadScreenData).
std::function<void()> HomeScreenData();

}  // namespace Page
