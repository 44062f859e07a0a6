// The message step editor: three lines and a picture. Every change goes into
// the loaded job at once.
#pragma once

#include <array>

#include "gui/unit/browser.hpp"
#include "gui/unit/text_box_round.hpp"

namespace Page {

class StepMessage : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;

  void OnSetSdx(int32_t sdx);
  void OnSetTextLine1(const Core::String& text);
  void OnSetTextLine2(const Core::String& text);
  void OnSetTextLine3(const Core::String& text);
  Core::String OnGetTextLine1() const { return TextLine1; }
  Core::String OnGetTextLine2() const { return TextLine2; }
  Core::String OnGetTextLine3() const { return TextLine3; }
  // Clear icons and the picture.
  void TouchHandler(Core::Object* sender);
  void OpenBrowser();
  void CloseBrowser(Core::Object* sender);

  Core::String TextLine1, TextLine2, TextLine3;
  int32_t Sdx = -1;

  std::array<Core::Ref<Unit::TextBoxRound>, 3> Lines;
  std::array<Core::Ref<Views::Image>, 3> ClearIcons;
  std::array<Core::Ref<Core::SimpleTouchHandler>, 3> ClearTouches;
  Core::Ref<Views::Image> Picture;
  Core::Ref<Views::Text> Hint;
  Core::Ref<Core::SimpleTouchHandler> PictureTouch;
  Core::Ref<Unit::Browser> Browser;
};

}  // namespace Page
