/*
 * The home page: it draws the logo, shows the guest menu at start and swaps to the admin menu
 * after a password check, or back to the guest menu on logout. Each menu tile calls a Present
 * method that builds its screen through Makers, covers it with a touch handler and keeps it in
 * screens_, so a screen already open is not built again. Each screen's dismiss slot closes it and
 * reports a page number to the device. The boot actions run on the device's init-done event:
 * inputs set to emergency lock or alarm reset are applied, then the storage warning and auto-start
 * run at once, or, when Wi-Fi is connected, after the scan ends.
 */
#include "gui/page/operation/home.hpp"

#include "gui/application/device.hpp"
#include "gui/application/edition.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/unit/custom_effects.hpp"
#include "gui/unit/message_popups.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {

// Both tables are indexed by Screen, so their order must follow it; pages 0 and 1 are the guest
// and the admin menu, as LogoutAsGuest and PasswordHandler report.
constexpr int32_t kCurrPage[Home::kScreens] = {2, 3, 6, 7, 4, 8, 9, 5, 10};
const char16_t* const kScreenNames[Home::kScreens] = {u"Operation", u"Operation", u"Job Manager",
                                                      u"Parameter", u"Monitor",   u"Remote",
                                                      u"Setting",   u"System",    u"File browser"};
// Input function codes that StartUp reads from each input's setting in OnEwInitDone: emergency
// lock and tool alarm reset.
constexpr int32_t kEmergencyLock = 16, kToolAlarmReset = 15;
// Only a use above 89 % is reported, so 90 % warns and 89 % does not.
constexpr int32_t kFull = 89;  // a storage used above this percentage is reported

template <class T>
Core::Ref<T> Transition() {
  return Core::New<T>();
}

}  // namespace

void Home::Init() {
  SetBounds({0, 0, 1280, 800});
  auto self = SelfAs<Home>();
  auto dev = Application::Device();
  // The status bar of the root shows through the top 40 pixels.
  Background = Views::PutRect(*this, {0, 40, 1280, 800}, "Background", Palette::FaceLight);
  Logo1 = Views::PutText(*this, {0, 60, 640, 190}, "Logo1", "QTD", Resources::FontLogo1(), Hex(0x0045CF),
                         Views::AlignHorzRight | Views::AlignVertBottom);
  Logo2 = Views::PutText(*this, {640, 60, 1280, 190}, "Logo2", "app", Resources::FontLogo2(), Palette::Ink,
                         Views::AlignHorzLeft | Views::AlignVertBottom);
  Subtitle = Views::PutText(*this, {0, 190, 1280, 245}, "Subtitle", "Tightening Tool Controller",
                            Resources::FontLogo3(), Palette::InkSoft);

  InitDoneHandler = Core::New<Core::SystemEventHandler>();
  InitDoneHandler->OnEvent = Core::Slot(self, &Home::OnEwInitDone);
  InitDoneHandler->SetEvent(dev->EwInitDoneEvent);
  WlanScanHandler = Core::New<Core::SystemEventHandler>();
  WlanScanHandler->OnEvent = Core::Slot(self, &Home::WlanScanEventProc);
  WlanScanHandler->SetEvent(dev->WlanScanEvent);
  ScanningTimer = Core::New<Core::Timer>();
  // Should a scan pop-up still be open when this fires, it is closed and reported as failed.
  ScanningTimer->SetPeriod(kScanTimeoutMs);
  ScanningTimer->OnTrigger = Core::Slot(self, &Home::ScanningTimeOutProc);

  // A screen without a maker is reported as "Not available" by Present.
  Makers = HomeScreens();
  LoadScreenData = HomeScreenData();
  UsedPercent = [](const Core::String& path) {
    // Parses the usage text, with 0 as ParseInt's fallback.
    return (int32_t)Core::ParseInt(Application::Device()->GetStorageUsage(path)->UsedPercent, 0);
  };

  // At start the guest is logged in.
  dev->AccessLevel = 0;
  GuestMenu = NewGuestMenu();
  PresentDialog(GuestMenu, nullptr, Transition<CustomEffects::SlideLeftCentered>());
}

// The guest menu offers operation, monitor, system and login only.
Core::Ref<Unit::GuestMenu> Home::NewGuestMenu() {
  auto self = SelfAs<Home>();
  auto m = Core::New<Unit::GuestMenu>();
  m->OnOperation = Core::Slot(self, &Home::PresentOperation);
  m->OnMonitor = Core::Slot(self, &Home::PresentMonitor);
  m->OnSystem = Core::Slot(self, &Home::PresentSystem);
  m->OnLogin = Core::Slot(self, &Home::PresentPassword);
  return m;
}

// ---- login ----------------------------------------------------------------------

void Home::PresentPassword(Core::Object*) {
  auto self = SelfAs<Home>();
  Unit::OpenPopup(
      Password, *this,
      [&](Unit::Password& p) {
        p.OkButton->OnRelease = Core::Slot(self, &Home::PasswordHandler);
        p.CancelButton->OnRelease = Core::Slot(self, &Home::PasswordHandler);
      },
      true, Transition<CustomEffects::FadeInOutCentered>(), Transition<CustomEffects::ScaleCentered>(),
      Transition<CustomEffects::ScaleCentered>());
}

// OK and Cancel both come here; the sender tells them apart.
void Home::PasswordHandler(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  // The pop-up may already be closed.
  if (!Password) return;
  if (sender != Password->OkButton.get()) {
    Unit::ClosePopup(Password);
    return;
  }
  int32_t level = Password->CheckEntry();
  // Level 0 means the entry was refused: the pop-up stays open for another try.
  if (level == 0) {
    Password->Refuse();
    dev->SoundNg();
    return;
  }
  dev->AccessLevel = level;
  auto self = SelfAs<Home>();
  auto menu = Core::New<Unit::AdminMenu>();
  menu->OnOperation = Core::Slot(self, &Home::PresentOperation);
  menu->OnJobManager = Core::Slot(self, &Home::PresentJobManager);
  menu->OnParameter = Core::Slot(self, &Home::PresentParameter);
  menu->OnMonitor = Core::Slot(self, &Home::PresentMonitor);
  menu->OnRemote = Core::Slot(self, &Home::PresentRemote);
  menu->OnSetting = Core::Slot(self, &Home::PresentSetting);
  menu->OnSystem = Core::Slot(self, &Home::PresentSystem);
  menu->OnLogout = Core::Slot(self, &Home::LogoutAsGuest);
  menu->OnBrowser = Core::Slot(self, &Home::PresentBrowser);
  // The password pop-up closes and the guest menu goes first, then any earlier admin menu is
  // replaced by the new one, and page 1 is reported.
  Unit::ClosePopup(Password);
  if (GuestMenu) DismissDialog(GuestMenu);
  GuestMenu.reset();
  if (AdminMenu) DismissDialog(AdminMenu);
  AdminMenu = menu;
  PresentDialog(AdminMenu, Transition<CustomEffects::SlideLeftCentered>(),
                Transition<CustomEffects::SlideRightCentered>(), true);
  dev->OnSetCurrPage(1);
}

void Home::LogoutAsGuest(Core::Object*) {
  auto dev = Application::Device();
  auto menu = NewGuestMenu();
  if (AdminMenu) DismissDialog(AdminMenu);
  AdminMenu.reset();
  if (GuestMenu) DismissDialog(GuestMenu);
  GuestMenu = menu;
  PresentDialog(GuestMenu, Transition<CustomEffects::SlideRightCentered>(),
                Transition<CustomEffects::SlideLeftCentered>(), true);
  dev->OnSetCurrPage(0);
  // The access level drops to guest only after the menus are swapped.
  dev->AccessLevel = 0;
}

// ---- screens ----------------------------------------------------------------------

bool Home::Present(Screen s, void (Home::*onDismiss)(Core::Object*)) {
  // Returns false without a change when the screen is already open.
  if (screens_[s]) return false;
  // The maker gets a slot to Home's dismiss method, through which the screen closes itself.
  auto page = Makers[s] ? Makers[s](Core::Slot(SelfAs<Home>(), onDismiss)) : nullptr;
  if (!page) {
    OpenDialog1(u"Error", u"Not available.", kScreenNames[s]);
    return false;
  }
  // The screen takes every touch in its area: where it has no control of its
  // own, no tile of the menu beneath answers. A downward wipe is handed on,
  // so the root's wipe from the status bar still opens the tool box.
  auto cover = Core::New<Core::SimpleTouchHandler>();
  cover->Name = "TouchCover";
  cover->SetBounds({0, 0, page->Bounds().W(), page->Bounds().H()});
  cover->RetargetCondition = Core::WipeDown;
  page->Add(cover);
  // At the bottom, so the page's own controls above it still get their touches first.
  page->RestackBottom(cover);
  screens_[s] = page;
  PresentDialog(page);
  // The browser alone is modal; Close ends the modal state before dismissing it.
  if (s == Browser) page->BeginModal();
  Application::Device()->OnSetCurrPage(kCurrPage[s]);
  return true;
}

void Home::Close(Screen s) {
  auto page = screens_[s];
  // An absent screen is ignored, so closing both operation screens is harmless.
  if (!page) return;
  if (s == Browser) page->EndModal();
  DismissDialog(page);
  // Cleared so the next Present builds the screen anew.
  screens_[s].reset();
}

void Home::PresentOperation(Core::Object*) {
  auto dev = Application::Device();
  // Opmode 0 picks the job screen, any other value the screen without jobs.
  Screen s = dev->OnGetOpmode() == 0 ? OperationWithJob : OperationWithoutJob;
  if (screens_[s]) return;
  // The screen data is loaded only when the screen will be built, just before building.
  if (Makers[s] && LoadScreenData) LoadScreenData();
  // The log location is checked only when the screen actually opened.
  if (Present(s, &Home::DismissOperation)) CheckLogLocation();
}

// The start into the job opens the screen as its tile does, the maps' texts
// read first.
void Home::PresentOperation2(Core::Object* sender) { PresentOperation(sender); }

void Home::PresentJobManager(Core::Object*) { Present(JobManager, &Home::DismissJobManager); }

void Home::PresentParameter(Core::Object*) {
  if (screens_[Parameters]) return;
  if (Makers[Parameters] && LoadScreenData) LoadScreenData();
  Present(Parameters, &Home::DismissParameter);
}

void Home::PresentMonitor(Core::Object*) { Present(Monitor, &Home::DismissMonitor); }
void Home::PresentRemote(Core::Object*) { Present(Remote, &Home::DismissRemote); }
void Home::PresentSetting(Core::Object*) { Present(Setting, &Home::DismissSetting); }
void Home::PresentSystem(Core::Object*) { Present(System, &Home::DismissSystem); }
void Home::PresentBrowser(Core::Object*) { Present(Browser, &Home::DismissBrowser); }

void Home::DismissOperation(Core::Object*) {
  // Only one of them is open; Close skips the other.
  Close(OperationWithJob);
  Close(OperationWithoutJob);
  auto dev = Application::Device();
  // Operation can be opened from either menu, so the access level picks page 0 or 1.
  dev->OnSetCurrPage(dev->AccessLevel == 0 ? 0 : 1);
}

void Home::DismissJobManager(Core::Object*) {
  Close(JobManager);
  Application::Device()->OnSetCurrPage(1);
}

void Home::DismissParameter(Core::Object*) {
  Close(Parameters);
  Application::Device()->OnSetCurrPage(1);
}

void Home::DismissMonitor(Core::Object*) {
  Close(Monitor);
  // Reachable from both menus: page 1 while the admin menu exists, else page 0.
  Application::Device()->OnSetCurrPage(AdminMenu ? 1 : 0);
}

void Home::DismissRemote(Core::Object*) {
  Close(Remote);
  Application::Device()->OnSetCurrPage(1);
}

void Home::DismissSetting(Core::Object*) {
  auto dev = Application::Device();
  // A failed save is reported, but the screen closes anyway.
  if (dev->SaveSetting() == -1) OpenDialog1(u"Error", u"Failed to save.", u"Setting");
  Close(Setting);
  dev->OnSetCurrPage(1);
}

void Home::DismissSystem(Core::Object*) {
  Close(System);
  Application::Device()->OnSetCurrPage(AdminMenu ? 1 : 0);
}

void Home::DismissBrowser(Core::Object*) {
  auto dev = Application::Device();
  dev->SoundTap();
  Close(Browser);
  // A program copied in with the browser can run.
  dev->SetProgramExecutable();
  dev->OnSetCurrPage(1);
}

void Home::CheckLogLocation() {
  auto dev = Application::Device();
  // Log path 1 is the MicroSD card; a non-zero check result counts as a missing card.
  if (dev->OnGetLogPath() == 1 && dev->CheckFileDirExist(u"/dev/mmcblk1p1") != 0)
    OpenDialog1(u"Warning", u"The log store location is set to MicroSD,\nbut MicroSD does not exist.", u"Log");
}

// ---- boot actions -------------------------------------------------------------

void Home::OnEwInitDone(Core::Object*) {
  // Once per program start.
  InitDoneHandler->Enabled = false;
  auto dev = Application::Device();
  // Read before NetInit; the choice below uses this value.
  bool wifi = dev->IsWifiConnected() == 1;
  dev->NetInit();
  // Each of the 16 inputs whose function is emergency lock or alarm reset hands its present level
  // to the device.
  for (int32_t no = 0; no < 16; no++) {
    int32_t func = dev->GetSysInputFunc(no);
    if (func == kEmergencyLock)
      dev->OnSetEmergencyLock(dev->GetInputStatus(no) != 0);
    else if (func == kToolAlarmReset)
      dev->OnSetAlarmReset(dev->GetInputStatus(no) != 0);
  }
  // With a Wi-Fi adapter the rest waits for the access point's channel scan.
  if (!wifi) {
    // Without Wi-Fi the boot actions finish here; BootDone stops DismissScanning from running
    // AutoStart again.
    StorageWarning();
    AutoStart();
    BootDone = true;
  }
  // Both triggers run whether or not the boot actions waited.
  dev->TriggerUpdateDevs();
  dev->TriggerDrvsUpdate();
}

void Home::StorageWarning() {
  auto dev = Application::Device();
  Core::String text = u"Low disk space !!!\n\n";
  bool due = false;
  // The internal store is always checked; its line replaces the text but keeps the heading.
  int32_t used = UsedPercent(u"/media/mmcblk3p2");
  if (used > kFull) {
    text = u"Low disk space !!!\n\nInternal storage " + Core::FromInt(used) + u"%%\n";
    due = true;
  }
  // The card is checked only when its device exists (result 0); its line is appended.
  if (dev->CheckFileDirExist(u"/dev/mmcblk1p1") == 0) {
    used = UsedPercent(u"/media/mmcblk1p1");
    if (used > kFull) {
      text += u"micro sd storage " + Core::FromInt(used) + u"%%\n";
      due = true;
    }
  }
  // Skipped while an error pop-up is open, so an earlier message is not replaced.
  if (due && !ErrorPopup) OpenDialog1(u"Warning", text, u"Storage");
}

void Home::AutoStart() {
  auto dev = Application::Device();
  // Nothing happens unless auto-start is set.
  if (!dev->OnGetAutoStartJobOnBoot()) return;
  // When the edition needs a job, auto-start also requires job mode and a default job that exists.
  if (Application::GuiEdition().autoStartNeedsJob &&
      (dev->OnGetOpmode() != 0 || dev->FindJdxByName(dev->GetDefaultJobName()) < 0))
    return;
  PresentOperation2(nullptr);
  // Only the job screen loads a default job.
  if (dev->OnGetOpmode() != 0) return;
  // The default job; a name that names no job leaves the screen without one.
  auto page = std::dynamic_pointer_cast<Page::OperationWithJob>(screens_[OperationWithJob]);
  // -1 when the job screen did not open, so nothing is loaded.
  int32_t jdx = page ? dev->FindJdxByName(dev->GetDefaultJobName()) : -1;
  if (jdx >= 0) page->JobLoad(jdx);
}

void Home::WlanScanEventProc(Core::Object* sender) {
  auto h = dynamic_cast<Core::SystemEventHandler*>(sender);
  auto data = h ? std::dynamic_pointer_cast<Unit::ScanEventData>(h->Context) : nullptr;
  // State 1 is the start of a scan; any other state, or an event without scan data, ends it.
  if (data && data->State == 1) {
    PresentScanning();
    return;
  }
  DismissScanning();
  // The storage warning runs once, after the first scan that ends.
  if (!WarnedAfterScan) {
    WarnedAfterScan = true;
    StorageWarning();
  }
}

void Home::PresentScanning() {
  // The timeout starts only when the pop-up actually opened.
  if (Unit::OpenPopup(Scanning, *this)) ScanningTimer->SetEnabled(true);
}

void Home::DismissScanning() {
  // Stopped first, so the timeout cannot fire after the scan has ended.
  ScanningTimer->SetEnabled(false);
  Unit::ClosePopup(Scanning);
  // A scan that ends without having been announced (a fixed channel) also
  // ends the wait of the boot actions.
  if (!BootDone) {
    BootDone = true;
    AutoStart();
  }
}

void Home::ScanningTimeOutProc(Core::Object*) {
  ScanningTimer->SetEnabled(false);
  // Closing the pop-up also runs any pending AutoStart before the error opens.
  DismissScanning();
  OpenDialog1(u"Error", u"Scanning failed.", u"Scanning");
}

// ---- error pop-up ---------------------------------------------------------------

void Home::OpenDialog1(const Core::String& title, const Core::String& text, const Core::String& tag) {
  // Warnings open with the NG sound too.
  Unit::OpenMessage(*this, ErrorPopup, title, text, tag, Core::Slot(SelfAs<Home>(), &Home::CloseDialog1),
                    {.sound = Unit::Sound::Ng});
}

// The single error pop-up's close handler, set by OpenDialog1.
void Home::CloseDialog1(Core::Object*) { Unit::CloseMessage(ErrorPopup); }

}  // namespace Page
