// The tool's input and output functions (map group 1, one column): one list
// box row per register of item 0 (inputs, left) and of item 1 (outputs,
// right), each named after its item and numbered from 1.
#pragma once

#include "gui/unit/param_editor.hpp"
#include "kit/core/list.hpp"

namespace Page {

class ParamIo : public Core::Group {
 public:
  static constexpr int32_t kGroup = 1, kRowHeight = 60;

  void Init() override;
  void Refresh();
  void OnLoadInput(Core::Object* sender);
  void OnLoadOutput(Core::Object* sender);

  int32_t Type = 0;
  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Core::VerticalList> InputList, OutputList;

 private:
  void Load(Core::VerticalList& list, int32_t item);
};

}  // namespace Page
