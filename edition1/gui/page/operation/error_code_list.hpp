// The pop-up list of the tool error codes this program knows, each with its
// description (the texts are built in). The opener presents it over a scrim,
// modal, and sets the "Close" button's slot.
#pragma once

#include <array>

#include "kit/core/list.hpp"
#include "kit/widgets/scrollbar.hpp"
#include "kit/widgets/widgets.hpp"

namespace ed1 {

class ErrorCodeList : public Core::Group {
 public:
  static constexpr int32_t kRows = 42, kRowHeight = 40;
  struct Entry {
    const char16_t* code;
    const char16_t* description;
  };
  static const std::array<Entry, kRows> kEntries;

  void Init() override;
  void OnLoadItem(Core::Object* sender);

  Core::Ref<Views::Frame> Background;
  Core::Ref<Views::Text> Title;
  Core::Ref<Views::Image> Icon;
  Core::Ref<WidgetSet::PushButton> CloseButton;
  Core::Ref<Core::VerticalList> List;
  Core::Ref<Core::SlideTouchHandler> Slide;
  Core::Ref<WidgetSet::VerticalScrollbar> ScrollBar;
};

}  // namespace ed1
