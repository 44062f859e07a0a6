/*
 * Builds a three-column tool row, tints it when selected and fills its cells from a discovered
 * tool's index, reported name and model numbers, refitting the row after each fill.
 */
#include "gui/unit/disco_tools_item.hpp"

#include "gui/unit/tool_text.hpp"
#include "resources/palette.hpp"

namespace Unit {

void DiscoToolsItem::Init() {
  MakeColumns(3);
  KeepWhole(-1, 2);
  SetBounds({0, 0, 430, 60});
}

void DiscoToolsItem::UpdateLayout(Core::Point size) {
  // No 0..50, serial 50..280, model 280..430.
  PlaceColumns(size, {0, 50, 280, size.x});
}

void DiscoToolsItem::UpdateViewState(uint32_t state) {
  // Only the selected state changes the tint; every other state falls back to white.
  Background->SetColor((state & Core::StateSelected) ? Graphics::Hex(0xD5E3CF) : Palette::White);
}

void DiscoToolsItem::Show(int32_t index, const Core::String& reportedName, int32_t modelType, int32_t modelNumber) {
  Texts[0]->SetString(Core::FromInt(index + 1));
  Texts[1]->SetString(Views::Literal(reportedName));
  Texts[2]->SetString(ToolModelText(modelType, modelNumber));
  FitWhole();
}

}  // namespace Unit
