// A general vertical choice list of up to 99 text items near the right edge
// of the screen; a touched row (or a touch outside the list) signals OnSelect,
// and the owner reads the selected row (-1: none).
#pragma once

#include <array>

#include "gui/unit/scrim.hpp"
#include "kit/core/list.hpp"

namespace Unit {

class VlistItem : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Line> Line;
  Core::Ref<Views::Text> Text;
};

class Vlist : public Core::Group {
 public:
  void Init() override;

  void OnSetNoItems(int32_t n);
  void TouchHandler(Core::Object* sender);
  void OnLoadItem(Core::Object* sender);

  static constexpr int32_t kRowHeight = 50;
  static constexpr Core::Rect kListRect{940, 50, 1240, 750};

  std::array<Core::String, 99> Items;
  int32_t NoItems = 0;
  Core::Slot OnSelect;

  Core::Ref<Unit::Scrim> Scrim;
  Core::Ref<Core::SimpleTouchHandler> OutsideTouch;
  Core::Ref<Views::Frame> Frame;
  Core::Ref<Core::VerticalList> List;
  Core::Ref<Core::SlideTouchHandler> Slide;
  Core::Ref<Core::SimpleTouchHandler> ListTouch;
};

}  // namespace Unit
