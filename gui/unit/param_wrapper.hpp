// One row of a parameter group page: holds the editor that the map item's
// kind asks for and hands each of its properties to that editor when the
// editor takes it. Setting ClassType replaces the editor, so the page sets
// ClassType first and everything else after it.
#pragma once

#include "gui/application/device.hpp"
#include "gui/unit/param_editor.hpp"

namespace Unit {

class ParamWrapper : public Core::Group {
 public:
  using Form = Application::ParamForm;

  void Init() override;
  void UpdateLayout(Core::Point size) override;

  // Holds the editor form asks for, and gives the title to it as this
  // program shows titles (defined with the editors this program has,
  // param_wrapper_editors.cpp).
  void OnSetClassType(Form form);
  void OnSetTitle(const Core::String& title);
  void OnSetMbusAddr(int32_t addr);
  void OnSetExtRefreshTrigger(const Core::Slot& slot);
  void OnSetSwLeftName(const Core::String& name);
  void OnSetSwRightName(const Core::String& name);
  void OnSetLvbarNoDec(int32_t decimals);
  void OnSetMax(int32_t max);
  void OnSetMin(int32_t min);
  void OnSetValue(int32_t value);
  // A list box row: the slot its touch signals (its owner's picker), and the
  // text it shows as its value.
  void OnSetOpenSelector(const Core::Slot& slot);
  void OnSetListBoxTextVal(const Core::String& text);

  // The caption as shown: the first "%" escaped, and a line break at the
  // first blank from index 20 on when the text is longer than 20 characters.
  static Core::String Escaped(const Core::String& title);
  static Core::String Broken(const Core::String& escaped);

  // A new switch, value bar or list box editor for form; null for any other.
  static Core::Ref<ParamEditor> BasicEditor(Form form);
  // Replaces the editor by editor (none when null), as large as the row.
  void Hold(Form form, Core::Ref<ParamEditor> editor);

  // The editor held, as class T (null when it is another or none).
  template <class T>
  Core::Ref<T> EditorAs() const {
    return std::dynamic_pointer_cast<T>(Editor);
  }

  Core::Slot ExtRefreshTrigger, OpenSelector;
  Core::String Title, SwLeftName, SwRightName, ListBoxTextVal;
  Form ClassType = Form::ParamFormNone;
  int32_t LvbarNoDec = 0;
  int32_t Value = 0, Min = 0, Max = 0;
  int32_t MbusAddr = -1;
  Core::Ref<ParamEditor> Editor;
};

}  // namespace Unit
