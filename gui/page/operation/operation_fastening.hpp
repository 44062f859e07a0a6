// The fastening step panel of the job-mode operation screen: tool and preset,
// barcode, screw counter and total, torque line and error line, all written by
// the screen; the panel only titles its counter and hides its OK/NG sign after 2 s.
#pragma once

#include "kit/views/attr_text.hpp"
#include "kit/views/views.hpp"

namespace Page {

class OperationFastening : public Core::Group {
 public:
  void Init() override;

  // -1 or 0 none, 1 OK, 2 NG.
  void OnSetSign(int32_t value);
  int32_t OnGetSign() const { return Sign; }
  void SignTimerProc(Core::Object* sender);
  // The torque line "current / target   unit", current in colour clr (0 OK,
  // 1 NG, 2 plain); the values in the largest face in which the whole line
  // fits, so no torque the tool can send is ever cut.
  void ShowTorque(int32_t clr, const Core::String& current, const Core::String& target, const Core::String& unit);
  // "-": no torque to show.
  void ShowNoTorque();

  static constexpr int32_t kSignMs = 2000;
  int32_t Sign = -1;

  Core::Ref<Views::Text> ToolText;
  Core::Ref<Views::Text> BarcodeText;
  Core::Ref<Views::Text> CounterTitle;
  Core::Ref<Views::Text> CounterText;
  Core::Ref<Views::Text> TotalTitle;
  Core::Ref<Views::Text> TotalText;
  Core::Ref<Views::Text> TorqueTitle;
  Core::Ref<Views::AttrText> TorqueText;
  Core::Ref<Views::Text> ErrorText;
  Core::Ref<Views::Rectangle> SignFrame;
  Core::Ref<Views::Text> SignText;
  Core::Ref<Core::Timer> SignTimer;
};

}  // namespace Page
