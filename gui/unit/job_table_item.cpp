/*
 * Builds a table row of four text columns over a selection rectangle, lays them out from the Cols
 * shares on every resize, and shows the job's fields as strings.
 */
#include "gui/unit/job_table_item.hpp"

#include "kit/views/put.hpp"
#include "kit/views/text_layout.hpp"
#include "resources/palette.hpp"

namespace Unit {

Graphics::Color RowSelectionColor(uint32_t state) {
  // Selected rows get SelectedBlue at alpha 100; other rows get nothing.
  return (state & Core::StateSelected) ? Graphics::WithAlpha(Palette::SelectedBlue, 100) : Palette::Transparent;
}

void JobTableItem::Init() {
  // Added first, so it paints under the texts and lines.
  Selection = Views::PutRect(*this, {}, "Selection", Palette::Transparent);
  const char* const names[4] = {"Number", "Name", "Steps", "Screws"};
  for (int i = 0; i < 4; i++) {
    Texts[i] = Views::PutText(*this, {}, names[i], "", Resources::FontN22(), Palette::Ink,
                              i == 1 ? Views::AlignHorzLeft | Views::AlignVertCenter
                                     : Views::AlignHorzCenter | Views::AlignVertCenter);
    Texts[i]->SetEllipsis(true);
    Texts[i]->SetPadding(6);
    Lines[i] = Core::New<Views::Line>();
    Lines[i]->SetColor(Palette::FaceGrey);
    Add(Lines[i]);
  }
  SetBounds({0, 0, 880, 60});
}

void JobTableItem::UpdateLayout(Core::Point size) {
  Selection->SetBounds({0, 0, size.x, size.y});
  for (int i = 0; i < 4; i++) {
    // Shares are truncated to pixels: in the default 880-pixel-wide row the borders fall at 0, 88,
    // 563, 721 and 880.
    int32_t x1 = int32_t(Cols[(size_t)i] * size.x), x2 = int32_t(Cols[(size_t)i + 1] * size.x);
    Texts[i]->SetBounds({x1, 0, x2, size.y});
    // Left of each column but the first, and along the bottom.
    if (i == 0) Lines[i]->SetPoints({0, size.y - 1}, {size.x, size.y - 1});
    else Lines[i]->SetPoints({x1 - 1, 0}, {x1 - 1, size.y});
  }
}

void JobTableItem::UpdateViewState(uint32_t state) { Selection->SetColor(RowSelectionColor(state)); }

void JobTableItem::ShowJob(int32_t index, const Core::String& name, int32_t steps, int32_t screws) {
  // The shown number is 1-based, so index 0 appears as 1.
  Texts[0]->SetString(Core::FromInt(index + 1));
  Texts[1]->SetString(Views::Literal(name));
  Texts[2]->SetString(Core::FromInt(steps));
  Texts[3]->SetString(Core::FromInt(screws));
}

}  // namespace Unit
