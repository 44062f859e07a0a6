/*
 * Shows every stored job as a list row with its step and screw counts, filled on demand from the
 * device, under a bar of buttons that act on the selected row. Each change (move, create, copy,
 * rename, delete, save) calls the device first and redraws the list through RefreshJobs only when
 * the call returns 0. Name input, confirm and error pop-ups go through Popups, and the tag given
 * when a pop-up opens decides what its OK button does. The step editor and the barcode table are
 * presented over Host() and dropped on closing. While either of them is open, live fastening
 * results are left to it. Results is set up in Init and left in BackHome, where the event handlers
 * are switched off.
 */
#include "gui/page/job/job_manager.hpp"

#include "gui/application/device.hpp"
#include "gui/page/screen_policies.hpp"
#include "gui/unit/job_table_item.hpp"
#include "kit/views/put.hpp"
#include "kit/views/text_layout.hpp"
#include "kit/widgets/default_looks.hpp"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {

// Height 550 with 60-pixel rows: RefreshJobs counts 550 / 60 = 9 rows that fit without scrolling.
constexpr Core::Rect kListArea{25, 160, 1255, 710};
// Longer names are refused by CurrentNames, and the typed text is kept so it can be shortened.
constexpr int32_t kNameMax = 127;
const Graphics::Color kIconTint = Palette::DarkRed;
const Graphics::Color kLine = Palette::BorderGrey;

}  // namespace

void JobManager::Init() {
  SetBounds({0, 0, 1280, 800});
  auto self = SelfAs<JobManager>();
  auto dev = Application::Device();

  SlideHandler = Core::Put<Core::SlideTouchHandler>(*this, kListArea, "SlideHandler");
  // Slides snap in steps of one row.
  SlideHandler->SnapNext = {0, kRowHeight};
  // Off until RefreshJobs finds more jobs than fit.
  SlideHandler->SetEnabled(false);
  Touch = Core::Put<Core::SimpleTouchHandler>(*this, kListArea, "Touch");
  Touch->MaxStrikeCount = 100;
  Touch->RetargetCondition = Core::WipeUp | Core::WipeDown;
  Touch->OnRelease = Core::Slot(self, &JobManager::TouchHandler);

  Views::PutRect(*this, {0, 40, 1280, 800}, "Background", Palette::Panel);
  Views::PutFrame(*this, {25, 120, 1255, 710}, "Body", "BitmapRoundRectTop", Palette::White);
  Views::PutFrame(*this, {25, 120, 1255, 160}, "Header", "BitmapRoundRectTop", Palette::TileGrey);
  Views::PutFrame(*this, {25, 710, 1255, 785}, "ButtonBand", "BitmapRoundRectBottom", Palette::TileGrey);
  Views::PutFrame(*this, {25, 120, 1255, 785}, "Border", "BitmapRoundBorderThin", kLine);

  const struct {
    const char* text;
    int32_t x1, x2;
  } heads[] = {{"No", 25, 150}, {"Job Name", 150, 950}, {"Steps", 950, 1100}, {"Screws", 1100, 1255}};
  for (auto& h : heads)
    Views::PutText(*this, {h.x1, 120, h.x2, 160}, h.text, h.text, Resources::FontN25(), Palette::Ink);
  // Separators between the four heads.
  for (int32_t x : {150, 950, 1099}) Unit::PutLine(*this, {x, 120}, {x, 160}, kLine);
  Unit::PutLine(*this, {25, 160}, {1255, 160}, kLine);
  Unit::PutLine(*this, {25, 710}, {1255, 710}, kLine);

  List = Core::Put<Core::VerticalList>(*this, kListArea, "List");
  List->SetItemHeight(kRowHeight);
  // Rows with the columns of the heads above them.
  List->SetItemClass([] {
    auto row = Core::New<Unit::JobTableItem>();
    // A double, so that 125 / w is not an integer division to 0.
    const double w = kListArea.W();
    row->Cols = {0, 125 / w, 925 / w, 1075 / w, 1};
    return std::static_pointer_cast<Core::Group>(row);
  });
  List->OnLoadItem = Core::Slot(self, &JobManager::OnLoadJob);
  List->SetSlideHandler(SlideHandler);

  const struct {
    const char* label;
    int32_t x1, x2;
    int frame;
    void (JobManager::*slot)(Core::Object*);
  } buttons[] = {{"Down", 25, 170, 21, &JobManager::DownSlot},     {"Up", 180, 325, 22, &JobManager::UpSlot},
                 {"New", 335, 480, 25, &JobManager::NewSlot},      {"Delete", 490, 635, 26, &JobManager::DeleteSlot},
                 {"Copy", 645, 790, 27, &JobManager::CopySlot},    {"Edit", 800, 945, 28, &JobManager::EditSlot},
                 {"Rename", 955, 1100, 42, &JobManager::RenameSlot},
                 {"Barcode", 1110, 1255, 58, &JobManager::BarcodeSlot}};
  // Buttons has 8 slots, one for each entry of buttons, in the same order: Buttons[0] is Down.
  for (size_t i = 0; i < Buttons.size(); i++) {
    auto& b = buttons[i];
    Buttons[i] = Unit::PutBarButton(*this, {b.x1, 715, b.x2, 785}, b.label, "BitmapCommonIcons40", b.frame, kIconTint,
                                    Core::Slot(self, b.slot));
  }
  // The longest label, on the band's edge: moved left to keep the margin of the others.
  Buttons.back()->OnSetLabelOffset({-6, 0});
  // Dividers between neighbouring buttons.
  for (int32_t x : {175, 330, 486, 640, 795, 950, 1105}) Unit::PutLine(*this, {x, 730}, {x, 765}, kLine);

  HomeButton = Unit::PutBarButton(*this, {1100, 50, 1255, 110}, "Home", "BitmapCommonIcons40", 57, kIconTint,
                                  Core::Slot(self, &JobManager::BackHome));
  HomeButton->OnSetButtonBorder(true);
  Views::PutImage(*this, {25, 55, 75, 105}, "TitleIcon", "BitmapAdminIcons50", 1, kIconTint);
  auto title = Views::PutText(*this, {90, 55, 290, 105}, "Title", "Job Manager", Resources::FontE30(), Palette::Ink,
                              Views::AlignHorzLeft | Views::AlignVertCenter);
  title->SetPadding(10);

  // Fastening results of the tools go to BackupEventProc and tool registration changes to
  // RegToolEventProc.
  FastenHandler = Core::New<Core::SystemEventHandler>();
  FastenHandler->OnEvent = Core::Slot(self, &JobManager::BackupEventProc);
  FastenHandler->SetEvent(dev->FastenEvent);
  RegToolHandler = Core::New<Core::SystemEventHandler>();
  RegToolHandler->OnEvent = Core::Slot(self, &JobManager::RegToolEventProc);
  RegToolHandler->SetEvent(dev->UpdateRegtoolsEvent);

  Scrollbar = Core::Put<WidgetSet::VerticalScrollbar>(*this, {1240, 160, 1266, 710}, "Scrollbar");
  Scrollbar->SetAppearance(WidgetSet::ScrollbarSmall());
  Scrollbar->SnapNext = kRowHeight;
  Scrollbar->SetVisible(false);
  // Couples the bar to the list, so it needs no scroll slots of its own.
  WidgetSet::CoupleScrollbar(List, Scrollbar);

  // The list is filled before the results are set up and entered.
  RefreshJobs();

  Results = Core::New<Unit::PendingResults>();
  Results->Setup(Unit::PendingResults::Management(false), *this);
  // Results is held by this screen, so a strong capture would keep both alive. Once the screen is
  // gone, both callbacks do nothing.
  Core::WeakRef<JobManager> weak = self;
  Results->LeaveScreen = [weak] {
    if (auto jm = weak.lock()) Core::signal(jm->OnBack, jm.get());
  };
  Results->OpenDialog = [weak](int kind, const Core::String& title, const Core::String& text) {
    // Both kinds end in the same error message, since OpenDialog2 forwards to OpenDialog1.
    if (auto jm = weak.lock()) kind == 1 ? jm->OpenDialog1(title, text) : jm->OpenDialog2(title, text);
  };
  // Every connected tool sends its results while the screen is open; stored
  // ones are offered in the backup data manager.
  if (auto entry = EditionScreens().resultsEntry) entry();
  Results->Entry();
}

// ---- the list -----------------------------------------------------------------

void JobManager::RefreshJobs() {
  int32_t n = Application::Device()->GetJobsLen();
  List->SetNoOfItems(n);
  // With 9 jobs, 9 <= 550 / 60 fits: the offset goes back to 0, so a list scrolled while it was
  // longer does not stay shifted, and sliding and the bar are off. With 10 jobs both are on.
  bool fits = n <= List->Bounds().H() / kRowHeight;
  if (fits) List->SetScrollOffset(0);
  SlideHandler->SetEnabled(!fits);
  Scrollbar->SetVisible(!fits);
  if (n > 0) List->InvalidateAll();
}

void JobManager::OnLoadJob(Core::Object*) {
  // The list calls this for each row it loads: CurrentView is that row and CurrentItem its job
  // index.
  auto row = std::dynamic_pointer_cast<Unit::JobTableItem>(List->CurrentView);
  int32_t i = List->CurrentItem;
  if (!row || i < 0) return;
  auto dev = Application::Device();
  // Start at 0, so the row shows 0 for any count the call leaves unchanged.
  int32_t steps = 0, screws = 0;
  dev->GetJobCounts(i, steps, screws);
  row->ShowJob(i, dev->GetJobNameJdx(i), steps, screws);
  // Sized to the list's width and one row's height.
  row->SetSize({List->Bounds().W(), kRowHeight});
}

void JobManager::TouchHandler(Core::Object*) {
  int32_t row = List->TappedItem(*Touch);  // none when slid off or scrolled
  if (row < 0) return;
  // The tap is sounded only when it lands on a row.
  Application::Device()->SoundTap();
  List->SetSelectedItem(row);
}

bool JobManager::ValidSelection() const {
  int32_t s = Selected();
  // Also false for -1, the value after a delete, and for an index left past the end of a shorter
  // list.
  return s >= 0 && s < List->NoOfItems();
}

void JobManager::SelectLast() {
  // With no jobs, last is -1: the selection is cleared and nothing is scrolled.
  int32_t last = List->NoOfItems() - 1;
  List->SetSelectedItem(last);
  if (last >= 0) List->EnsureItemVisible(last);
}

Core::Group& JobManager::Host() {
  // Dialogs go over the owner so they cover more than this screen; without an owner they go over
  // the screen itself.
  if (Core::Group* owner = Owner()) return *owner;
  return *this;
}

// ---- buttons --------------------------------------------------------------------

void JobManager::DownSlot(Core::Object*) {
  int32_t s = Selected();
  // The last row has nothing below it.
  if (!ValidSelection() || s >= List->NoOfItems() - 1) return;
  // A non-zero result leaves the order and the selection as they were.
  if (Application::Device()->JobMoveDown(s) != 0) return;
  // The selection follows the moved job: job 3 moved down is now row 4.
  List->SetSelectedItem(s + 1);
  RefreshJobs();
  List->EnsureItemVisible(s + 1);
}

void JobManager::UpSlot(Core::Object*) {
  int32_t s = Selected();
  // Covers no selection (-1) and the first row, which has nothing above it.
  if (s < 1 || s >= List->NoOfItems()) return;
  if (Application::Device()->JobMoveUp(s) != 0) return;
  List->SetSelectedItem(s - 1);
  RefreshJobs();
  List->EnsureItemVisible(s - 1);
}

bool JobManager::JobFileExists(const Core::String& name) {
  // A result of 0 is taken as meaning that "./files/job/<name>.job" is there.
  return Application::Device()->CheckFileDirExist(u"./files/job/" + name + u".job") == 0;
}

Core::String JobManager::FreeName(const Core::String& base, int first) {
  // For "new_job": tries "new_job1", "new_job2" and so on, up to "new_job255".
  for (int n = first; n <= 255; n++) {
    Core::String name = base + Core::FromInt(n);
    if (!JobFileExists(name)) return name;
  }
  return {};
}

void JobManager::NewSlot(Core::Object*) {
  if (Application::Device()->GetJobsLen() >= kJobLimit) {
    OpenDialog1(u"Error", u"Job limit exceeded.");
    return;
  }
  const Core::String base = u"new_job";
  // Proposes "new_job" itself while it is free, else the first free numbered form.
  OpenInputName(u"Add new job", u"Enter job name", JobFileExists(base) ? FreeName(base, 1) : base, u"new job");
}

void JobManager::CopySlot(Core::Object*) {
  if (!ValidSelection()) return;
  // A copy is a new job: the same limit as New.
  if (Application::Device()->GetJobsLen() >= kJobLimit) {
    OpenDialog1(u"Error", u"Job limit exceeded.");
    return;
  }
  // Always proposes a numbered form: the selected name plus the first free number, such as "job1"
  // for "job".
  OpenInputName(u"Copy job", u"Enter job name", FreeName(Application::Device()->GetJobNameJdx(Selected()), 1),
                u"copy job");
}

void JobManager::RenameSlot(Core::Object*) {
  if (!ValidSelection()) return;
  // Proposes the current name, which CurrentNames accepts under the "rename" tag.
  OpenInputName(u"Rename", u"Enter new name", Application::Device()->GetJobNameJdx(Selected()), u"rename");
}

void JobManager::DeleteSlot(Core::Object*) {
  if (!ValidSelection()) return;
  // The "delete" tag makes CloseConfirm run DeleteProc on OK.
  OpenConfirm(u"Delete?", u"delete");
}

void JobManager::EditSlot(Core::Object*) {
  if (!ValidSelection()) return;
  // Loads the job into the device. If the load fails, no editor opens. The editor's Cancel frees
  // the loaded job and its Save writes it back to the same index.
  if (Application::Device()->JobLoad(Selected()) != 0) return;
  OpenStepEditor();
}

void JobManager::BarcodeSlot(Core::Object*) { PresentBarcode(); }

void JobManager::PresentBarcode() {
  // Only one barcode table at a time.
  if (Barcode) return;
  Barcode = Core::New<Page::Barcode>();
  Barcode->BackButton->OnRelease = Core::Slot(SelfAs<JobManager>(), &JobManager::DismissBarcode);
  Host().PresentDialog(Barcode);
}

void JobManager::DismissBarcode(Core::Object*) {
  if (!Barcode) return;
  auto dev = Application::Device();
  // The table is saved on leaving, not on each change, and then data backup is disabled for every
  // registered tool.
  dev->BarcodeSave(8);
  for (int32_t t = 0; t < dev->GetRegtoolsLen(); t++) dev->DisableDataBackup(t);
  Host().DismissDialog(Barcode);
  Barcode.reset();
}

void JobManager::BackHome(Core::Object*) {
  Results->Leave();
  // A left screen takes no more results, even while something still holds it.
  FastenHandler->Enabled = false;
  RegToolHandler->Enabled = false;
  Core::signal(OnBack, this);
}

// ---- name dialog ------------------------------------------------------------------

void JobManager::OpenInputName(const Core::String& title, const Core::String& prompt, const Core::String& text,
                               const Core::String& tag) {
  Popups.OpenInputName(*this, title, prompt, text, tag,
                       Core::Slot(SelfAs<JobManager>(), &JobManager::InputNameHandler));
}

std::optional<NameRefusal> JobManager::CurrentNames(const Core::String& name, const Core::String& tag,
                                                    const Core::String& oldName) {
  auto dev = Application::Device();
  auto refuse = [](const char16_t* text, bool clear) { return NameRefusal{text, clear}; };
  // The checks run in this order, and the first one that fails decides. For the first three, the
  // box is cleared. For length and duplicate names, the text is kept for correcting.
  if (name.empty()) return refuse(u"Please enter a job name.", true);
  if (dev->CheckOnlySpace(name)) return refuse(u"Invalid input.", true);
  if (dev->CheckSpectialChar(Views::Literal(name)))  // read as the keypad typed it
    return refuse(u"Special characters cannot be used.\n /[]!@#$%%%^&*(){}?<>", true);
  if (name.size() > size_t(kNameMax)) return refuse(u"Job name can be up to 127 characters.", false);
  // Renaming a job to its own name is not a duplicate.
  bool same = tag == u"rename" && name == oldName;
  if (!same && JobFileExists(name)) return refuse(u"Job already exists.", false);
  return std::nullopt;
}

void JobManager::InputNameHandler(Core::Object* sender) {
  auto& dlg = Popups.InputName;
  // Nothing to do when the dialog is already gone.
  if (!dlg) return;
  auto dev = Application::Device();
  dev->SoundTap();
  const Core::String tag = dlg->Tag;
  // Cancel, or an unknown tag, closes the dialog without any change.
  if (sender != dlg->OkButton.get() || (tag != u"rename" && tag != u"new job" && tag != u"copy job")) {
    Popups.CloseInputName();
    return;
  }
  const Core::String name = dlg->TextBox->OnGetString();
  // The edition's rule, if it has one, replaces CurrentNames completely.
  NameRule rule = EditionScreens().jobNames ? EditionScreens().jobNames : &JobManager::CurrentNames;
  if (auto refusal = rule(name, tag, dlg->OldName)) {
    if (refusal->clear) dlg->TextBox->OnSetString(u"");
    if (!refusal->text.empty()) OpenDialog1(u"Error", refusal->text);
    // A refused name keeps the dialog open for another try. With empty text, the refusal is
    // silent.
    return;
  }

  if (tag == u"rename") {
    // Renames the selected job, and the list is redrawn only if the rename succeeds. The dialog
    // closes either way.
    if (dev->SetJobNameJdx(Selected(), name) == 0) RefreshJobs();
  } else {
    int32_t r = tag == u"new job" ? dev->JobCreateNew(name) : dev->JobCopy(Selected(), name);
    if (r == 0) {
      RefreshJobs();
      // Selects the last row, where the created or copied job is expected to be.
      SelectLast();
    }
  }
  Popups.CloseInputName();
}

// ---- confirm and error pop-ups -----------------------------------------------------

void JobManager::OpenConfirm(const Core::String& text, const Core::String& tag) {
  Popups.OpenConfirm(*this, text, tag, Core::Slot(SelfAs<JobManager>(), &JobManager::CloseConfirm));
}

void JobManager::CloseConfirm(Core::Object* sender) {
  if (!Popups.Confirm) return;
  Application::Device()->SoundTap();
  // Only OK on a "delete" confirm deletes. Every answer closes the pop-up.
  if (sender == Popups.Confirm->OkButton.get() && Popups.Confirm->Tag == u"delete") DeleteProc();
  Popups.CloseConfirm();
}

void JobManager::DeleteProc() {
  if (!ValidSelection()) return;
  if (Application::Device()->JobDelete(Selected()) != 0) return;
  RefreshJobs();
  // Clears the selection, which would otherwise fall on the job after the deleted one.
  List->SetSelectedItem(-1);
}

void JobManager::OpenDialog1(const Core::String& title, const Core::String& text) {
  // Shown with the error sound, on the root, or on this screen when there is no root.
  Unit::OpenMessage(*this, Popups.Error, title, text, {}, Core::Slot(SelfAs<JobManager>(), &JobManager::CloseDialog1),
                    {.host = Unit::MessageHost::RootOrGiven, .sound = Unit::Sound::Ng});
}

void JobManager::OpenDialog2(const Core::String& title, const Core::String& text) { OpenDialog1(title, text); }

void JobManager::CloseDialog1(Core::Object*) { Unit::CloseMessage(Popups.Error); }

// ---- step editor ------------------------------------------------------------------

void JobManager::OpenStepEditor() {
  // Only one editor at a time.
  if (StepEditor) return;
  auto self = SelfAs<JobManager>();
  StepEditor = Core::New<Page::StepEditor>();
  StepEditor->OnCancel = Core::Slot(self, &JobManager::CancelStepEditor);
  StepEditor->OnSave = Core::Slot(self, &JobManager::SaveStepEditor);
  // The editor shares this screen's results while it is open.
  StepEditor->Results = Results;
  // The name of the job EditSlot loaded into the device.
  StepEditor->JobName->OnSetString(Application::Device()->GetJobNameJdx(Selected()));
  Host().PresentDialog(StepEditor);
}

void JobManager::CancelStepEditor(Core::Object*) {
  if (!StepEditor) return;
  // Drops the loaded job unsaved.
  Application::Device()->JobFree();
  RefreshJobs();
  CloseStepEditor();
}

void JobManager::CloseStepEditor() {
  // Switched off first so that the dropped editor takes no more events, even while something still
  // holds it.
  StepEditor->FastenHandler->Enabled = false;
  StepEditor->BarcodeHandler->Enabled = false;
  Host().DismissDialog(StepEditor);
  StepEditor.reset();
}

void JobManager::SaveStepEditor(Core::Object*) {
  if (!StepEditor) return;
  // Stores the fields of the editor's visible page into the job before it is written.
  StepEditor->SaveVisibleEditor();
  // Not written: the editor stays open with the changes, so nothing is lost.
  if (Application::Device()->JobSave(Selected()) != 0) {
    StepEditor->OpenDialog1(u"Error", u"Failed to save.");
    return;
  }
  RefreshJobs();
  CloseStepEditor();
}

// ---- results ------------------------------------------------------------------------

void JobManager::BackupEventProc(Core::Object* sender) {
  auto h = dynamic_cast<Core::SystemEventHandler*>(sender);
  // Only a handler's TdxData context carries a result.
  auto data = h ? std::dynamic_pointer_cast<Unit::TdxData>(h->Context) : nullptr;
  if (!data) return;
  if (Results->FastenEventProc(data->Tdx)) return;  // a stored result
  // The step editor or barcode table over this screen takes the live results itself.
  if (StepEditor || Barcode) return;
  Application::Device()->SoundEtc();
  // An acknowledged result is gone from the tool: it is logged too.
  Results->TakeResult(data->Tdx, -1, -1, Results->BarcodeMode());
}

void JobManager::RegToolEventProc(Core::Object* sender) {
  auto h = dynamic_cast<Core::SystemEventHandler*>(sender);
  auto data = h ? std::dynamic_pointer_cast<Unit::EwEventRegtool>(h->Context) : nullptr;
  // Tool registration changes are passed to Results with the tool's index and state.
  if (data) Results->UpdateRegtoolsProc(data->Tdx, data->State);
}

}  // namespace Page
