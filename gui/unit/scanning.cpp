/*
 * Builds the channel-search busy pop-up and animates it. Init draws the frame and the image, then
 * starts a 300 ms timer whose TimerProc moves the image on one frame at each tick.
 */
#include "gui/unit/scanning.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void Scanning::Init() {
  Frame(600, 320, "Scanning", {20, 70, 580, 190}, "Searching for the best channel.\n\nPlease wait.");
  Picture = Views::PutImage(*this, {260, 200, 340, 280}, "Picture", "BitmapScan", 3, Palette::SelectedBlue,
                            Views::ImageHorzCenter | Views::ImageVertCenter | Views::ImageScaleToFit);
  Timer = Core::New<Core::Timer>();
  Timer->SetPeriod(300);
  Timer->OnTrigger = Core::Slot(SelfAs<Scanning>(), &Scanning::TimerProc);
  Timer->SetEnabled(true);
}

void Scanning::TimerProc(Core::Object*) {
  int f = Picture->GetFrameNumber();
  // Frames cycle 0, 1, 2, 3, 0: at frame 3, (3 + 1) % 4 gives 0. A frame number outside 0..3 is
  // left as it is, so the animation stops there.
  if (f >= 0 && f <= 3) Picture->SetFrameNumber((f + 1) % 4);
}

}  // namespace Unit
