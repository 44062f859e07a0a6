/*
 * Edits one multi-sequence step whose register holds command * 1000 + argument. OnSetValue splits
 * a value into command and argument, replaces a bad one and shows it through ShowCommand. Touching
 * the command box opens a modal picker over a scrim. CloseMultiseqCmd takes the pick, writes it
 * with the command's fallback argument, signals ChangeSlot and dismisses both dialogs. Only one
 * picker can be open at a time.
 */
#include "gui/unit/param_multiseq.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/param_trace.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
// fallback: the argument shown for an out-of-range one (1 for preset and jump,
// 0 for fastening) and written when the command is picked.
constexpr ParamMultiseq::Command kCommandTable[ParamMultiseq::kCommands] = {
    {u"No Operation", false, 0, 0, 0},
    {u"Fastening", true, 0, 15, 1},
    {u"End", false, 0, 0, 0},
    {u"Delay (10ms)", true, 0, 999, 500},
    {u"Select preset", true, 1, 15, 1},
    {u"Loosening (0.1turn)", true, 0, 999, 500},
    {u"Jump", true, 1, 10, 5},
    {u"Count value = A", true, 0, 999, 500},
    {u"Sub if (A)", false, 0, 0, 0},
};
}  // namespace

const ParamMultiseq::Command& ParamMultiseq::CommandOf(int32_t c) {
  // Any command outside 0 to 8 is shown as "No Operation".
  return kCommandTable[c >= 0 && c < kCommands ? c : 0];
}

void ParamMultiseq::Init() {
  auto self = SelfAs<ParamMultiseq>();
  SetBounds({0, 0, 1030, 60});
  StepText = Views::PutText(*this, {0, 0, 100, 60}, "StepText", "Step.No", Resources::FontN25(), Palette::Ink);
  CommandBox = Core::Put<Unit::ListBox>(*this, {110, 0, 510, 60}, "CommandBox");
  CommandBox->OnTouch = Core::Slot(self, &ParamMultiseq::OpenMultiseqCmd);
  Bar = Core::Put<Unit::LvBar>(*this, {520, 0, 1020, 60}, "Bar");
  Bar->CmdPrefixMode = true;
}

void ParamMultiseq::OnSetMbusAddr(int32_t addr) {
  MbusAddr = addr;
  Bar->MbusAddr = addr;
}

void ParamMultiseq::ShowCommand(int32_t c, int32_t a) {
  const Command& cmd = CommandOf(c);
  CommandBox->Text->SetString(cmd.label);
  Bar->CmdPrefix = uint16_t(c);
  Bar->Min = cmd.has ? cmd.min : 0;
  Bar->Max = cmd.has ? cmd.max : 0;
  Bar->Value = cmd.has ? a : 0;
  Bar->SetVisible(cmd.has);
  Bar->SetEnabled(cmd.has);
  Bar->UpdateViewState(0);
}

void ParamMultiseq::OnSetValue(int32_t value) {
  Value = uint16_t(value);
  // Example: 4012 gives command 4 (Select preset) with argument 12; a uint16_t value can reach
  // command 65.
  int32_t c = Value / 1000, a = Value % 1000;
  if (c >= kCommands) {
    ShowCommand(0, 0);
    ParamTrace::Line("Unit::ParamMultiseq.OnSetValue(line.118) : invalid cmd " + std::to_string(c));
    return;
  }
  const Command& cmd = CommandOf(c);
  // Only Fastening, Select preset and Jump can fail this test, because the other arguments run
  // over the whole 0 to 999 that value % 1000 can give.
  if (cmd.has && (a < cmd.min || a > cmd.max)) {
    static const char* kWhat[kCommands] = {nullptr, "(line.28) : invalid fastening value ", nullptr, nullptr,
                                          "(line.62) : invalid preset no ", nullptr, "(line.87) : invalid jump "};
    // The c < 7 test keeps the index inside the three messages kWhat lists.
    if (c < 7 && kWhat[c]) ParamTrace::Line(std::string("Unit::ParamMultiseq.OnSetValue") + kWhat[c] + std::to_string(a));
    // Example: 4020 is out of range for presets, so it is traced and shown as preset 1; Fastening
    // falls back to 0.
    a = c == 1 ? 0 : 1;
  }
  ShowCommand(c, a);
}

void ParamMultiseq::OpenMultiseqCmd(Core::Object*) {
  // A picker already open blocks a second one.
  if (Picker) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  auto self = SelfAs<ParamMultiseq>();
  PickerScrim = Core::New<Unit::Scrim>();
  Picker = Core::New<Unit::MultiseqCmd>();
  Picker->CloseSlot = Core::Slot(self, &ParamMultiseq::CloseMultiseqCmd);
  Picker->CancelButton->OnActivate = Core::Slot(self, &ParamMultiseq::CloseMultiseqCmd);
  // The picker opens on the step's current command.
  Picker->OnSetSelected(Value / 1000);
  // The scrim is presented before the picker, which is presented with the last argument true.
  root->PresentDialog(PickerScrim);
  root->PresentDialog(Picker, nullptr, nullptr, true);
  Picker->BeginModal();
}

void ParamMultiseq::CloseMultiseqCmd(Core::Object* sender) {
  // Both the close slot and the cancel button lead here; this check makes the second call do
  // nothing.
  if (!Picker) return;
  auto dev = Application::Device();
  dev->SoundTap();
  // Local copies keep the dialogs alive after the members are reset, and the reset lets the box
  // open a new picker.
  auto picker = Picker;
  auto scrim = PickerScrim;
  Picker.reset();
  PickerScrim.reset();
  if (sender != picker->CancelButton.get()) {
    int32_t c = picker->Selected & 0xFFFF;
    if (c >= 0 && c < kCommands) {
      const Command& cmd = CommandOf(c);
      int32_t d = cmd.has ? cmd.fallback : 0;
      ShowCommand(c, d);
      // Example: picking Delay stores 3500, and picking End stores 2000.
      Value = uint16_t(c * 1000 + d);
      // With no address (0 or less) the pick is only shown, and WriteResult keeps its old value.
      if (MbusAddr > 0) WriteResult = dev->MbusWrite(MbusAddr, Value);
      Core::signal(ChangeSlot, this);
    }
  }
  // The dialogs are dismissed through the picker's owner; with no owner they stay presented.
  picker->EndModal();
  if (auto host = picker->Owner()) {
    host->DismissDialog(picker);
    if (scrim) host->DismissDialog(scrim);
  }
}

}  // namespace Unit
