/*
 * Shows 15 numbered cells and a circle highlight on the label of the current No. A touch flows
 * through TouchHandler to OnSetNo, which stores No, signals OwnerSlot and moves the highlight.
 */
#include "gui/unit/page_no_selector.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void PageNoSelector::Init() {
  auto self = SelfAs<PageNoSelector>();
  SetBounds({0, 0, 1020, 50});
  Background = Views::PutRect(*this, {0, 0, 1020, 50}, "Background", Palette::Panel);
  // The start bounds equal label 1's, {65,5,115,45}, matching No's default of 1.
  Highlight = Views::PutImage(*this, {65, 5, 115, 45}, "Highlight", "BitmapCircle40", 0, Graphics::Hex(0xFF5F26, 0xC0));
  for (int32_t n = 1; n <= 15; n++) {
    // Cell n spans x 60n to 60n+60, so cell 1 is 60 to 120 and cell 15 is 900 to 960; the 16 lines
    // at 60n bound each cell on both sides.
    auto cell = Core::Put<Core::SimpleTouchHandler>(*this, {60 * n, 0, 60 * n + 60, 50}, "Cell");
    cell->MaxStrikeCount = 100;
    cell->OnRelease = Core::Slot(self, &PageNoSelector::TouchHandler);
    Cells[size_t(n - 1)] = cell;
    Labels[size_t(n - 1)] = Views::PutText(*this, {60 * n + 5, 5, 60 * n + 55, 45}, "Label", Core::FromInt(n),
                                           Resources::FontN25(), Palette::Ink);
  }
  for (int32_t n = 1; n <= 16; n++) {
    auto line = Core::New<Views::Line>();
    line->SetPoints({60 * n, 5}, {60 * n, 45});
    line->SetColor(Palette::TrackGrey);
    Add(line);
  }
  UpdateViewState(0);
}

void PageNoSelector::UpdateViewState(uint32_t) {
  // For No 7 the highlight takes label 7's bounds, x 425 to 475; out-of-range values leave it in
  // place.
  if (No >= 1 && No <= 15) Highlight->SetBounds(Labels[size_t(No - 1)]->Bounds());
}

void PageNoSelector::OnSetNo(int32_t no) {
  No = no;
  // The owner is signalled before the highlight moves, even when the same number is chosen again.
  Core::signal(OwnerSlot, this);
  UpdateViewState(0);
}

void PageNoSelector::TouchHandler(Core::Object* sender) {
  for (size_t i = 0; i < Cells.size(); i++)
    if (Cells[i].get() == sender && Cells[i]->ReleasedOver()) {
      Application::Device()->SoundTap();
      OnSetNo(int32_t(i) + 1);
    }
}

}  // namespace Unit
