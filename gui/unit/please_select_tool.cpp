#include "gui/unit/please_select_tool.hpp"

#include <algorithm>

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
constexpr Graphics::Color kGrey = Graphics::RGBA(187, 187, 187);
// The side of the picture: the size of its bitmap.
constexpr int32_t kSide = 256;
}

void PleaseSelectTool::Init() {
  Background = Views::PutRect(*this, {}, "Background", Palette::Panel);
  // Drawn at its own size (kSide); only a smaller panel scales it down.
  Picture = Views::PutImage(*this, {}, "Picture", "BitmapSelectTool256", 0, kGrey,
                            Views::ImageHorzCenter | Views::ImageVertCenter | Views::ImageScaleToFit);
  Message = Views::PutText(*this, {}, "Message", "Please select a tool.", Resources::FontN30(), kGrey);
  SetBounds({0, 0, 1280, 760});
}

void PleaseSelectTool::UpdateLayout(Core::Point size) {
  Background->SetBounds({0, 0, size.x, size.y});
  // The picture above the centre, the message below it.
  int32_t side = std::min(kSide, std::max(0, std::min(size.x, size.y / 2)));
  int32_t cx = size.x / 2, cy = size.y / 2;
  Picture->SetBounds({cx - side / 2, cy - side, cx + side / 2, cy});
  Message->SetBounds({0, cy + 10, size.x, cy + 60});
}

}  // namespace Unit
