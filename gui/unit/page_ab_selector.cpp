/*
 * Draws two touch cells over the labels A and B and a highlight frame placed on the label of the
 * current AB. A released touch goes through TouchHandler to OnSetAB, which stores AB, signals
 * OwnerSlot and moves the highlight.
 */
#include "gui/unit/page_ab_selector.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void PageABSelector::Init() {
  auto self = SelfAs<PageABSelector>();
  SetBounds({0, 0, 580, 50});
  Background = Views::PutRect(*this, {0, 0, 580, 50}, "Background", Palette::Panel);
  Highlight = Views::PutFrame(*this, {80, 5, 280, 45}, "Highlight", "BitmapRoundRect", Graphics::Hex(0xFF5F26, 0x80));
  const char* names[2] = {"Multi Sequence-A", "Multi Sequence-B"};
  for (int32_t i = 0; i < 2; i++) {
    // Cells start at x 80 and 300, each 200 wide; the lines at 70, 290 and 510 sit in the gaps
    // beside them.
    int32_t x = 80 + 220 * i;
    auto cell = Core::Put<Core::SimpleTouchHandler>(*this, {x, 0, x + 200, 50}, "Cell");
    cell->OnRelease = Core::Slot(self, &PageABSelector::TouchHandler);
    Cells[size_t(i)] = cell;
    Labels[size_t(i)] =
        Views::PutText(*this, {x, 5, x + 200, 45}, "Label", names[i], Resources::FontN25(), Palette::Ink);
  }
  for (int32_t x : {70, 290, 510}) {
    auto line = Core::New<Views::Line>();
    line->SetPoints({x, 5}, {x, 45});
    line->SetColor(Palette::TrackGrey);
    Add(line);
  }
  UpdateViewState(0);
}

void PageABSelector::UpdateViewState(uint32_t) {
  // Values other than 1 and 2 leave the highlight where it was.
  if (AB == 1 || AB == 2) Highlight->SetBounds(Labels[size_t(AB - 1)]->Bounds());
}

void PageABSelector::OnSetAB(int32_t ab) {
  AB = ab;
  // The owner is signalled before the highlight moves, and also when AB is unchanged.
  Core::signal(OwnerSlot, this);
  UpdateViewState(0);
}

void PageABSelector::TouchHandler(Core::Object* sender) {
  for (size_t i = 0; i < Cells.size(); i++)
    if (Cells[i].get() == sender && Cells[i]->ReleasedOver()) {
      Application::Device()->SoundTap();
      OnSetAB(int32_t(i) + 1);
    }
}

}  // namespace Unit
