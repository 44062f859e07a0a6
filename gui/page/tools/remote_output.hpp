// The "Output" page of the remote screen: one LED per output of the
// controller, labelled with its number and function; a touch switches the
// output to the opposite of the level last written to it.
#pragma once

#include <array>

#include "kit/core/list.hpp"
#include "kit/core/touch.hpp"
#include "kit/views/views.hpp"

namespace Page {

class RemoteOutput : public Core::Group {
 public:
  void Init() override;

  static constexpr int kOutputs = 16;
  static constexpr int kLit = 2, kDark = 3;  // frames of the LED picture
  static constexpr int32_t kRowHeight = 70;

  // Every LED from the levels last written.
  void Refresh();
  void TouchPress(Core::Object* sender);
  void TouchRelease(Core::Object* sender);
  void TouchProc();
  void OnLoadLeft(Core::Object* sender);
  void OnLoadRight(Core::Object* sender);

  // The output of the LED last released on, -1 for none.
  int32_t LedIndex = -1;
  std::array<Core::Ref<Views::Image>, kOutputs> Leds;
  std::array<Core::Ref<Core::SimpleTouchHandler>, kOutputs> Touches;
  Core::Ref<Core::VerticalList> LeftList, RightList;
  Core::Ref<Views::Image> PressMarker;

 private:
  int32_t IndexOf(Core::Object* sender) const;
  void LoadLabel(Core::VerticalList& list, int32_t output, bool right);
};

}  // namespace Page
