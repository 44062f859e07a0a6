// The delay step panel: a time delay with its running clock, a message delay
// with its "OK" button, or a barcode delay with the expected code. The step
// sequencer fills it and decides what shows.
#pragma once

#include <array>

#include "gui/unit/button_rect.hpp"
#include "kit/views/views.hpp"

namespace Page {

class OperationDelay : public Core::Group {
 public:
  void Init() override;
  // Shows a message delay's three lines whole, wrapped and in a narrower face
  // where they need it.
  void ShowLines(const std::array<Core::String, 3>& texts);

  Core::Ref<Views::Image> HeaderIcon;
  Core::Ref<Views::Text> HeaderCaption;
  Core::Ref<Views::Text> HeaderValue;
  Core::Ref<Views::Image> KindImage;
  std::array<Core::Ref<Views::Text>, 3> Lines;
  Core::Ref<Unit::ButtonRect> OkButton;
  Core::Ref<Views::AttrText> BarcodeText;
  Core::Ref<Views::Text> RunningTime;
  Core::Ref<Views::Text> Separator;
  Core::Ref<Views::Text> TotalTime;
};

}  // namespace Page
