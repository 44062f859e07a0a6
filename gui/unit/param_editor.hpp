// The basic editors a parameter row holds: a caption on the left half and,
// on the right half, the shared component that reads and writes the tool:
// ParamSwitch (Off/On), ParamLvbar (a bounded number), ParamListbox (an
// option or a check list of the map) and ParamHeader (a heading, no value).
#pragma once

#include "gui/unit/list_box.hpp"
#include "gui/unit/lv_bar.hpp"
#include "gui/unit/rect_switch.hpp"

namespace Unit {

class ParamEditor : public Core::Group {
 public:
  void Init() override;
  // The caption's text (the row breaks and escapes it first).
  virtual void SetCaption(const Core::String& text);
  // A register value the row hands on; editors that show values from the
  // row's property (rather than reading the tool) take it.
  virtual void OnSetValue(int32_t value) {}

  static constexpr int32_t kWidth = 500, kHeight = 60;
  Core::Ref<Views::Text> Caption;

 protected:
  // Lets a vertical wipe that starts on the component scroll the list instead.
  static void PassWipes(Core::SimpleTouchHandler& touch);
};

class ParamSwitch : public ParamEditor {
 public:
  void Init() override;
  Core::Ref<Unit::RectSwitch> Switch;
};

class ParamLvbar : public ParamEditor {
 public:
  void Init() override;
  Core::Ref<Unit::LvBar> Bar;
};

class ParamListbox : public ParamEditor {
 public:
  void Init() override;
  Core::Ref<Unit::ListBox> Box;
};

class ParamHeader : public ParamEditor {
 public:
  void Init() override;
};

}  // namespace Unit
