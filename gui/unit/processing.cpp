/*
 * Builds the busy pop-up's frame and a tinted progress wheel, then runs a float effect whose value
 * OnAnimate applies as the wheel's rotation angle on each step.
 */
#include "gui/unit/processing.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void Processing::Init() {
  Frame(600, 320, "Processing", {20, 70, 580, 180}, "Please wait.");
  Progress = Core::Put<Views::WarpImage>(*this, {270, 200, 330, 260}, "Progress");
  Progress->SetBitmap(Resources::GetBitmap("BitmapProgress"));
  Progress->SetColor(Palette::SelectedBlue);
  // The pivot (300, 230) is the centre of the wheel's 270..330 by 200..260 bounds, and angle 0
  // shows it upright before the first animation step.
  Progress->RotateAndScale(300, 230, 0, 1, 1);
  Animation = Core::New<Effects::FloatEffect>();
  Animation->Value1 = 0;
  Animation->Value2 = 360;
  // The value sweeps 0 to 360 in 1000 ms, one full turn per cycle.
  Animation->CycleDuration = 1000;
  Animation->NoOfCycles = 0;
  Animation->OnAnimate = Core::Slot(SelfAs<Processing>(), &Processing::OnAnimate);
  Animation->SetEnabled(true);
}

void Processing::OnAnimate(Core::Object*) { Progress->RotateAndScale(300, 230, Animation->Value, 1, 1); }

}  // namespace Unit
