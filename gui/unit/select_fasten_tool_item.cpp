#include "gui/unit/select_fasten_tool_item.hpp"

namespace Unit {

void SelectFastenToolItem::Init() {
  MakeColumns(5);
  KeepWhole(1, 3);
  MakeIcon();
  Texts[0]->SetString("1");
  SetBounds({0, 0, 800, 60});
}

void SelectFastenToolItem::UpdateLayout(Core::Point size) {
  // Right of the icon: number, name, serial, model and the fifth text.
  static const double parts[6] = {0, 0.08, 0.42, 0.68, 0.88, 1.0};
  std::vector<int32_t> x;
  for (double p : parts) x.push_back(60 + int32_t(p * (size.x - 60)));
  PlaceColumns(size, x);
  Selection->SetBounds({0, 0, size.x, size.y});
}

}  // namespace Unit
