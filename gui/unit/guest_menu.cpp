/*
 * Lays the guest home menu out as a two-by-two grid of full-layout tiles on the 1280×800 screen,
 * split by one vertical and one horizontal separator line.
 */
#include "gui/unit/guest_menu.hpp"

#include "resources/palette.hpp"

namespace Unit {

void GuestMenu::Init() {
  SetBounds({0, 0, 1280, 800});
  // m is the border between the two rows: (260 + 790) / 2 = 525, so each row is 265 pixels tall.
  const int32_t t = kPadTop, b = kPadBottom, m = (t + b) / 2;
  const TileSpec tiles[] = {
      {"Operation", "Operation", "Start your job", "BitmapGuestIcons", 0, Palette::Navy, {0, t, 640, m}, &OnOperation},
      {"Monitor",
       "Monitor",
       "Graph, IO, Error ...",
       "BitmapGuestIcons",
       1,
       Palette::Green,
       {640, t, 1280, m},
       &OnMonitor},
      {"System",
       "System",
       "SW Version, Storage usage ...",
       "BitmapGuestIcons",
       2,
       Palette::BusyOrange,
       {0, m, 640, b},
       &OnSystem},
      {"Login", "Login", "as Administrator", "BitmapGuestIcons", 3, Palette::Purple, {640, m, 1280, b}, &OnLogin},
  };
  for (auto& s : tiles) AddTile(s, false);
  AddSeparator({640, t}, {640, b});
  AddSeparator({0, m}, {1280, m});
}

}  // namespace Unit
