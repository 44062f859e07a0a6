// The root object of the GUI: the screen-sized view every screen is presented
// in. Whatever screen is in front, it runs the periodic discovery scan, the
// delayed refresh of the drive and device lists after a storage change, the
// tool network pop-up of the USB set-up link and the top-down tool box.
#pragma once

#include <cstdint>

#include "kit/core/touch.hpp"
#include "kit/core/view.hpp"

namespace Page {
class Home;
class StatusBar;
}  // namespace Page

namespace Application {

class Application : public Core::Root {
 public:
  void Init() override;

  // The status bar over every screen, and the home screen kept for the run.
  Core::Ref<Page::StatusBar> StatusBar;
  Core::Ref<Page::Home> Home;

  // Discovery: a scan every 3000 ms, the first 100 ms after start.
  static constexpr int32_t kDiscoFirstMs = 100;
  static constexpr int32_t kDiscoPeriodMs = 3000;
  Core::Ref<Core::Timer> DiscoTimer;
  void DiscoScanTimerProc(Core::Object* sender);
  // What the scan calls (Disco_Send_ScanReq; tests count scans here).
  int (*discoScan)(int keepAlive) = nullptr;

  // Drive refresh: a storage change starts the drive timer (a running one goes
  // on); 3000 ms later the drive list is rebuilt and the screens are told.
  static constexpr int32_t kDrvDelayMs = 3000;
  Core::Ref<Core::SystemEventHandler> DrvEventHandler;
  Core::Ref<Core::Timer> DrvTimer;
  void onDrvUpdate(Core::Object* sender);
  void DrvsUpdateTimerProc(Core::Object* sender);

  // Top-down tool box: a downward wipe on the top strip opens it (modal, with
  // the top-down transitions), its close slot closes it.
  static constexpr int32_t kWipeStripHeight = 50;
  Core::Ref<Core::WipeTouchHandler> WipeHandler;
  void OnBottom(Core::Object* sender);
  void OnTop(Core::Object* sender);
  Core::Ref<Core::Group> TopDownBox() const { return topDownBox_; }

  // Tool network pop-up of the USB set-up link: opens when a tool arrives on
  // the link, closes when it leaves or the operator confirms or cancels.
  Core::Ref<Core::SystemEventHandler> TtyEventHandler;
  void onTTY(Core::Object* sender);
  void OpenNetConfig(int32_t mode);
  void CloseNetConfig();
  void NetConfigHandler(Core::Object* sender);
  Core::Ref<Core::Group> NetConfigPage() const { return netConfig_.page; }

 protected:
  // ---- Where the screens built with the GUI components attach -------------
  // The top-down tool box (Page::TopDownBox) with its close slot bound to
  // OnTop; null while there is none.
  virtual Core::Ref<Core::Group> CreateTopDownBox();
  // The tool network page (Page::Network) for the link mode, with a new
  // Unit::Scrim as its backdrop; for mode 20 relabelled for that link mode
  // (security caption "Security : ", choices "No security", "WEP",
  // "WPA-PSK,WPA2-PSK", "WPS", two of them moved); both closing slots bound to
  // NetConfigHandler, confirm naming the confirm button. Null page: nothing opens.
  struct NetConfigPopup {
    Core::Ref<Core::Group> page;
    Core::Ref<Core::Group> scrim;
    Core::WeakRef<Core::Object> confirm;
  };
  virtual NetConfigPopup CreateNetConfig(int32_t mode);
  // Confirmed: the page copies its fields into the link record and sends them
  // to the tool (PageNetwork_CopyToNative).
  virtual void NetConfigCopyToNative(Core::Group* page);

 private:
  Core::Ref<Core::Group> topDownBox_;
  NetConfigPopup netConfig_;
};

// Hands the start-up (EwInit) what it takes of the GUI: the creation of this
// root object and the device object's hooks. Called before EwInit.
void InstallStartupHooks();

}  // namespace Application
