// What the two home menus share: coloured tiles with an icon, a title and a
// subtitle, each with a slot its owner sets. A tile turns blue while pressed;
// its release plays the tap sound, restores its colour and signals its slot
// (with the menu as sender) when the slot is set.
#pragma once

#include <vector>

#include "kit/core/touch.hpp"
#include "kit/views/views.hpp"

namespace Unit {

class HomeMenu : public Core::Group {
 public:
  struct TileSpec {
    const char* name;
    const char* title;
    const char* subtitle;
    const char* bitmap;
    int frame;
    Graphics::Color color;
    Core::Rect cell;
    Core::Slot* slot;
  };
  struct Tile {
    Core::Ref<Core::SimpleTouchHandler> touch;
    Core::Ref<Views::Frame> frame;
    Core::Ref<Views::Image> icon;
    Core::Ref<Views::Text> title;
    Core::Ref<Views::Text> subtitle;
    Graphics::Color color = 0;
    Core::Slot* slot = nullptr;
  };

  void TouchOnPress(Core::Object* sender);
  void TouchOnRelease(Core::Object* sender);
  const std::vector<Tile>& Tiles() const { return tiles_; }

  // Where the tile pad lies below the logo of the home screen.
  static constexpr int32_t kPadTop = 260;
  static constexpr int32_t kPadBottom = 790;

 protected:
  // A tile in its cell: the icon at the left, over the texts in a full
  // cell, beside them in a half one.
  void AddTile(const TileSpec& tile, bool half);
  void AddSeparator(Core::Point a, Core::Point b);

 private:
  Tile* TileOf(Core::Object* sender);
  std::vector<Tile> tiles_;
};

}  // namespace Unit
