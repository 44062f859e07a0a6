// What the two barcode rule editors share: the code box, the area ("All" or
// "Range") and the From and To bars, with the rules that keep the range
// inside the code (From <= To; "Range" proposes the whole code; a confirmed
// code edit returns to "All"), and "OK" and "Cancel" whose slots the opener
// sets. The opener reads CodeBox->String, Area, Sdx and Edx.
#pragma once

#include "gui/unit/error_popup.hpp"
#include "gui/unit/lv_bar.hpp"
#include "gui/unit/text_box_round.hpp"
#include "kit/widgets/widgets.hpp"

namespace Page {

class BarcodeEditor : public Core::Group {
 public:
  int32_t OnGetArea() { return Area; }
  void OnSetArea(int32_t a);
  int32_t OnGetSdx() { return Sdx; }
  void OnSetSdx(int32_t v);
  int32_t OnGetEdx() { return Edx; }
  void OnSetEdx(int32_t v);
  Core::String OnGetCodeOutlet() { return CodeOutlet; }
  void OnSetCodeOutlet(Core::String s);
  // A radio button released.
  void OnRelease(Core::Object* sender);

  // A code arriving from a scanner or a tool: into the code box, area "All".
  void TakeCode(const Core::String& code);
  // An existing rule: code, area, then To and From by the rules above.
  void ShowRule(const Core::String& code, int32_t area, int32_t from, int32_t to);
  // What a rule holds: a code of 32 characters, a job name of 127.
  static constexpr size_t kCodeMax = 32, kJobNameMax = 127;
  // A text a rule cannot store as it is ("~" or a line break, or more than max
  // characters): shows why and returns false; true for a storable text.
  bool CheckStorable(const Core::String& text, const char16_t* what, size_t max);
  void CloseError(Core::Object* sender);

  int32_t Area = 0;
  int32_t Sdx = 0;
  int32_t Edx = 0;
  Core::String CodeOutlet;
  int32_t Index = -1;  // the entry being edited, -1 for a new one

  Core::Ref<Views::Frame> Background;
  Core::Ref<Views::Text> Title;
  Core::Ref<Views::Text> FromLabel;
  Core::Ref<Views::Text> ToLabel;
  Core::Ref<Unit::LvBar> FromBar;
  Core::Ref<Unit::LvBar> ToBar;
  Core::Ref<WidgetSet::RadioButton> AllButton;
  Core::Ref<WidgetSet::RadioButton> RangeButton;
  Core::Ref<Unit::TextBoxRound> CodeBox;
  Core::Ref<WidgetSet::PushButton> OkButton;
  Core::Ref<WidgetSet::PushButton> CancelButton;
  Core::Ref<Unit::ErrorPopup> Error;

 protected:
  // The pop-up of this size with its second box (job or preset) from y 380 to
  // boxBottom, then the common views; OK and Cancel at the given places.
  void Build(int32_t w, int32_t h, int32_t boxBottom, Core::Rect ok, Core::Rect cancel);
  // Bars and labels shown in full (range) or dimmed (all), with their limits.
  void ShowBars(bool active, int32_t min, int32_t max);
};

}  // namespace Page
