/*
 * Lays out one row of the error code list at a fixed 900 by 40. Init places the code text, the
 * ellipsised description and two grey lines, then calls UpdateLayout. UpdateLayout keeps the code
 * column at kCodeWidth and stretches the description and both lines to the given size.
 */
#include "edition1/gui/unit/error_list_item.hpp"

#include "resources/palette.hpp"

namespace ed1 {

namespace {
constexpr int32_t kCodeWidth = 120, kHeight = 40;
}

void ErrorListItem::Init() {
  SetBounds({0, 0, 900, kHeight});
  CodeText = Views::PutText(*this, {0, 0, kCodeWidth, kHeight}, "Code", "Error code", Resources::FontN25(),
                            Palette::Ink);
  DescText = Views::PutText(*this, {kCodeWidth + 10, 0, 900, kHeight}, "Description", "Error description",
                            Resources::FontN25(), Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  DescText->SetEllipsis(true);
  for (auto& l : Lines) {
    l = Core::New<Views::Line>();
    l->SetColor(Palette::Grey);
    Add(l);
  }
  UpdateLayout({900, kHeight});
}

void ErrorListItem::UpdateLayout(Core::Point size) {
  // UpdateLayout can be called before Init has made the views; until then it does nothing.
  if (!CodeText) return;
  DescText->SetBounds({kCodeWidth + 10, 0, size.x, size.y});
  Lines[0]->SetPoints({kCodeWidth, 0}, {kCodeWidth, size.y});
  // The bottom line sits at size.y - 1 so that it stays inside the row's bounds.
  Lines[1]->SetPoints({0, size.y - 1}, {size.x, size.y - 1});
}

}  // namespace ed1
