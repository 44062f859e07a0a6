// Text with markup for paragraphs, fonts and colours.
#pragma once

#include "kit/views/text.hpp"

namespace Views {

// Text with markup: {parc} centred paragraph, {parl} left paragraph, {fnt0}..
// fonts and {clr0}.. colours of the view's own attribute set. Wraps by default.
class AttrText : public Text {
 public:
  AttrText();
  void SetAttrFont(int index, const Ref<Resources::Font>& f);
  void SetAttrColor(int index, Color c);
  Color GetAttrColor(int index) const;

 protected:
  std::vector<StyledChar> Read() const override { return ReadAttrText(string_); }
  LayoutParams Params() const override;
  Color RunColor(uint8_t index) const override { return GetAttrColor(index); }
  std::vector<Ref<Resources::Font>> fonts_;
  std::vector<Color> colors_;
};

}  // namespace Views
