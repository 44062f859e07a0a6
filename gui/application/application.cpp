#include "gui/application/application.hpp"

#include "gui/application/carriers.hpp"
#include "gui/application/device.hpp"
#include "gui/application/extern_bitmap.hpp"
#include "native/disco.h"

namespace Application {

void Application::Init() {
  Core::Root::Init();
  background = 0xFF2B2B2B;
  InstallImageLoader();
  if (!discoScan) discoScan = Disco_Send_ScanReq;
  auto self = SelfAs<Application>();
  auto dev = Device();

  DrvEventHandler = Core::New<Core::SystemEventHandler>();
  DrvEventHandler->OnEvent = Core::Slot(self, &Application::onDrvUpdate);
  DrvEventHandler->SetEvent(dev->DrvsUpdateEvent);
  DrvTimer = Core::New<Core::Timer>();
  DrvTimer->SetPeriod(kDrvDelayMs);
  DrvTimer->OnTrigger = Core::Slot(self, &Application::DrvsUpdateTimerProc);

  DiscoTimer = Core::New<Core::Timer>();
  DiscoTimer->SetPeriod(kDiscoPeriodMs);
  DiscoTimer->SetBegin(kDiscoFirstMs);
  DiscoTimer->OnTrigger = Core::Slot(self, &Application::DiscoScanTimerProc);
  DiscoTimer->SetEnabled(true);

  TtyEventHandler = Core::New<Core::SystemEventHandler>();
  TtyEventHandler->OnEvent = Core::Slot(self, &Application::onTTY);
  TtyEventHandler->SetEvent(dev->TTYEvent);

  // The wipe handler over the top strip (downward wipe: OnBottom), the status
  // bar (Page::StatusBar over (0, 0)-(1280, 40)) and the home screen
  // (Page::Home, presented without a transition) are added here with the kit's
  // touch handlers and the screens.
}

// ---- discovery ----------------------------------------------------------------

void Application::DiscoScanTimerProc(Core::Object*) {
  // Keep-alive counting first, then the scan on both interfaces.
  discoScan(1);
}

// ---- drives -------------------------------------------------------------------

void Application::onDrvUpdate(Core::Object*) { DrvTimer->SetEnabled(true); }

void Application::DrvsUpdateTimerProc(Core::Object*) {
  DrvTimer->SetEnabled(false);
  auto dev = Device();
  dev->RefreshDrvs();
  dev->TriggerDrvUpdateNotifier();
  dev->BarcodeRefreshDev();
  dev->TriggerUpdateDevs();
}

// ---- top-down box -------------------------------------------------------------

Core::Ref<Core::Group> Application::CreateTopDownBox() { return nullptr; }

void Application::OnBottom(Core::Object*) {
  if (topDownBox_) return;
  topDownBox_ = CreateTopDownBox();
  if (!topDownBox_) return;
  Add(topDownBox_);
}

void Application::OnTop(Core::Object*) {
  if (!topDownBox_) return;
  Remove(topDownBox_);
  topDownBox_.reset();
}

// ---- tool network pop-up ------------------------------------------------------

Application::NetConfigPopup Application::CreateNetConfig(int32_t) { return {}; }
void Application::NetConfigCopyToNative(Core::Group*) {}

void Application::onTTY(Core::Object*) {
  auto data = std::dynamic_pointer_cast<Unit::TtyEventData>(TtyEventHandler->Context);
  if (data && data->State == 1)
    OpenNetConfig(data->Mode);
  else
    CloseNetConfig();
}

void Application::OpenNetConfig(int32_t mode) {
  if (netConfig_.page) return;
  Device()->SoundEtc();
  NetConfigPopup popup = CreateNetConfig(mode);
  if (!popup.page) return;
  netConfig_ = popup;
  if (netConfig_.scrim) Add(netConfig_.scrim);
  Add(netConfig_.page);
}

void Application::NetConfigHandler(Core::Object* sender) {
  Device()->SoundTap();
  auto confirm = netConfig_.confirm.lock();
  if (netConfig_.page && sender && confirm && sender == confirm.get()) NetConfigCopyToNative(netConfig_.page.get());
  CloseNetConfig();
}

void Application::CloseNetConfig() {
  if (!netConfig_.page) return;
  Remove(netConfig_.page);
  if (netConfig_.scrim) Remove(netConfig_.scrim);
  netConfig_ = {};
}

}  // namespace Application
