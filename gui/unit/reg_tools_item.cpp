#include "gui/unit/reg_tools_item.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"
#include "gui/unit/tool_text.hpp"

namespace Unit {

using Graphics::Hex;

void RegToolsItem::Init() {
  MakeColumns(4);
  Icon = Views::PutImage(*this, {10, 10, 50, 50}, "Icon", "BitmapCommonIcons40", 42, Palette::Grey);
  SetBounds({0, 0, 600, 60});
}

void RegToolsItem::UpdateLayout(Core::Point size) {
  // Right of the icon: number, name, serial, model.
  static const double parts[5] = {0, 0.12, 0.50, 0.78, 1.0};
  std::vector<int32_t> x;
  for (double p : parts) x.push_back(60 + int32_t(p * (size.x - 60)));
  PlaceColumns(size, x);
}

void RegToolsItem::UpdateViewState(uint32_t state) {
  Background->SetColor((state & Core::StateSelected) ? Hex(0xCFD5EA) : Palette::White);
}

void RegToolsItem::Show(int32_t index, const RegToolInfo& tool) {
  Texts[0]->SetString(Core::FromInt(index + 1));
  Texts[1]->SetString(tool.Name);
  Texts[2]->SetString(tool.ReportedName);
  Texts[3]->SetString(ToolModelText(tool.ModelType, tool.ModelNumber));
}

}  // namespace Unit
