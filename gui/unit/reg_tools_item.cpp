/*
 * Fills a four-column tool row from one registered tool. The name cell is narrowed to leave room
 * for a grey edit icon, and a selected row gets a light blue background.
 */
#include "gui/unit/reg_tools_item.hpp"

#include "gui/unit/tool_text.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

using Graphics::Hex;

void RegToolsItem::Init() {
  MakeColumns(4);
  KeepWhole(1, 3);
  Texts[1]->SetAlignment(Views::AlignHorzLeft | Views::AlignVertCenter);
  Icon = Views::PutImage(*this, {305, 10, 345, 50}, "Icon", "BitmapCommonIcons40", 42, Palette::Grey);
  SetBounds({0, 0, 600, 60});
}

void RegToolsItem::UpdateLayout(Core::Point size) {
  // No 0..50, name 60..300 with the edit icon 300..350, serial 350..500, model 500..600.
  PlaceColumns(size, {0, 50, 350, 500, size.x});
  // Column 1 spans 50..350 after PlaceColumns, so the name text is cut to 60..300 to keep clear of
  // the icon at 305..345.
  Texts[1]->SetBounds({60, 0, 300, size.y});
  FitWhole();
  // The 40-pixel icon is centred vertically; a 60-high row gives 10..50, matching Init.
  Icon->SetBounds({305, size.y / 2 - 20, 345, size.y / 2 + 20});
}

void RegToolsItem::UpdateViewState(uint32_t state) {
  Background->SetColor((state & Core::StateSelected) ? Hex(0xCFD5EA) : Palette::White);
}

void RegToolsItem::Show(int32_t index, const RegToolInfo& tool) {
  // The index counts from zero, so index 0 shows as "1".
  Texts[0]->SetString(Core::FromInt(index + 1));
  Texts[1]->SetString(Views::Literal(tool.Name));
  Texts[2]->SetString(Views::Literal(tool.ReportedName));
  Texts[3]->SetString(ToolModelText(tool.ModelType, tool.ModelNumber));
  // The texts just changed, so the columns are fitted again.
  FitWhole();
}

}  // namespace Unit
