/*
 * Builds the shared tiles and routes their touches. AddTile puts a frame, an icon, two texts and a
 * touch handler into the menu and records them as a Tile. The press and release slots of every
 * handler point back at the menu, which finds the touched tile by comparing the sender with each
 * recorded handler.
 */
#include "gui/unit/home_menu.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
constexpr int32_t kInset = 8;
constexpr Graphics::Color kPressed = Palette::SelectedBlue;
}  // namespace

void HomeMenu::AddTile(const TileSpec& tile, bool half) {
  // Each tile sits 8 pixels inside its cell on every side, e.g. the cell {0, 260, 640, 525} gives
  // {8, 268, 632, 517}, and the touch area uses the same rectangle.
  Core::Rect r = tile.cell.Inflate(-kInset);
  Tile t;
  t.color = tile.color;
  t.slot = tile.slot;
  t.frame = Views::PutFrame(*this, r, tile.name, "BitmapRoundRect", t.color);
  const uint32_t left = Views::AlignHorzLeft | Views::AlignVertCenter;
  if (!half) {
    t.icon = Views::PutImage(*this, {r.x1 + 20, r.y1 + 15, r.x1 + 120, r.y1 + 115}, "Icon", tile.bitmap,
                             tile.frame, Palette::White);
    t.title = Views::PutText(*this, {r.x1 + 20, r.y2 - 95, r.x2 - 10, r.y2 - 55}, "Title", tile.title,
                             Resources::FontE30(), Palette::White, left);
    t.subtitle = Views::PutText(*this, {r.x1 + 20, r.y2 - 55, r.x2 - 10, r.y2 - 20}, "Subtitle", tile.subtitle,
                                Resources::FontN22(), Palette::White, left);
  } else {
    // Half cells centre a 70-pixel icon vertically and put the title just above and the subtitle
    // just below the cell's vertical middle.
    int32_t cy = (r.y1 + r.y2) / 2;
    t.icon = Views::PutImage(*this, {r.x1 + 10, cy - 35, r.x1 + 80, cy + 35}, "Icon", tile.bitmap, tile.frame,
                             Palette::White);
    t.title = Views::PutText(*this, {r.x1 + 90, cy - 38, r.x2 - 8, cy}, "Title", tile.title, Resources::FontE25(),
                             Palette::White, left);
    t.subtitle = Views::PutText(*this, {r.x1 + 90, cy, r.x2 - 8, cy + 32}, "Subtitle", tile.subtitle,
                                Resources::FontN22(), Palette::White, left);
  }
  t.subtitle->SetEllipsis(true);
  t.touch = Core::Put<Core::SimpleTouchHandler>(*this, r, tile.name);
  t.touch->OnPress = Core::Slot(SelfAs<HomeMenu>(), &HomeMenu::TouchOnPress);
  t.touch->OnRelease = Core::Slot(SelfAs<HomeMenu>(), &HomeMenu::TouchOnRelease);
  tiles_.push_back(t);
}

void HomeMenu::AddSeparator(Core::Point a, Core::Point b) {
  auto line = Core::New<Views::Line>();
  line->SetPoints(a, b);
  line->SetColor(Palette::FaceGrey);
  Add(line);
}

// Returns a pointer into tiles_, which the next AddTile push may invalidate; it returns nullptr
// for a sender that is no tile's handler.
HomeMenu::Tile* HomeMenu::TileOf(Core::Object* sender) {
  for (auto& t : tiles_)
    if (t.touch.get() == sender) return &t;
  return nullptr;
}

void HomeMenu::TouchOnPress(Core::Object* sender) {
  if (Tile* t = TileOf(sender)) t->frame->SetColor(kPressed);
}

void HomeMenu::TouchOnRelease(Core::Object* sender) {
  Tile* t = TileOf(sender);
  if (!t) return;
  // Restored before the ReleasedOver check, so sliding off also undoes the pressed blue.
  t->frame->SetColor(t->color);
  if (!t->touch->ReleasedOver()) return;
  Application::Device()->SoundTap();
  if (t->slot && !t->slot->IsNull()) Core::signal(*t->slot, this);
}

}  // namespace Unit
