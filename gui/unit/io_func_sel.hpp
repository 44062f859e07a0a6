// The common frame of the two function selectors of a digital input or
// output: a title, captions with their icons, one radio button per function
// bound to Selected, "Cancel" and "OK" at the bottom right whose release slots
// the creator writes. The creator reads Selected on OK and dismisses the
// pop-up; the pop-up stores nothing.
#pragma once

#include <string>
#include <vector>

#include "kit/widgets/widgets.hpp"

namespace Unit {

class IoFuncSel : public Core::Group {
 public:
  virtual void OnSetSelected(int32_t value);
  int32_t OnGetSelected() const { return Selected; }
  void OnRelease(Core::Object* sender);

  int32_t Selected = 0;
  Core::Ref<Views::Frame> Background;
  Core::Ref<Views::Text> Title;
  std::vector<Core::Ref<WidgetSet::RadioButton>> Radios;  // by value
  Core::Ref<WidgetSet::PushButton> CancelButton;
  Core::Ref<WidgetSet::PushButton> OkButton;

 protected:
  struct Choice {
    std::string label;
    Core::Rect at;
  };
  struct Caption {
    const char* text;
    Core::Point at;  // top-left of the icon; the text follows it
    int icon;        // frame of BitmapCommonIcons30
  };
  // Choices in the order of their values.
  void Build(Core::Point size, std::initializer_list<Caption> captions, const std::vector<Choice>& choices);
};

}  // namespace Unit
