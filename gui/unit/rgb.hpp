// The modal colour picker: the given colour ("Current") beside the one being
// mixed ("New") from red, green and blue, each set by a slider or typed into a
// numeric box. The opener writes the release slots of OkButton and
// CancelButton and reads NewColor() and Source on "OK".
#pragma once

#include <array>

#include "gui/unit/popup.hpp"
#include "gui/unit/text_box_round.hpp"

namespace Unit {

class RGB : public Popup {
 public:
  void Init() override;

  void OnSetCurrentColor(Graphics::Color color);
  Graphics::Color OnGetCurrentColor() const { return CurrentColor; }
  void OnSetRed(int32_t value) { SetComponent(0, value); }
  void OnSetGreen(int32_t value) { SetComponent(1, value); }
  void OnSetBlue(int32_t value) { SetComponent(2, value); }
  int32_t OnGetRed() const { return Red; }
  int32_t OnGetGreen() const { return Green; }
  int32_t OnGetBlue() const { return Blue; }
  void OnSetRedStr(Core::String text) { SetComponentStr(0, text); }
  void OnSetGreenStr(Core::String text) { SetComponentStr(1, text); }
  void OnSetBlueStr(Core::String text) { SetComponentStr(2, text); }
  Core::String OnGetRedStr() const { return RedStr; }
  Core::String OnGetGreenStr() const { return GreenStr; }
  Core::String OnGetBlueStr() const { return BlueStr; }
  void OnSetSource(const Core::String& text);
  // The colour of the "New" swatch.
  Graphics::Color NewColor() const { return NewSwatch->GetColor(); }

  Graphics::Color CurrentColor = Graphics::Black;
  int32_t Red = 0, Green = 0, Blue = 0;
  Core::String RedStr = u"0", GreenStr = u"0", BlueStr = u"0";
  Core::String Source;

  Core::Ref<Views::Rectangle> NewSwatch;
  Core::Ref<Views::Rectangle> CurrentSwatch;
  std::array<Core::Ref<WidgetSet::VerticalSlider>, 3> Sliders;
  std::array<Core::Ref<Unit::TextBoxRound>, 3> Boxes;
  Core::Ref<WidgetSet::PushButton> OkButton;
  Core::Ref<WidgetSet::PushButton> CancelButton;

 private:
  int32_t& Component(int c) { return c == 0 ? Red : c == 1 ? Green : Blue; }
  Core::String& ComponentStr(int c) { return c == 0 ? RedStr : c == 1 ? GreenStr : BlueStr; }
  // Stores component c, shows it in its box and in the "New" swatch; tells nobody.
  void SetComponent(int c, int32_t value);
  // Stores the typed text and sets the component from it; the slider follows.
  void SetComponentStr(int c, const Core::String& text);
};

}  // namespace Unit
