/*
 * Lays out the delay step panel on an 870 by 560 face: a header with icon, caption and value, the
 * kind image, three message lines, the OK button, a barcode text and a running/total time pair.
 * Init only places these widgets and sets their fonts and colours, and hides none of them; their
 * texts are written later by whatever fills the panel.
 */
#include "gui/page/operation/operation_delay.hpp"

#include "gui/unit/message_lines.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

using Graphics::RGBA;

void OperationDelay::Init() {
  SetBounds({0, 0, 870, 560});
  const uint32_t left = Views::AlignHorzLeft | Views::AlignVertCenter;
  const Graphics::Color ink = Palette::Ink, red = Palette::MarkRed;
  Views::PutFrame(*this, {0, 0, 870, 560}, "Face", "BitmapRoundRect", Palette::White);
  Views::PutFrame(*this, {0, 0, 870, 560}, "Border", "BitmapRoundBorderThin", Palette::BorderGrey);
  HeaderIcon = Views::PutImage(*this, {15, 10, 65, 60}, "HeaderIcon", "BitmapCommonIcons50", 31, Palette::Ink);
  HeaderCaption = Views::PutText(*this, {80, 0, 330, 70}, "HeaderCaption", "Type of delay", Resources::FontE30(),
                                 Palette::Ink, left);
  HeaderValue = Views::PutText(*this, {340, 0, 860, 70}, "HeaderValue", "", Resources::FontE30(),
                               Palette::SelectedBlue, left);
  auto line = Core::New<Views::Line>();
  line->SetPoints({10, 70}, {860, 70});
  line->SetColor(Palette::FaceGrey);
  Add(line);

  KindImage = Views::PutImage(*this, {385, 100, 485, 200}, "KindImage", "BitmapDelayType", 0, Palette::BorderGrey);
  for (size_t k = 0; k < Lines.size(); k++) {
    Lines[k] = Views::PutText(*this, {}, "Line" + std::to_string(k + 1), "", Resources::FontS30(), ink);
    Lines[k]->SetEllipsis(true);
  }
  // The lines were put with empty bounds, so calling ShowLines with three empty strings is what
  // first gives them their place in the message area.
  ShowLines({});
  OkButton = Core::Put<Unit::ButtonRect>(*this, {285, 320, 585, 500}, "OkButton");
  OkButton->OnSetLabel(u"OK");
  OkButton->OnSetLabelFont(Resources::FontE100());
  // These are attribute slots that the barcode markup picks by index: font 0, colour 0 ink and
  // colour 1 red.
  BarcodeText = Core::Put<Views::AttrText>(*this, {20, 280, 850, 540}, "Barcode");
  BarcodeText->SetAttrFont(0, Resources::FontE60());
  BarcodeText->SetAttrColor(0, ink);
  BarcodeText->SetAttrColor(1, red);
  // The running time is right-aligned and ends at x 405, and the total is left-aligned and starts
  // at 465, so both meet at the 60-wide slash however many digits they have.
  RunningTime = Views::PutText(*this, {0, 260, 405, 400}, "RunningTime", "0.0", Resources::FontE100(), red,
                               Views::AlignHorzRight | Views::AlignVertCenter);
  Separator = Views::PutText(*this, {405, 260, 465, 400}, "Separator", "/", Resources::FontE100(), ink);
  TotalTime = Views::PutText(*this, {465, 260, 870, 400}, "TotalTime", "0.0", Resources::FontE100(), ink, left);
}

void OperationDelay::ShowLines(const std::array<Core::String, 3>& texts) {
  // Between the header and the "OK" button.
  Unit::ShowMessageLines(Lines, texts, {20, 90, 850, 310}, 60,
                         {Resources::FontS30(), Resources::FontS25(), Resources::FontS22(), Resources::FontS19()});
}

}  // namespace Page
