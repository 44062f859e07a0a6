// A row of the I/O settings screen: the function of one input or output;
// touched, it opens the function chooser and stores the choice in the settings.
#pragma once

#include "gui/unit/scrim.hpp"
#include "gui/unit/setting_input_sel.hpp"
#include "gui/unit/setting_output_sel.hpp"

namespace Unit {

class SettingIo : public Core::Group {
 public:
  void Init() override;

  void OnSetSelected(int32_t value);
  void OnPress(Core::Object* sender);
  void OnRelease(Core::Object* sender);
  void OnOK(Core::Object* sender);
  void OnCancel(Core::Object* sender);

  int32_t Kind = 0;   // 0 input, 1 output
  int32_t Index = 0;  // signal number - 1
  int32_t Selected = 0;
  // OK on emergency lock or alarm reset takes on the input's level at once.
  bool ApplyAtOnce = true;

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Core::SimpleTouchHandler> Touch;
  Core::Ref<Views::Line> Line;
  Core::Ref<Views::Text> Text;
  Core::Ref<Unit::Scrim> Scrim;
  Core::Ref<SettingInputSel> InputSel;
  Core::Ref<SettingOutputSel> OutputSel;

 private:
  IoFuncSel* Chooser() const;
  void Close();
};

}  // namespace Unit
