/*
 * Centres a picture with a notice line below it on a full-size background, at any size.
 */
#include "edition1/gui/page/tools/do_not_support.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace ed1 {

void DoNotSupport::Init() {
  Background = Views::PutRect(*this, {0, 0, 1280, 700}, "Background", Palette::Panel);
  Picture = Views::PutImage(*this, {0, 0, 256, 256}, "Picture", "BitmapSelectTool256", 0, Palette::InkSoft);
  Notice = Views::PutText(*this, {0, 0, 1280, 60}, "Notice", "Please use LNR's local LCD.", Resources::FontN30(),
                          Palette::Ink);
  SetBounds({0, 0, 1280, 700});
  UpdateLayout({1280, 700});
}

void DoNotSupport::UpdateLayout(Core::Point size) {
  // Skips layout until Init has made the notice, the last of the three parts.
  if (!Notice) return;
  Background->SetBounds({0, 0, size.x, size.y});
  // 336 px is the picture, a 20 px gap and the 60 px notice; at 1280 x 700, top is 182 and the
  // notice spans y 458 to 518.
  int32_t top = (size.y - 256 - 80) / 2;
  Picture->SetBounds({(size.x - 256) / 2, top, (size.x + 256) / 2, top + 256});
  Notice->SetBounds({0, top + 276, size.x, top + 336});
}

}  // namespace ed1
