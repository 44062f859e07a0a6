/*
 * Runs a loaded job on the operation screen. Init builds the job name, the step table with its
 * scrollbar, ten buttons, the five step panels (of which SwitchDialog shows at most one), the
 * full-screen work picture, the optional history panel and the job-result banner, then the timers
 * and the device event handlers. It then enables the system inputs, counts the system output
 * functions and hands the tools' stored results to PendingResults before work starts. JobLoad and
 * JobRelease bracket each run through the device, with Jdx at -1 while no job is loaded. Most
 * buttons pass through OpenConfirm and, where the device requires it, OpenPassword; ConfirmAction
 * and PasswordAction carry the chosen action across to CloseConfirm and PasswordHandler.
 */
#include "gui/page/operation/operation_with_job.hpp"

#include <iterator>

#include "gui/application/device.hpp"
#include "gui/unit/bitmap.hpp"
#include "gui/unit/message_popups.hpp"
#include "gui/unit/step_table_item.hpp"
#include "kit/views/put.hpp"
#include "native/bst.h"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

const std::array<const char16_t*, 7> OperationWithJob::kTorqueUnits = {u"Kgf.cm", u"Kgf.m",  u"N.m",   u"cN.m",
                                                                       u"Lbf.in", u"Ozf.in", u"Lbf.ft"};

namespace {

// This is the height of a step table row; the table shows six of them.
constexpr int32_t kRowH = 60;
// Every step panel is placed here, 870 by 560, which is the size each panel gives itself.
constexpr Core::Rect kPanel{10, 130, 880, 690};
// Red is used for "Job NG" and green for "Job OK"; OnSetDisplayJobResult picks between them.
constexpr Graphics::Color kJobNg = Hex(0xE20000, 0xA0), kJobOk = Hex(0x00B131, 0xA0);
// This is the screen below the 40-pixel status bar, where the job result goes unless the work
// picture is shown.
constexpr Core::Rect kUnderStatusBar{0, 40, 1280, 800};

template <class T>
Core::Ref<T> Panel(Core::Group& owner, const char* name) {
  // Each step panel is put at kPanel and disabled; SwitchDialog enables only the one it shows.
  auto p = Core::Put<T>(owner, kPanel, name);
  p->SetEnabled(false);
  return p;
}

}  // namespace

// ---- layout and entry ---------------------------------------------------------

void OperationWithJob::Init() {
  auto self = SelfAs<OperationWithJob>();
  auto dev = Application::Device();
  SetBounds({0, 0, 1280, 800});
  // The status bar of the root shows through the top 40 pixels.
  Background = Views::PutRect(*this, {0, 40, 1280, 800}, "Background", Palette::Panel);
  JobName = Core::Put<Unit::TextBoxRound>(*this, {10, 50, 880, 120}, "JobName");
  JobName->OnSetFont(Resources::FontE50());
  JobName->OnSetDisplayOnly();
  JobName->AsIs = true;  // the job's name as it is kept

  // The step table on the right.
  const int32_t listX1 = 890, listX2 = 1270, listTop = 95;
  struct Head {
    const char* text;
    int32_t x1, x2;
  } heads[] = {{"No", 0, 80}, {"Type", 80, 140}, {"Name", 140, listX2 - listX1}};
  // The frame encloses the header and six rows, from y 50 to 95 + 360 + 5 = 460.
  Views::PutFrame(*this, {listX1 - 5, 50, listX2 + 5, listTop + 6 * kRowH + 5}, "StepFrame", "BitmapRoundRect",
                  Palette::White);
  for (auto& h : heads)
    Views::PutText(*this, {listX1 + h.x1, 50, listX1 + h.x2, listTop}, h.text, h.text, Resources::FontN22(),
                   Palette::Ink);
  StepList = Core::Put<Core::VerticalList>(*this, {listX1, listTop, listX2, listTop + 6 * kRowH}, "StepList");
  StepList->SetItemHeight(kRowH);
  StepList->SetItemClass<Unit::OpStepTableItem>();
  StepList->OnLoadItem = Core::Slot(self, &OperationWithJob::OnLoadSteps);
  StepList->OnUpdate = Core::Slot(self, &OperationWithJob::OnUpdate);
  // The slide handler covers the table and snaps one row at a time.
  StepSlide = Core::Put<Core::SlideTouchHandler>(*this, StepList->Bounds(), "StepSlide");
  StepSlide->SnapNext = {0, kRowH};
  StepList->SetSlideHandler(StepSlide);
  StepScrollbar = Core::Put<WidgetSet::VerticalScrollbar>(*this, {listX2 - 8, listTop, listX2, StepList->Bounds().y2},
                                                          "StepScrollbar");
  StepScrollbar->OnScroll = Core::Slot(self, &OperationWithJob::OnScroll);
  // The slide and scrollbar start hidden and off. RefreshSteps turns them on only when the steps
  // do not fit in six rows.
  StepSlide->SetVisible(false);
  StepSlide->SetEnabled(false);
  StepScrollbar->SetVisible(false);
  StepScrollbar->SetEnabled(false);

  // Buttons: the job and screen buttons under the panel, the step buttons on the right.
  struct Button {
    Core::Ref<Unit::ButtonRect>* ref;
    const char* label;
    const char* icons;
    int frame;
    Core::Rect r;
    void (OperationWithJob::*slot)(Core::Object*);
  } buttons[] = {
      {&OpenJobButton, "Open Job", "BitmapCommonIcons50", 37, {10, 700, 146, 790}, &OperationWithJob::OpenJobSlot},
      {&LogButton, "Log", "BitmapCommonIcons50", 87, {156, 700, 292, 790}, &OperationWithJob::OnLogSlot},
      {&PrevJobButton, "Previous Job", "BitmapCommonIcons50", 9, {302, 700, 438, 790}, &OperationWithJob::PrevJobSlot},
      {&NextJobButton, "Next Job", "BitmapCommonIcons50", 10, {448, 700, 584, 790}, &OperationWithJob::NextJobSlot},
      {&FullScreenButton, "Full Screen", "BitmapCommonIcons40", 43, {594, 700, 730, 790}, &OperationWithJob::FullScreen},
      {&BackHomeButton, "Back Home", "BitmapCommonIcons50", 57, {740, 700, 880, 790}, &OperationWithJob::BackHome},
      {&BackButton, "Back", "BitmapCommonIcons50", 9, {885, 480, 1075, 630}, &OperationWithJob::BackSlot},
      {&SkipButton, "Skip", "BitmapCommonIcons50", 10, {1080, 480, 1270, 630}, &OperationWithJob::SkipSlot},
      {&ResetStepButton, "Reset Step", "BitmapCommonIcons50", 17, {885, 640, 1075, 790},
       &OperationWithJob::ResetStepSlot},
      {&ResetJobButton, "Reset Job", "BitmapCommonIcons50", 17, {1080, 640, 1270, 790},
       &OperationWithJob::ResetJobSlot},
  };
  // Each entry becomes a ButtonRect with its icon above the label, stored through ref. The members
  // must be set before the code below hides LogButton or ResetJobButton.
  for (auto& b : buttons) {
    auto btn = Core::New<Unit::ButtonRect>();
    btn->Name = std::string(b.label);
    btn->IconAbove = true;
    btn->OnSetBitmap(Resources::GetBitmap(b.icons));
    btn->OnSetFrameNo(b.frame);
    btn->OnSetIconColor(Palette::Ink);
    btn->OnSetLabel(Core::S(b.label));
    btn->OnSetLabelFont(Resources::FontN22());
    btn->SetBounds(b.r);
    btn->OnRelease = Core::Slot(self, b.slot);
    Add(btn);
    *b.ref = btn;
  }

  // Step panels: all disabled, all but the fastening panel hidden.
  MsgPanel = Panel<OperationMsg>(*this, "MsgPanel");
  DelayPanel = Panel<OperationDelay>(*this, "DelayPanel");
  OutputPanel = Panel<OperationOutput>(*this, "OutputPanel");
  InputPanel = Panel<OperationInput>(*this, "InputPanel");
  FasteningPanel = Panel<OperationFastening>(*this, "FasteningPanel");
  MsgPanel->SetVisible(false);
  DelayPanel->SetVisible(false);
  OutputPanel->SetVisible(false);
  InputPanel->SetVisible(false);
  // The delay panel's OK ends the delay through the same method the effect calls when it finishes.
  DelayPanel->OkButton->OnRelease = Core::Slot(self, &OperationWithJob::DelayEffectFinish);

  // The work picture covers the whole screen, status bar included, in the frame
  // the screw-position screen places the circles in.
  ImageView = Core::Put<OperationImageView>(*this, {0, 0, 1280, 800}, "ImageView");
  ImageView->SetVisible(false);
  ImageView->SetEnabled(false);
  // The outlet reads and writes FullScreenMode, so a tap on the picture ends up in
  // OnSetFullScreenMode(false).
  ImageView->FullScreenOutlet = Core::MakeOutlet<bool>(self, "FullScreenMode", &OperationWithJob::OnGetFullScreenMode,
                                                       &OperationWithJob::OnSetFullScreenMode);
  // With this policy on, a right wipe on the picture goes to Back and a left wipe to Skip, and
  // both still ask for confirmation.
  if (policy_.imageWipes)
    ImageView->EnableWipes(Core::Slot(self, &OperationWithJob::BackSlot), Core::Slot(self, &OperationWithJob::SkipSlot));
  // The picture lays out the circles of the step at index Sdx.
  ImageView->StepOutlet = Core::MakeOutlet<int32_t>(self, "Sdx", &OperationWithJob::OnGetSdx,
                                                    &OperationWithJob::OnSetSdx);

  // The history of results: closed by its icon (no wipe on this screen).
  if (policy_.historyPanel) {
    History = Core::New<OperationHistory>();
    History->OnClose = Core::Slot(self, &OperationWithJob::OffLogSlot);
    History->CloseIcon->SetBitmap(Resources::GetBitmap("BitmapCommonIcons30"));
    History->CloseIcon->SetFrameNumber(26);
    // The downward wipe is turned off and the close area turned on, so OnClose reaches OffLogSlot
    // through the icon alone.
    History->WipeHandler->SetEnabled(false);
    History->CloseArea->SetEnabled(true);
  } else {
    // Without a history, the Log button is hidden and inert; OnLogSlot also returns on a null
    // History.
    LogButton->SetVisible(false);
    LogButton->SetEnabled(false);
  }

  // The banner starts transparent with empty text; OnSetDisplayJobResult colours it, fills it and
  // places it.
  JobResultRect = Views::PutRect(*this, kUnderStatusBar, "JobResultRect", Palette::Transparent);
  JobResultText = Views::PutText(*this, kUnderStatusBar, "JobResultText", "", Resources::FontE100(),
                                 Palette::White);

  // Timers, effects and event handlers.
  auto timer = [&](int32_t ms, void (OperationWithJob::*slot)(Core::Object*)) {
    // Each timer is made with its period and slot but left off; of these, only BstTimer is enabled
    // in Init.
    auto t = Core::New<Core::Timer>();
    t->SetPeriod(ms);
    t->OnTrigger = Core::Slot(self, slot);
    return t;
  };
  NextStepTimer = timer(kTickMs, &OperationWithJob::NextStepTimerProc);
  OutputTimer = timer(kTickMs, &OperationWithJob::OutputTimerProc);
  for (auto& t : SysOutPulseTimers) t = timer(kPulseMs, &OperationWithJob::SysOutPulseTimerProc);
  JobResultTimer = timer(kJobResultMs, &OperationWithJob::JobResultTimerProc);
  BackupTimer = timer(100, &OperationWithJob::OnTimer);
  BstTimer = timer(100, &OperationWithJob::BstTimerProc);
  DelayEffect = Core::New<Effects::Int32Effect>();
  // The effect runs a single cycle; its progress arrives at DelayEffectAnimate and its end at
  // DelayEffectFinish.
  DelayEffect->NoOfCycles = 1;
  DelayEffect->OnAnimate = Core::Slot(self, &OperationWithJob::DelayEffectAnimate);
  DelayEffect->OnFinished = Core::Slot(self, &OperationWithJob::DelayEffectFinish);
  JobSelTimer = timer(kJobSelSettleMs, &OperationWithJob::JobSelTimerProc);
  auto handler = [&](const Core::Ref<Core::SystemEvent>& event, void (OperationWithJob::*slot)(Core::Object*)) {
    auto h = Core::New<Core::SystemEventHandler>();
    h->OnEvent = Core::Slot(self, slot);
    h->SetEvent(event);
    return h;
  };
  FastenHandler = handler(dev->FastenEvent, &OperationWithJob::FastenEventProc);
  for (size_t i = 0; i < InputHandlers.size(); i++) {
    InputHandlers[i] = handler(dev->InputEvents[i], &OperationWithJob::OnInput);
    // Every input handler starts disabled; the loop after entry enables only the inputs that carry
    // a system function.
    InputHandlers[i]->Enabled = false;
  }
  RegtoolsHandler = handler(dev->UpdateRegtoolsEvent, &OperationWithJob::UpdateRegtoolsProc);
  BarcodeHandler = handler(dev->BcodeEvent, &OperationWithJob::onBarcodeEvent);
  DisconnFlagHandler = handler(dev->WithJobDisconnFlagSetEvent, &OperationWithJob::onDisconnFlagEvent);
  BstHandler = handler(dev->BstEvent, &OperationWithJob::OnBstEvent);
  BstCommFailHandler = handler(dev->BstCommFailEvent, &OperationWithJob::OnBstCommFail);
  if (policy_.trayOwnHotplug) BstHotplugHandler = handler(dev->BstHotplugEvent, &OperationWithJob::OnBstHotplug);
  if (policy_.emergencyLock)
    Core::AttachObserver(Core::Slot(self, &OperationWithJob::EmergencyLockProc), dev.get(), "EmergencyLock");

  // Entry.
  JobName->CenterText();
  // The screw-count unit and direction are read once, on entry.
  ScrewCountUnit = dev->OnGetScrewCountUnit();
  ScrewCountDir = dev->OnGetScrewCountDir();
  // System inputs are heard on this screen from entry on.
  for (int32_t i = 0; i < 16; i++)
    if (dev->GetSysInputFunc(i) != 0) InputHandlers[(size_t)i]->Enabled = true;
  // This counts how many outputs carry each system function from 1 to 8, and other values are not
  // counted. JobLoad uses OutFuncCount[7] to decide whether to set function 7's level to 0.
  for (int32_t i = 0; i < 16; i++) {
    int32_t f = dev->GetSysOutFunc(i);
    if (f >= 1 && f <= 8) OutFuncCount[(size_t)f]++;
  }
  // Reset Job is hidden and disabled unless the device's display setting allows it.
  if (!dev->OnGetDispJobReset()) {
    ResetJobButton->SetVisible(false);
    ResetJobButton->SetEnabled(false);
  }
  // Stored results of the tools: fetched or let through before work starts.
  Results = Core::New<Unit::PendingResults>();
  auto pending = Unit::PendingResults::WithJob();
  pending.offMode = policy_.backupOffMode;
  Results->Setup(pending, *this);
  // The callbacks hold a weak reference, so a callback run after this screen is gone does nothing.
  Core::WeakRef<OperationWithJob> weak = self;
  Results->PrepareTool = [](int32_t t) { Application::Device()->SetAutoLock(t, 1); };
  Results->ReleaseTool = [weak](int32_t t) {
    if (auto p = weak.lock()) p->ReleaseTool(t);
  };
  // Leaving from the results manager frees the job and signals OnDismiss, but unlike Leave it
  // keeps the work picture's name.
  Results->LeaveScreen = [weak] {
    if (auto p = weak.lock()) {
      p->JobRelease(1);
      Core::signal(p->OnDismiss, p.get());
    }
  };
  Results->RefreshHistory = [weak] {
    auto p = weak.lock();
    if (p && p->History) p->History->Refresh();
  };
  Results->CancelHidden = [weak] {
    auto p = weak.lock();
    return p && p->Jdx >= 0;
  };
  Results->TakeBack = [weak](int32_t t) {
    auto p = weak.lock();
    return p && p->TakeBackDueTool(t);
  };
  // Kind 1 goes to Dialog1 and any other kind to Dialog2, which closes with policy_.etcSound.
  Results->OpenDialog = [weak](int kind, const Core::String& title, const Core::String& text) {
    auto p = weak.lock();
    if (!p) return;
    if (kind == 1)
      p->OpenDialog1(title, text);
    else
      p->OpenDialog2(title, text);
  };
  // Entry is called only after every callback is in place, and BstTimer is started last.
  Results->Entry();
  BstTimer->SetEnabled(true);
}

// ---- properties ------------------------------------------------------------------

void OperationWithJob::OnSetFullScreenMode(bool on) {
  FullScreenMode = on;
  // Turning the mode on always sets FullScreenMode. The picture is shown only when a picture name
  // is set and the current step is not a fastening step without its own image.
  if (on) {
    // A fastening step without a picture shows none.
    bool noImage = Jdx >= 0 && StepType == 0 && !StepHasImage;
    // An empty bitmap name means no work picture is loaded, so the mode turns on but nothing
    // covers the screen.
    if (!noImage && !Bitmap::BitmapOperImageView()->OnGetName().empty()) {
      ImageView->SetVisible(true);
      ImageView->SetEnabled(true);
    }
  } else {
    ImageView->SetVisible(false);
    ImageView->SetEnabled(false);
  }
  // The banner follows the picture: it sits over the picture when the picture shows, and below the
  // status bar otherwise.
  PlaceJobResult();
  // Observers of FullScreenMode are told only after the picture and the banner have been placed.
  Core::NotifyObservers(this, "FullScreenMode");
}

void OperationWithJob::PlaceJobResult() {
  // ImageView covers the whole 1280 by 800 screen, so the banner also covers the status bar when
  // the picture is shown.
  Core::Rect area = ImageView->Visible() ? ImageView->Bounds() : kUnderStatusBar;
  JobResultRect->SetBounds(area);
  JobResultText->SetBounds(area);
}

void OperationWithJob::OnSetDisplayJobResult(int32_t value) {
  DisplayJobResult = value;
  // -1 hides the banner. 0 shows "Job NG" in red and 1 shows "Job OK" in green, and both start
  // JobResultTimer. Any other value is only stored.
  if (value == -1) {
    JobResultRect->SetVisible(false);
    JobResultText->SetVisible(false);
  } else if (value == 0 || value == 1) {
    JobResultRect->SetColor(value == 0 ? kJobNg : kJobOk);
    JobResultText->SetString(value == 0 ? u"Job NG !!!" : u"Job OK !!!");
    PlaceJobResult();
    JobResultRect->SetVisible(true);
    JobResultText->SetVisible(true);
    JobResultTimer->SetEnabled(true);
  }
}

// ---- job loading and release ---------------------------------------------------------

void OperationWithJob::JobLoad(int32_t jdx) {
  auto dev = Application::Device();
  // An index outside 0..GetJobsLen()−1 only sets Jdx to -1 and returns.
  if (jdx < 0 || jdx >= dev->GetJobsLen()) {
    Jdx = -1;
    return;
  }
  // A job that is already running is released and freed before the next one loads.
  if (Jdx >= 0) JobRelease(1);
  JobName->OnSetString(dev->GetJobNameJdx(jdx));
  // A non-zero result from the device means the load failed.
  int32_t loaded = dev->JobLoad(jdx);
  if (loaded != 0) {
    // A job file that cannot be read whole is not run: its missing steps
    // would pass unseen.
    dev->JobFree();
    // The step table is emptied to match the freed job, and with no steps RefreshSteps also hides
    // every step panel.
    RefreshSteps();
    JobName->OnSetString(u"");
    Jdx = -1;
    OpenDialog1(u"Error", u"The job could not be loaded.\n\n" + Views::Literal(dev->GetJobNameJdx(jdx)));
    return;
  }
  RefreshSteps();
  // Jdx is set only after the load has succeeded and the table has been refreshed.
  Jdx = jdx;
  JobScrewTotal = dev->GetTotalScrewOfLoadedJob();
  StepsLen = dev->GetStepsLen();
  StepRestart = false;
  // With steps, Sdx at -1 and no waits mean that no step has run yet, and ArmNextStep starts from
  // there. A job without steps stays loaded with nothing armed.
  if (StepsLen > 0) {
    Sdx = -1;
    StepWaits = 0;
    ArmNextStep();
  }
  // When any output carries system function 7, its level is set to 0 at every load.
  if (OutFuncCount[7] > 0) dev->SetSysOutLevel(7, 0);
}

void OperationWithJob::JobRelease(int32_t freeFlag) {
  // With no job loaded there is nothing to release, so the tool locks and outputs are left as they
  // are.
  if (Jdx < 0) return;
  auto dev = Application::Device();
  StepWaits = 0;
  NextStepTimer->SetEnabled(false);
  // A result still shown belongs to the run that ends here: its timer must not
  // restart or release what comes next.
  if (JobResultTimer->Enabled()) {
    JobResultTimer->SetEnabled(false);
    OnSetDisplayJobResult(-1);
  }
  // The picture is hidden without changing FullScreenMode.
  ImageView->SetVisible(false);
  ImageView->SetEnabled(false);
  // freeFlag 1 also frees the job on the device and clears the table, the name, Jdx and StepsLen.
  // Any other value keeps the job loaded but still stops its work below.
  if (freeFlag == 1) {
    dev->JobFree();
    RefreshSteps();
    JobName->OnSetString(u"");
    Jdx = -1;
    StepsLen = 0;
  }
  // All tools are locked, all inputs turned off, and every output without a system function set to
  // 0; outputs that carry a system function keep their level.
  dev->ToolLockAll();
  DisableInputsAll();
  OutputTimer->SetEnabled(false);
  for (int32_t i = 0; i < 16; i++)
    if (dev->GetSysOutFunc(i) == 0) dev->SetGpioOutVal(i, 0);
  DelayEffect->SetEnabled(false);
  // The tray's socket register is cleared only when TrayReady(true) holds.
  if (TrayReady(true)) dev->BstWrite(BST_REG_SOCKET, 0);
}

void OperationWithJob::JobLoadByEvent(int32_t jdx) {
  // Every pop-up is closed first so that none of them acts on the job being replaced. The old job
  // is then freed before JobLoad runs.
  CloseSelector();
  DismissDialog1();
  Unit::ClosePopup(Confirm);
  JobName->OnSetString(u"");
  JobRelease(1);
  JobLoad(jdx);
}

void OperationWithJob::JobLoadByTab() {
  if (!JobSelector) return;
  // When nothing is selected (-1), nothing loads; the selector closes in both cases.
  int32_t jdx = JobSelector->List->SelectedItem();
  if (jdx != -1) JobLoad(jdx);
  CloseSelector();
}

void OperationWithJob::RefreshSteps() {
  int32_t n = Application::Device()->GetStepsLen();
  StepList->SetNoOfItems(n);
  // The steps fit when their count is at most the rows the table shows, 360 / 60 = 6, so a seventh
  // step brings in the slide and the scrollbar.
  bool fits = n <= StepList->Bounds().H() / StepList->ItemHeight();
  // The offset is reset so that no row of a short list stays scrolled out of view.
  if (fits) StepList->SetScrollOffset(0);
  StepSlide->SetVisible(!fits);
  StepSlide->SetEnabled(!fits);
  StepScrollbar->SetVisible(!fits);
  StepScrollbar->SetEnabled(!fits);
  if (!fits) OnUpdate(nullptr);
  // An empty job hides every step panel through SwitchDialog(-1); otherwise the rows are redrawn.
  if (n == 0)
    SwitchDialog(-1);
  else
    StepList->InvalidateAll();
}

void OperationWithJob::OnLoadSteps(Core::Object*) {
  auto row = std::dynamic_pointer_cast<Unit::OpStepTableItem>(StepList->CurrentView);
  int32_t i = StepList->CurrentItem;
  // A view that is not a step row, or a negative item, is skipped.
  if (!row || i < 0) return;
  auto dev = Application::Device();
  row->ShowStep(i, dev->GetStepType(i), dev->GetStepName(i));
  row->SetSize({StepList->Bounds().W(), StepList->ItemHeight()});
}

void OperationWithJob::OnUpdate(Core::Object*) {
  // The list's scroll offset goes negative as the content moves up, so the scrollbar position is
  // its negation; OnScroll maps it back the same way.
  StepScrollbar->SetContentArea(StepList->ContentHeight());
  StepScrollbar->SetViewArea(StepList->Bounds().H());
  StepScrollbar->SetPosition(-StepList->ScrollOffset());
}

void OperationWithJob::OnScroll(Core::Object*) { StepList->SetScrollOffset(-StepScrollbar->Position()); }

void OperationWithJob::SwitchDialog(int32_t panel) {
  // The panel index order is 0 fastening, 1 input, 2 output, 3 delay and 4 message, so
  // SwitchDialog(2) shows the output panel.
  Core::Ref<Core::Group> panels[] = {FasteningPanel, InputPanel, OutputPanel, DelayPanel, MsgPanel};
  for (auto& p : panels) {
    p->SetVisible(false);
    p->SetEnabled(false);
  }
  // Any index outside 0..4 leaves all five panels hidden.
  if (panel < 0 || panel > 4) return;
  panels[panel]->SetVisible(true);
  panels[panel]->SetEnabled(true);
  // Showing the fastening or message panel also hides the picture's result band.
  if (panel == 0 || panel == 4) ImageView->OnSetPrintStepResult(-1);
}

// ---- buttons --------------------------------------------------------------------

// Every button but "Open Job", "Full Screen" and "Log" asks first; the
// action runs on the confirmation's OK (CloseConfirm).
void OperationWithJob::OpenJobSlot(Core::Object*) {
  // When the device allows it, the selector opens at once; otherwise the password comes first, and
  // its OK opens the selector in PasswordHandler.
  if (Application::Device()->OnGetJobSelWithoutPwd())
    OpenSelectJob();
  else
    OpenPassword(Action::OpenJob);
}

void OperationWithJob::OnLogSlot(Core::Object*) {
  // This does nothing without a history, or when IsDialog already reports the history as shown.
  if (!History || IsDialog(History.get())) return;
  SwitchToDialog(History);
}

void OperationWithJob::OffLogSlot(Core::Object*) {
  Application::Device()->SoundTap();
  if (History && IsDialog(History.get())) DismissDialog(History);
}

// Both job moves go through confirmation, and CloseConfirm checks that the neighbouring job
// exists.
void OperationWithJob::PrevJobSlot(Core::Object*) { OpenConfirm(Action::PreviousJob); }

void OperationWithJob::NextJobSlot(Core::Object*) { OpenConfirm(Action::NextJob); }

// This only switches the mode on; a tap on the picture switches it off.
void OperationWithJob::FullScreen(Core::Object*) { OnSetFullScreenMode(true); }

// With no job loaded it leaves without asking.
void OperationWithJob::BackHome(Core::Object*) {
  if (Jdx >= 0)
    OpenConfirm(Action::BackHome);
  else
    Leave();
}

void OperationWithJob::BackSlot(Core::Object*) { OpenConfirm(Action::Back); }

void OperationWithJob::ResetJobSlot(Core::Object*) { OpenConfirm(Action::ResetJob); }

void OperationWithJob::ResetStepSlot(Core::Object*) { OpenConfirm(Action::ResetStep); }

void OperationWithJob::SkipSlot(Core::Object*) { OpenConfirm(Action::Skip); }

void OperationWithJob::Skip(bool byInput) {
  // On a fastening step (StepType 0) this skips a screw; on any other step it moves to the next
  // step, and StepType 1 also sets JobNg.
  if (Jdx < 0 || StepsLen <= 0) return;
  if (StepType == 0) {
    NextScrew(byInput);
  } else {
    if (StepType == 1) JobNg = 1;
    NextStep();
  }
}

void OperationWithJob::NextScrew(bool byInput) {
  // byInput skips the password check, so a skip from a system input runs at once.
  if (byInput || Application::Device()->OnGetSkipWithoutPwd())
    NextScrewProc();
  else
    OpenPassword(Action::Skip);
}

void OperationWithJob::BackScrew(bool byInput) {
  // Back applies only to a fastening step of a loaded job that has steps.
  if (Jdx < 0 || StepsLen <= 0 || StepType != 0) return;
  if (byInput || Application::Device()->OnGetBackWithoutPwd())
    BackScrewProc();
  else
    OpenPassword(Action::Back);
}

void OperationWithJob::Leave() {
  // Manager closed, every tool locked and its event connection off.
  Results->Leave();
  JobRelease(1);
  // The work picture is loaded again by the next run's step.
  Bitmap::BitmapOperImageView()->OnSetName(u"");
  Core::signal(OnDismiss, this);
}

// ---- pop-ups ----------------------------------------------------------------------

void OperationWithJob::OpenDialog1(const Core::String& title, const Core::String& text) {
  // CloseDialog1 closes this with CloseMessage's default sound, while DismissDialog1 closes it
  // with no sound.
  Unit::OpenMessage(*this, Dialog1, title, text, {},
                    Core::Slot(SelfAs<OperationWithJob>(), &OperationWithJob::CloseDialog1),
                    {.sound = policy_.popupSound});
}

void OperationWithJob::OpenDialog2(const Core::String& title, const Core::String& text) {
  Unit::OpenMessage(*this, Dialog2, title, text, {},
                    Core::Slot(SelfAs<OperationWithJob>(), &OperationWithJob::CloseDialog2),
                    {.sound = policy_.popupSound});
}

void OperationWithJob::CloseDialog1(Core::Object*) { Unit::CloseMessage(Dialog1); }

void OperationWithJob::CloseDialog2(Core::Object*) { Unit::CloseMessage(Dialog2, policy_.etcSound); }

void OperationWithJob::DismissDialog1() { Unit::CloseMessage(Dialog1, Unit::Sound::None); }

void OperationWithJob::OpenSelectJob() {
  auto self = SelfAs<OperationWithJob>();
  // Both a selection and Cancel arrive at CloseSelectJob, which tells them apart by the sender.
  Unit::OpenPopup(JobSelector, *this, [&](Unit::SelectJob& p) {
    p.OnSelect = Core::Slot(self, &OperationWithJob::CloseSelectJob);
    p.CancelButton->OnRelease = Core::Slot(self, &OperationWithJob::CloseSelectJob);
  });
}

void OperationWithJob::CloseSelectJob(Core::Object* sender) {
  Application::Device()->SoundTap();
  if (!JobSelector) return;
  if (sender == JobSelector->CancelButton.get()) {
    CloseSelector();
    return;
  }
  // An OK with nothing selected leaves the selector open. With no job loaded, the selection loads
  // at once; with a job running, the operator is asked first.
  if (JobSelector->List->SelectedItem() == -1) return;
  if (Jdx < 0)
    JobLoadByTab();
  else
    OpenConfirm(Action::OpenJob);
}

void OperationWithJob::CloseSelector() { Unit::ClosePopup(JobSelector); }

// ---- confirmations and passwords --------------------------------------------------

namespace {

// The question of each action, in the order of OperationWithJob::Action.
const char16_t* const kQuestions[] = {
    u"Skip ?",
    u"Back ?",
    u"Reset step ?",
    u"Reset job ?",
    u"Move next job ?",
    u"Move previous job ?",
    u"job is running.\nAre you sure you want to quit?",
    u"The running job is stopped.\nDo you want to run it?",
};
// kQuestions is indexed by Action, so the enum must keep this order and end with OpenJob. The
// assert catches a change in count but not a reordering.
static_assert(std::size(kQuestions) == size_t(OperationWithJob::Action::OpenJob) + 1);

}  // namespace

void OperationWithJob::Play(Sound sound) const { Unit::Play(sound); }

void OperationWithJob::OpenConfirm(Action action) {
  auto self = SelfAs<OperationWithJob>();
  Unit::OpenPopup(Confirm, *this, [&](Unit::ConfirmPopup& p) {
    // ConfirmAction is set as the pop-up opens, so CloseConfirm acts on the question that was
    // shown last.
    p.SetMessage(kQuestions[size_t(action)]);
    ConfirmAction = action;
    p.OkButton->OnRelease = Core::Slot(self, &OperationWithJob::CloseConfirm);
    p.CancelButton->OnRelease = Core::Slot(self, &OperationWithJob::CloseConfirm);
  });
}

void OperationWithJob::CloseConfirm(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (!Confirm) return;
  bool ok = sender == Confirm->OkButton.get();
  Action action = ConfirmAction;
  // Closed before the action: the action may open the password or leave.
  Unit::ClosePopup(Confirm);
  if (!ok) return;
  // steps guards Reset Step so that it runs only for a loaded job with steps.
  bool steps = Jdx >= 0 && StepsLen > 0;
  // A single device setting decides the password for reset step, reset job, next job and previous
  // job alike.
  bool direct = dev->OnGetResetWithoutPwd();
  switch (action) {
    case Action::Skip: Skip(false); break;
    case Action::Back: BackScrew(false); break;
    case Action::ResetStep:
      // With direct set but no job steps, Reset Step does nothing; on the password path
      // PasswordHandler checks again.
      if (!direct)
        OpenPassword(action);
      else if (steps)
        ResetStepProc();
      break;
    case Action::ResetJob:
      if (direct)
        ResetJobProc();
      else
        OpenPassword(action);
      break;
    case Action::NextJob:
      // Past the last job index the confirmation simply closes.
      if (Jdx + 1 >= dev->GetJobsLen()) return;
      if (direct)
        JobLoad(Jdx + 1);
      else
        OpenPassword(action);
      break;
    case Action::PreviousJob:
      // Before index 1 there is no previous job; this also covers no job loaded, where Jdx is -1.
      if (Jdx < 1) return;
      if (direct)
        JobLoad(Jdx - 1);
      else
        OpenPassword(action);
      break;
    case Action::BackHome: Leave(); break;
    // This comes from the selector's OK while a job is running; the selector is still open with
    // its selection.
    case Action::OpenJob: JobLoadByTab(); break;
  }
}

void OperationWithJob::OpenPassword(Action action) {
  auto self = SelfAs<OperationWithJob>();
  Unit::OpenPopup(Password, *this, [&](Unit::Password& p) {
    PasswordAction = action;
    p.OkButton->OnRelease = Core::Slot(self, &OperationWithJob::PasswordHandler);
    p.CancelButton->OnRelease = Core::Slot(self, &OperationWithJob::PasswordHandler);
  });
}

void OperationWithJob::PasswordHandler(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (!Password) return;
  // Only an OK whose CheckEntry result is not 1 is refused; Cancel always closes the pop-up.
  if (sender == Password->OkButton.get() && Password->CheckEntry() != 1) {
    // Wrong: the entry is emptied and the pop-up stays for another try.
    Password->Refuse();
    Play(policy_.refusedSound);
    return;
  }
  bool ok = sender == Password->OkButton.get();
  Action action = PasswordAction;
  Unit::ClosePopup(Password);
  if (!ok) return;
  switch (action) {
    // The password for Skip is asked only from NextScrew, which Skip reaches only on a fastening
    // step, so NextScrewProc runs directly.
    case Action::Skip: NextScrewProc(); break;
    case Action::Back: BackScrewProc(); break;
    case Action::ResetJob: ResetJobProc(); break;
    case Action::ResetStep:
      if (Jdx >= 0 && StepsLen > 0) ResetStepProc();
      break;
    case Action::PreviousJob:
      // Each job move checks its bounds again before loading.
      if (Jdx >= 1) JobLoad(Jdx - 1);
      break;
    case Action::NextJob:
      if (Jdx + 1 < dev->GetJobsLen()) JobLoad(Jdx + 1);
      break;
    // The password for Open Job leads to the selector, not to a load.
    case Action::OpenJob: OpenSelectJob(); break;
    case Action::BackHome: break;  // asks no password
  }
}

}  // namespace Page
