#include "gui/page/operation/operation_msg.hpp"

#include "gui/unit/bitmap.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void OperationMsg::Init() {
  SetBounds({0, 0, 870, 560});
  Views::PutFrame(*this, {0, 0, 870, 560}, "Face", "BitmapRoundRect", Palette::White);
  Views::PutFrame(*this, {0, 0, 870, 560}, "Border", "BitmapRoundBorderThin", Palette::BorderGrey);
  for (size_t k = 0; k < Lines.size(); k++) {
    int32_t y = int32_t(k) * 50;
    Lines[k] = Views::PutText(*this, {20, y, 850, y + 50}, "Line" + std::to_string(k + 1), "", Resources::FontN25(),
                              Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
    Lines[k]->SetEllipsis(true);
    auto l = Core::New<Views::Line>();
    l->SetPoints({10, y + 50}, {860, y + 50});
    l->SetColor(Palette::FaceGrey);
    Add(l);
  }
  Picture = Views::PutImage(*this, {10, 160, 860, 550}, "Picture", Bitmap::BitmapOperImageView(), 0, Palette::White,
                            Views::ImageHorzCenter | Views::ImageVertCenter | Views::ImageScaleToFit);
}

}  // namespace Page
