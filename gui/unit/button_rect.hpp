// The rounded button with an optional icon: darkens while pressed, plays the
// tap sound and signals OnRelease on every release.
#pragma once

#include "kit/core/touch.hpp"
#include "kit/views/views.hpp"

namespace Unit {

class ButtonRect : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;

  void OnSetLabel(const Core::String& label);
  void OnSetLabelOffset(Core::Point offset);
  void OnSetBitmap(const Core::Ref<Resources::Bitmap>& bitmap);
  void OnSetFrameNo(int32_t frame);
  void OnSetIconColor(Graphics::Color color);
  void OnSetBgColor(Graphics::Color color);
  void OnSetLabelFont(const Core::Ref<Resources::Font>& font);
  // Shows or hides face and border together.
  void OnSetButtonBorder(bool on);

  void TouchOnPress(Core::Object* sender);
  void TouchOnRelease(Core::Object* sender);

  Core::Ref<Resources::Bitmap> Bitmap;
  Core::Ref<Resources::Font> LabelFont;
  Core::Slot OnRelease;
  Core::String Label = u"Label";
  Core::Point LabelOffset;
  int32_t FrameNo = 0;
  Graphics::Color IconColor = Graphics::White;
  Graphics::Color BgColor;
  bool TapSound = true;
  bool ButtonBorder = true;
  bool IconAbove = false;

  Core::Ref<Core::SimpleTouchHandler> Touch;
  Core::Ref<Views::Frame> Face;
  Core::Ref<Views::Frame> Border;
  Core::Ref<Views::Text> Caption;
  Core::Ref<Views::Image> Icon;
};

}  // namespace Unit
