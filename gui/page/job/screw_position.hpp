// The screw positions of one fastening step over its picture, full screen:
// one numbered circle per screw, placed by touching or dragging or moved by a
// pixel, with the tuner panel on one half. "OK" saves the picture and all
// positions into the step; "Cancel" leaves without saving them.
#pragma once

#include "gui/unit/pos_tunner.hpp"

namespace Page {

class ScrewPosition : public Unit::PosTunnerHost {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;

  // Builds the circles of n screws from the step (StepIdx) and selects screw 1.
  void OnSetNoScrews(int32_t n);
  // A release on the picture, and the tuner's side and fold buttons.
  void TouchHandler(Core::Object* sender);
  void OnDrag(Core::Object* sender);
  // The tuner's arrow buttons: the selected circle by one pixel.
  void CircleMoveFinely(Core::Object* sender);
  // The tuner's "OK" (saves first) and "Cancel": both signal OnClose.
  void ButtonOnRelease(Core::Object* sender);

  // Signalled (sender: this screen) to be closed; set by the opener.
  Core::Slot OnClose;
  int32_t NoScrews = 0;

  Core::Ref<Views::Rectangle> Black;
  Core::Ref<Core::SimpleTouchHandler> Touch;
  Core::Ref<Views::Image> Picture;
  Core::Ref<Unit::PosTunner> Tuner;

 private:
  // Moves the selected circle and its number so that the centre is p.
  void PlaceSelected(Core::Point p);
  // The selected slot with a circle and a number, or -1.
  int SelectedSlot() const;
  // The panel on the left or right half, folded or open.
  void PlacePanel(bool left, bool folded);
  bool left_ = false, folded_ = false;
};

}  // namespace Page
