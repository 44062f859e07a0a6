/*
 * Builds the GUI root and wires it to device events. A storage-change event arms a drive timer
 * whose handler refreshes the drive and device lists, a periodic timer runs the discovery scan,
 * the TTY event opens or closes the network pop-up, and a downward wipe on the top strip presents
 * the top-down tool box. Each pop-up is held in a member, so a second open is ignored until close
 * resets it. Pages come from virtual factory methods, and a null page opens nothing.
 */
#include "gui/application/application.hpp"

#include "gui/application/carriers.hpp"
#include "gui/application/device.hpp"
#include "gui/application/edition.hpp"
#include "gui/application/extern_bitmap.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/status_bar.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "gui/page/tools/edit_tool_list.hpp"
#include "gui/page/tools/network.hpp"
#include "gui/unit/custom_effects.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/resources/font.hpp"
#include "native/disco.h"
#include "native/ewmain.h"
#include "resources/bitmaps.hpp"
#include "resources/palette.hpp"

namespace Application {

void Application::Init() {
  Core::Root::Init();
  background = Palette::Screen;
  ProgramBitmaps::Register();
  InstallImageLoader();
  // A scan function set before Init is kept; only an unset one falls back to the discovery
  // request.
  if (!discoScan) discoScan = Disco_Send_ScanReq;
  auto self = SelfAs<Application>();
  auto dev = Device();

  DrvEventHandler = Core::New<Core::SystemEventHandler>();
  // A storage event only enables the delay timer; the refresh itself waits for the timer to fire.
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

  WipeHandler = Core::New<Core::WipeTouchHandler>();
  // Wipes are picked up only in the top kWipeStripHeight pixels, across the full width.
  WipeHandler->SetBounds({0, 0, Bounds().W(), kWipeStripHeight});
  WipeHandler->Directions = Core::WipeDown;
  WipeHandler->OnWipe = Core::Slot(self, &Application::OnBottom);
  Add(WipeHandler);

  StatusBar = Core::New<Page::StatusBar>();
  Add(StatusBar);

  // Set before the home screen is created and presented.
  Core::Auto<OrangeWidgets::PushButton_Small>()->LabelFont = Resources::FontN25();
  Home = Core::New<Page::Home>();
  PresentDialog(Home);
}

// ---- discovery ----------------------------------------------------------------

void Application::DiscoScanTimerProc(Core::Object*) {
  // Keep-alive counting first, then the scan on both interfaces.
  discoScan(1);
}

// ---- drives -------------------------------------------------------------------

void Application::onDrvUpdate(Core::Object*) { DrvTimer->SetEnabled(true); }

void Application::DrvsUpdateTimerProc(Core::Object*) {
  // Disabling first makes the timer fire once per arming. Storage events that arrive while it
  // waits lead to a single refresh.
  DrvTimer->SetEnabled(false);
  auto dev = Device();
  // The drive list is rebuilt before listeners are told, so their handlers see the new list.
  // Barcode devices are refreshed before the device-list event fires.
  dev->RefreshDrvs();
  dev->TriggerDrvUpdateNotifier();
  dev->BarcodeRefreshDev();
  dev->TriggerUpdateDevs();
}

// ---- top-down box -------------------------------------------------------------

Core::Ref<Core::Group> Application::CreateTopDownBox() {
  auto box = Core::New<Page::TopDownBox>();
  box->OnClose = Core::Slot(SelfAs<Application>(), &Application::OnTop);
  box->MakeEditToolList = [](const Core::Slot& onClose) -> Core::Ref<Core::Group> {
    auto page = Core::New<Page::EditToolList>();
    page->OnClose = onClose;
    return page;
  };
  return box;
}

void Application::OnBottom(Core::Object*) {
  // A second wipe while the box is open does nothing.
  if (topDownBox_) return;
  topDownBox_ = CreateTopDownBox();
  if (!topDownBox_) return;
  PresentDialog(topDownBox_, Core::New<CustomEffects::TopDownBoxDown>(), Core::New<CustomEffects::TopDownBoxUp>());
  topDownBox_->BeginModal();
}

void Application::OnTop(Core::Object*) {
  if (!topDownBox_) return;
  topDownBox_->EndModal();
  // Modal mode ends before the box is dismissed. Resetting the member lets the next wipe open a
  // new box.
  DismissDialog(topDownBox_);
  topDownBox_.reset();
}

// ---- tool network pop-up ------------------------------------------------------

Application::NetConfigPopup Application::CreateNetConfig(int32_t mode) {
  auto page = Core::New<Page::Network>();
  page->Backdrop = Core::New<Unit::Scrim>();
  if (mode == Page::Network::kSecurityMode) page->ShowSecurity();
  Core::Slot handler(SelfAs<Application>(), &Application::NetConfigHandler);
  page->SaveButton->OnRelease = handler;
  page->CloseButton->OnRelease = handler;
  return {page, page->Backdrop, page->SaveButton};
}

void Application::NetConfigCopyToNative(Core::Group* page) {
  if (auto network = dynamic_cast<Page::Network*>(page)) network->CopyToNative();
}

void Application::onTTY(Core::Object*) {
  // The context is the carrier set by DeviceClass::TriggerTTY: state 1 opens the pop-up, while any
  // other state or a missing carrier closes it.
  auto data = std::dynamic_pointer_cast<Unit::TtyEventData>(TtyEventHandler->Context);
  if (data && data->State == 1)
    OpenNetConfig(data->Mode);
  else
    CloseNetConfig();
}

void Application::OpenNetConfig(int32_t mode) {
  // When the pop-up is already open, a second arrival neither plays the sound nor builds a page.
  if (netConfig_.page) return;
  // The arrival sound is an optional device member-function pointer from the edition table; null
  // means silence.
  if (auto sound = GuiEdition().linkArrivalSound) (Device().get()->*sound)();
  NetConfigPopup popup = CreateNetConfig(mode);
  if (!popup.page) return;
  netConfig_ = popup;
  // The scrim goes up before the page and comes down after it in CloseNetConfig.
  if (netConfig_.scrim) PresentDialog(netConfig_.scrim);
  PresentDialog(netConfig_.page);
  netConfig_.page->BeginModal();
}

void Application::NetConfigHandler(Core::Object* sender) {
  Device()->SoundTap();
  // The confirm button is held weakly. Only a release of that button copies the fields; the close
  // button just closes.
  auto confirm = netConfig_.confirm.lock();
  if (netConfig_.page && sender && confirm && sender == confirm.get()) NetConfigCopyToNative(netConfig_.page.get());
  // A form that tells why its "Save" failed stays.
  if (auto form = dynamic_cast<Page::Network*>(netConfig_.page.get()); form && form->Popups.Error) return;
  CloseNetConfig();
}

void Application::CloseNetConfig() {
  if (!netConfig_.page) return;
  // Message pop-ups the form opened are closed before the form itself.
  if (auto form = dynamic_cast<Page::Network*>(netConfig_.page.get())) form->Popups.CloseAll();
  netConfig_.page->EndModal();
  DismissDialog(netConfig_.page);
  if (netConfig_.scrim) DismissDialog(netConfig_.scrim);
  // Clearing the record is what lets the next TTY arrival open a new pop-up.
  netConfig_ = {};
}

// ---- start-up ------------------------------------------------------------------

void InstallStartupHooks() {
  // Registers the factory that start-up uses to create this root object.
  EwSetRootFactory([]() -> Core::Ref<Core::Root> { return Core::New<Application>(); });
  InstallDeviceHooks();
}

}  // namespace Application
