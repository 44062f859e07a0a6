// The editor row of one multi-sequence step (register = command * 1000 +
// argument): the step number, the command's box, which opens the command
// picker, and the argument's bar, which writes command * 1000 + argument
// itself. Picking a command writes it with its default argument at once.
#pragma once

#include "gui/unit/list_box.hpp"
#include "gui/unit/lv_bar.hpp"
#include "gui/unit/multiseq_cmd.hpp"
#include "gui/unit/scrim.hpp"

namespace Unit {

class ParamMultiseq : public Core::Group {
 public:
  void Init() override;

  void OnSetMbusAddr(int32_t addr);
  void OnSetValue(int32_t value);
  void OpenMultiseqCmd(Core::Object* sender);
  void CloseMultiseqCmd(Core::Object* sender);

  // One command: the row's label, the argument's range and the argument
  // written when it is picked (has false: no argument).
  struct Command {
    const char16_t* label;
    bool has;
    int32_t min, max, fallback;
  };
  static const Command& CommandOf(int32_t c);
  static constexpr int32_t kCommands = 9;

  Core::Ref<Unit::MultiseqCmd> Picker;
  Core::Ref<Unit::Scrim> PickerScrim;
  Core::Slot ChangeSlot;
  Core::Ref<Views::Text> StepText;
  Core::Ref<Unit::ListBox> CommandBox;
  Core::Ref<Unit::LvBar> Bar;
  int32_t MbusAddr = -1;
  uint16_t Value = 0;
  // The result of the last command write (0: the tool took it).
  int32_t WriteResult = 0;

 private:
  // Shows command c with argument a (the bar hidden without one).
  void ShowCommand(int32_t c, int32_t a);
};

}  // namespace Unit
