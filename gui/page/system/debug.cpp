/*
 * Shows device debug lines in a scrolling list backed by a fixed ring of kLines strings. The event
 * handler passes each EwDebugEvent line to onEvent and Append, which stamps it with the time and
 * resizes the list. The list pulls rows back through OnLoadLog and LineAt, oldest first. Corner
 * buttons share OnRelease: close removes the page, clear empties the ring, settings opens a modal
 * switch dialog, and save confirms, then arms a one-shot timer that writes the ring to the
 * device's debug file and reports in a message popup.
 */
#include "gui/page/system/debug.hpp"

#include <cstdio>

#include "gui/application/device.hpp"
#include "gui/unit/ew_log_item.hpp"
#include "gui/unit/message_popups.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {
// The list stops 20 pixels short of the right edge, leaving kStrip for the slide handler.
constexpr Core::Rect kList = {20, 40, 1260, 760};
constexpr Core::Rect kStrip = {1260, 40, 1280, 760};

// A 40 x 40 icon button in a corner; its release signals slot.
Core::Ref<Core::SimpleTouchHandler> Corner(Core::Group& owner, Core::Rect r, const std::string& name, int32_t frame,
                                           const Core::Slot& slot) {
  Views::PutRect(owner, r, name + "Face", Palette::Screen);
  Views::PutImage(owner, r, name + "Icon", "BitmapCommonIcons30", frame, Palette::White);
  auto touch = Core::Put<Core::SimpleTouchHandler>(owner, r, name);
  touch->OnRelease = slot;
  return touch;
}
}  // namespace

void Debug::Init() {
  // Every slot below binds to this shared reference to the page.
  auto self = SelfAs<Debug>();
  SetBounds({0, 0, 1280, 800});
  Ring.resize(kLines);
  Slide = Core::Put<Core::SlideTouchHandler>(*this, kStrip, "Slide");
  Views::PutRect(*this, {0, 0, 1280, 800}, "Background", Palette::Black);
  List = Core::Put<Core::VerticalList>(*this, kList, "List");
  List->SetItemHeight(30);
  List->SetItemClass<Unit::EwLogItem>();
  List->OnLoadItem = Core::Slot(self, &Debug::OnLoadLog);
  List->SetSlideHandler(Slide);
  auto slot = Core::Slot(self, &Debug::OnRelease);
  SettingButton = Corner(*this, {0, 0, 40, 40}, "Setting", 4, slot);
  CloseButton = Corner(*this, {1240, 0, 1280, 40}, "Close", 26, slot);
  ClearButton = Corner(*this, {1240, 760, 1280, 800}, "Clear", 12, slot);
  SaveButton = Corner(*this, {0, 760, 40, 800}, "Save", 33, slot);
  EventHandler = Core::New<Core::SystemEventHandler>();
  EventHandler->OnEvent = Core::Slot(self, &Debug::onEvent);
  EventHandler->SetEvent(Application::Device()->EwDebugEvent);
  Timer = Core::New<Core::Timer>();
  // The timer is enabled only by DismissDialog2, and its handler disables it first, so it fires
  // once per save.
  Timer->SetPeriod(100);
  Timer->OnTrigger = Core::Slot(self, &Debug::OnTimer);
}

Core::String Debug::GetTime() {
  auto t = Application::Device()->GetTime();
  char buf[48];
  // The stamp is at most 22 characters, well inside the 48-byte buffer.
  snprintf(buf, sizeof buf, "[%d-%02d-%02d %02d:%02d:%02d] ", t->Year, t->Month, t->Day, t->Hour, t->Minute,
           t->Second);
  return Core::FromNative(buf);
}

void Debug::onEvent(Core::Object*) {
  // Any context other than an EwDebugLog is ignored.
  auto line = std::dynamic_pointer_cast<Unit::EwDebugLog>(EventHandler->Context);
  if (line) Append(GetTime() + line->Text);
}

void Debug::Append(const Core::String& text) {
  // Until the ring is full, a line goes to slot Count and Oldest stays 0. After that, each line
  // overwrites the oldest slot and Oldest advances with wrap-around. If kLines were 3, lines a, b
  // and c give Count 3 and Oldest 0; then d overwrites slot 0, Oldest becomes 1, and LineAt(0) is
  // b.
  if (Count < kLines) {
    Ring[size_t(Count++)] = text;
  } else {
    Ring[size_t(Oldest)] = text;
    Oldest = Oldest + 1 == kLines ? 0 : Oldest + 1;
  }
  List->SetNoOfItems(Count);
  // Once full, the item count stops changing, so SetNoOfItems alone would leave the visible rows
  // stale.
  if (Count == kLines) List->InvalidateAll();  // every row moved up by one
  List->EnsureItemVisible(Count - 1);
}

const Core::String& Debug::LineAt(int32_t i) const {
  // Maps a list index to a ring slot: with Oldest 65530 and i 10, at is 65540, which wraps to 5.
  int32_t at = Oldest + i;
  if (at >= kLines) at -= kLines;
  return Ring[size_t(at)];
}

void Debug::OnLoadLog(Core::Object*) {
  auto row = std::dynamic_pointer_cast<Unit::EwLogItem>(List->CurrentView);
  int32_t i = List->CurrentItem;
  // Rows past Count, such as after a clear, are left untouched.
  if (!row || i < 0 || i >= Count) return;
  row->Text->SetString(Views::Literal(LineAt(i)));
}

void Debug::OnRelease(Core::Object* sender) {
  if (!Core::ReleasedOver(sender)) return;
  auto dev = Application::Device();
  dev->SoundTap();
  if (sender == CloseButton.get()) {
    // keep holds a reference to the page while Remove runs and the rest of this branch executes.
    // Clearing DebugPageOpen lets System::PresentDebug open a new page.
    auto keep = SelfAs<Debug>();
    if (Owner()) Owner()->Remove(keep);
    dev->DebugPageOpen = false;
    EventHandler->Enabled = false;
  } else if (sender == ClearButton.get()) {
    // The strings stay in Ring; later appends overwrite them from slot 0.
    Oldest = 0;
    Count = 0;
    List->SetNoOfItems(0);
  } else if (sender == SettingButton.get()) {
    PresentDebugSetting();
  } else if (sender == SaveButton.get()) {
    PresentDialog2(u"Confirmation", u"Save?", u"save");
  } else if (Setting && sender == Setting->OkButton.get()) {
    DismissDebugSetting();
  }
}

void Debug::PresentDebugSetting() {
  auto root = GetRoot();
  if (!root) return;
  // The settings dialog is built and bound once, then reused.
  if (!Setting) {
    Setting = Core::New<Page::DebugSetting>();
    Setting->OkButton->OnRelease = Core::Slot(SelfAs<Debug>(), &Debug::OnRelease);
  }
  // If the dialog is already presented, a second tap does nothing, so it is not presented twice.
  if (root->IsDialog(Setting.get())) return;
  root->PresentDialog(Setting);
  Setting->BeginModal();
}

void Debug::DismissDebugSetting() {
  if (!Setting) return;
  Setting->EndModal();
  if (auto root = GetRoot()) root->DismissDialog(Setting);
}

void Debug::PresentDialog1(const Core::String& title, const Core::String& message, const Core::String& tag) {
  Unit::OpenMessage(*this, Dialog1, title, message, tag, Core::Slot(SelfAs<Debug>(), &Debug::DismissDialog1),
                    {.host = Unit::MessageHost::Root});
}

void Debug::DismissDialog1(Core::Object*) { Unit::CloseMessage(Dialog1); }

void Debug::PresentDialog2(const Core::String& title, const Core::String& message, const Core::String& tag) {
  if (auto root = GetRoot())
    Unit::OpenQuestion(*root, Dialog2, title, message, tag, Core::Slot(SelfAs<Debug>(), &Debug::DismissDialog2));
}

void Debug::DismissDialog2(Core::Object* sender) {
  auto d = Unit::CloseQuestion(Dialog2);
  // Only OK on the "save" question continues; any other button or tag just closes.
  if (!d || sender != d->OkButton.get() || d->Tag != u"save") return;
  PresentDialog1(u"Message", u"Please wait ...", u"save");
  // The wait message's OK button stays hidden and disabled until OnTimer finishes the save.
  if (Dialog1) {
    Dialog1->OkButton->SetVisible(false);
    Dialog1->OkButton->SetEnabled(false);
  }
  Timer->SetEnabled(true);
}

void Debug::OnTimer(Core::Object*) {
  Timer->SetEnabled(false);
  int32_t rc = SaveLogs();
  // The file is still written if the popup is gone; only the report is skipped.
  if (!Dialog1) return;
  if (rc == 0) {
    Dialog1->SetMessage(u"Complete");
  } else {
    Dialog1->SetTitle(u"Error");
    Dialog1->SetMessage(u"Save fail");
  }
  Dialog1->OkButton->SetVisible(true);
  Dialog1->OkButton->SetEnabled(true);
}

int32_t Debug::SaveLogs() {
  auto dev = Application::Device();
  // A nonzero result from DebugOpenFd ends the save with -1 before anything is written.
  if (dev->DebugOpenFd() != 0) return -1;
  for (int32_t i = 0; i < Count; i++) dev->DebugWriteFd(LineAt(i));
  dev->DebugCloseFd();
  return 0;
}

}  // namespace Page
