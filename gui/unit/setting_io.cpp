/*
 * Builds one I/O settings row and runs its chooser dialog. OnSetSelected shows the function name
 * for the stored value. A release over the row opens a scrim and then an input or output chooser
 * as modal dialogs, with OK and Cancel routed back here. OK writes the choice to the device
 * settings and may apply emergency lock or alarm reset at once. Both buttons end in Close, which
 * dismisses the chooser and the scrim and drops their references, so a later release can open a
 * new chooser.
 */
#include "gui/unit/setting_io.hpp"

#include "gui/application/device.hpp"
#include "gui/application/edition.hpp"
#include "gui/unit/custom_effects.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
constexpr int32_t kEmergencyLock = 16, kAlarmReset = 15;
}

void SettingIo::Init() {
  auto self = SelfAs<SettingIo>();
  SetBounds({0, 0, 460, 40});
  Background = Views::PutRect(*this, {0, 0, 460, 40}, "Background", Palette::Transparent);
  Touch = Core::Put<Core::SimpleTouchHandler>(*this, {0, 0, 460, 40}, "Touch");
  Touch->OnPress = Core::Slot(self, &SettingIo::OnPress);
  Touch->OnRelease = Core::Slot(self, &SettingIo::OnRelease);
  Line = Core::New<Views::Line>();
  Line->SetColor(Palette::FaceGrey);
  Line->SetPoints({0, 39}, {460, 39});
  Add(Line);
  Text = Views::PutText(*this, {10, 0, 450, 40}, "Text", "IO signal name", Resources::FontN22(), Palette::Ink,
                        Views::AlignHorzLeft | Views::AlignVertCenter);
}

void SettingIo::OnSetSelected(int32_t value) {
  Selected = value;
  auto dev = Application::Device();
  int32_t inputs = Application::GuiEdition().inputFunctions;
  if (Kind == 0)
    Text->SetString(dev->InputFuncNames[size_t(((value % inputs) + inputs) % inputs)]);
  else if (Kind == 1)
    Text->SetString(dev->OutputFuncNames[((value % 9) + 9) % 9]);
}

// The row stays highlighted while pressed; OnRelease clears the highlight first.
void SettingIo::OnPress(Core::Object*) { Background->SetColor(Graphics::Hex(0xD49009, 0x80)); }

// This is non-null only while a chooser is open, between OnRelease and Close.
IoFuncSel* SettingIo::Chooser() const { return InputSel ? static_cast<IoFuncSel*>(InputSel.get()) : OutputSel.get(); }

void SettingIo::OnRelease(Core::Object*) {
  auto dev = Application::Device();
  Background->SetColor(Palette::Transparent);
  if (!Touch->ReleasedOver()) return;  // slid off, or the touch became a scroll
  dev->SoundTap();
  Core::Root* root = GetRoot();
  // An open chooser blocks a second one, so repeated releases do not stack dialogs.
  if (!root || Chooser()) return;
  auto self = SelfAs<SettingIo>();
  Scrim = Core::New<Unit::Scrim>();
  // The scrim is presented before the chooser. The chooser is then presented with the extra true
  // argument and made modal.
  root->PresentDialog(Scrim, Core::New<CustomEffects::FadeInOutCentered>(),
                      Core::New<CustomEffects::FadeInOutCentered>());
  Core::Ref<IoFuncSel> sel;
  if (Kind == 1) {
    OutputSel = Core::New<SettingOutputSel>();
    OutputSel->Title->SetString(u"System Output-" + Core::FromInt(Index + 1));
    sel = OutputSel;
  } else {
    InputSel = Core::New<SettingInputSel>();
    InputSel->Title->SetString(u"System Input-" + Core::FromInt(Index + 1));
    sel = InputSel;
  }
  sel->OkButton->OnRelease = Core::Slot(self, &SettingIo::OnOK);
  sel->CancelButton->OnRelease = Core::Slot(self, &SettingIo::OnCancel);
  // Marks the row's current function in the chooser before it is shown.
  sel->OnSetSelected(Selected);
  if (Kind != 1) {
    // A function another input has cannot be chosen; Disable always can.
    for (int32_t no = 0; no < 16; no++) {
      int32_t f = dev->GetSysInputFunc(no);
      // f = 0 (Disable), values outside the chooser's radios, and this row's own current function
      // are left enabled.
      if (f >= 1 && f < int32_t(sel->Radios.size()) && f != Selected) sel->Radios[size_t(f)]->SetEnabled(false);
    }
  }
  root->PresentDialog(sel, Core::New<CustomEffects::FadeInOutCentered>(),
                      Core::New<CustomEffects::FadeInOutCentered>(), true);
  sel->BeginModal();
}

void SettingIo::OnOK(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  IoFuncSel* sel = Chooser();
  // The sender check ignores a call from any button other than this chooser's OK.
  if (!sel || sender != sel->OkButton.get()) return;
  int32_t value = sel->OnGetSelected();
  OnSetSelected(value);
  // Kind 0 and Kind 1 store by Index; any other Kind stores nothing but still closes the chooser.
  if (Kind == 0) {
    dev->SetSysInputFunc(Index, value);
    if (ApplyAtOnce) {
      // The new function takes the input's current level at once. For example, choosing emergency
      // lock while the input status is nonzero turns the lock on.
      bool active = dev->GetInputStatus(Index) != 0;
      if (value == kEmergencyLock) dev->OnSetEmergencyLock(active);
      if (value == kAlarmReset) dev->OnSetAlarmReset(active);
    }
  } else if (Kind == 1) {
    dev->SetSysOutFunc(Index, value);
  }
  Close();
}

void SettingIo::OnCancel(Core::Object* sender) {
  Application::Device()->SoundTap();
  IoFuncSel* sel = Chooser();
  if (!sel || sender != sel->CancelButton.get()) return;
  Close();
}

void SettingIo::Close() {
  // At most one chooser is set at a time, because OnRelease opens only when both are empty.
  Core::Ref<IoFuncSel> sel = InputSel ? Core::Ref<IoFuncSel>(InputSel) : OutputSel;
  if (sel) {
    // Modal mode ends before the chooser is dismissed. The references are reset last, so Chooser()
    // returns null and the next release can open a new chooser.
    sel->EndModal();
    if (Core::Group* owner = sel->Owner()) owner->DismissDialog(sel);
  }
  if (Scrim)
    if (Core::Group* owner = Scrim->Owner()) owner->DismissDialog(Scrim);
  InputSel.reset();
  OutputSel.reset();
  Scrim.reset();
}

}  // namespace Unit
