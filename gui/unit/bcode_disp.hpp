// The banner the operation screens show for a scanned code: a dark red
// rounded frame, a barcode icon and the code in large type. Its owner
// presents it, sets the code, fades it out and dismisses it.
#pragma once

#include "kit/effects/effects.hpp"
#include "kit/views/views.hpp"

namespace Unit {

class BcodeDisp : public Core::Group {
 public:
  void Init() override;
  void OnSetText(const Core::String& text);
  // Shows code on owner: presented there when not shown yet, else only the
  // text replaced; the fade from full to none over a second (re)starts, and
  // at its end the banner is dismissed.
  void Show(Core::Group& owner, const Core::String& code);
  void Dismiss();
  bool Shown() const { return host_.lock() != nullptr; }

  Core::Ref<Views::Frame> Frame;
  Core::Ref<Views::Image> Icon;
  Core::Ref<Views::Text> Text;
  Core::Ref<Effects::Int32Effect> Fade;

 private:
  void OnFadeEnd(Core::Object* sender);
  Core::WeakRef<Core::Group> host_;
};

}  // namespace Unit
