// The vendor page of the system hub (service level): the product serial kept
// in the vendor record, the touch-screen test and, where the program has
// parameter maps, their removal and the "param on operation" setting (else
// those views are null).
#pragma once

#include "gui/page/system/touch_test.hpp"
#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/text_box_round.hpp"

namespace Page {

class SystemVendor : public Core::Group {
 public:
  void Init() override;

  Core::String OnGetPP_Serial() const { return PP_Serial; }
  // Stores the serial in the vendor record and writes the vendor file.
  void OnSetPP_Serial(Core::String text);
  void OnRelease(Core::Object* sender);
  void OpenConfirm(const Core::String& message, const Core::String& tag);
  void CloseConfirm(Core::Object* sender);
  void PresentTouchTest();
  void DismissTouchTest(Core::Object* sender);

  Core::String PP_Serial;
  Core::Ref<Unit::TextBoxRound> SerialBox;
  Core::Ref<WidgetSet::PushButton> StartButton;
  Core::Ref<WidgetSet::PushButton> DeleteXmlButton;
  Core::Ref<WidgetSet::ToggleButton> ParamSwitch;
  Core::Ref<Page::TouchTest> TouchTestPage;
  Core::Ref<Unit::ConfirmPopup> Confirm;
};

}  // namespace Page
