/*
 * Builds the message panel's card, three ellipsised text lines each with a rule, and the picture.
 * ShowLines hands the texts to Unit::ShowMessageLines, which places them within the top 300 pixels
 * and picks from the four fonts given. The returned bottoms then place each rule and the picture's
 * top edge.
 */
#include "gui/page/operation/operation_msg.hpp"

#include "gui/unit/bitmap.hpp"
#include "gui/unit/message_lines.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {
// The lines take at most this much of the panel; the picture keeps the rest.
constexpr int32_t kLinesBottom = 300, kRowHeight = 50;
}  // namespace

void OperationMsg::Init() {
  SetBounds({0, 0, 870, 560});
  Views::PutFrame(*this, {0, 0, 870, 560}, "Face", "BitmapRoundRect", Palette::White);
  Views::PutFrame(*this, {0, 0, 870, 560}, "Border", "BitmapRoundBorderThin", Palette::BorderGrey);
  for (size_t k = 0; k < Lines.size(); k++) {
    Lines[k] = Views::PutText(*this, {}, "Line" + std::to_string(k + 1), "", Resources::FontN25(), Palette::Ink,
                              Views::AlignHorzLeft | Views::AlignVertCenter);
    Lines[k]->SetEllipsis(true);
    Rules[k] = Core::New<Views::Line>();
    Rules[k]->SetColor(Palette::FaceGrey);
    Add(Rules[k]);
  }
  Picture = Views::PutImage(*this, {}, "Picture", Bitmap::BitmapOperImageView(), 0, Palette::White,
                            Views::ImageHorzCenter | Views::ImageVertCenter | Views::ImageScaleToFit);
  // The panel starts with three empty lines so that the rules and the picture have positions from
  // the start.
  ShowLines({});
}

void OperationMsg::ShowLines(const std::array<Core::String, 3>& texts) {
  auto bottoms =
      Unit::ShowMessageLines(Lines, texts, {20, 0, 850, kLinesBottom}, kRowHeight,
                             {Resources::FontN25(), Resources::FontS25(), Resources::FontS22(), Resources::FontS19()});
  // bottoms[k] is where line k ends. The picture starts 10 pixels below the third line and ends at
  // 550, which is 10 pixels above the panel's bottom edge at 560.
  for (size_t k = 0; k < Rules.size(); k++) Rules[k]->SetPoints({10, bottoms[k]}, {860, bottoms[k]});
  Picture->SetBounds({10, bottoms[2] + 10, 860, 550});
}

}  // namespace Page
