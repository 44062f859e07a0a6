// The error monitor: the eight error codes the current tool keeps (registers
// 341 to 348), each with its description (from the tool model's parameter
// map, or the owner's table), as read at the latest refresh.
#pragma once

#include <string>

#include "kit/core/list.hpp"
#include "kit/views/views.hpp"

namespace Page {

class MonitorError : public Core::Group {
 public:
  void Init() override;

  // Parses the maps when needed, reads the registers and reloads the rows.
  void Refresh();
  void OnLoadItems(Core::Object* sender);

  static constexpr int32_t kErrors = 8, kFirstReg = 341;
  // Model type of the tool at the latest refresh (255: none).
  int32_t ModelType = 255;
  // The description of a code of a tool of a model type; null: the
  // program's tool error texts (GuiEdition).
  std::u16string (*Describe)(int32_t modelType, int32_t code) = nullptr;
  // Descriptions shown whole (Unit::ErrorItem::FitWhole) rather than cut
  // with an ellipsis; the last row without its bottom line.
  bool WholeDescriptions = false;
  bool LastRowLine = true;

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Text> Title;
  Core::Ref<Views::Rectangle> Body, HeaderBand;
  Core::Ref<Views::Border> TableFrame;
  Core::Ref<Views::Text> NoHeading, CodeHeading, DescHeading;
  Core::Ref<Core::VerticalList> List;
};

}  // namespace Page
