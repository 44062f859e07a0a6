/*
 * Lays out the administrator's home menu on a 1280x800 screen as two rows of four 320-pixel
 * columns between kPadTop and kPadBottom. Seven full tiles fill the first seven cells. The eighth
 * cell is split into Browser above and Logout below, each added with the second AddTile argument
 * set to true. Each tile carries a pointer to the slot it fires, which the opener sets.
 */
#include "gui/unit/admin_menu.hpp"

#include "resources/palette.hpp"

namespace Unit {

void AdminMenu::Init() {
  SetBounds({0, 0, 1280, 800});
  // m is the boundary between the rows and h halves the lower row. For example, with t = 100 and b
  // = 800, m = 450 and h = 625.
  const int32_t t = kPadTop, b = kPadBottom, m = (t + b) / 2, h = (m + b) / 2;
  auto cell = [&](int row, int col) { return Core::Rect{col * 320, row ? m : t, (col + 1) * 320, row ? b : m}; };
  const TileSpec full[] = {
      {"Operation", "Operation", "Start your job", "BitmapAdminIcons100", 0, Palette::Navy, cell(0, 0), &OnOperation},
      {"JobManager", "Job Manager", "Create & edit job", "BitmapAdminIcons100", 1, Palette::DarkRed, cell(0, 1),
       &OnJobManager},
      {"Parameter", "Parameter", "Edit tool setting", "BitmapAdminIcons100", 2, Graphics::Hex(0x0045CF), cell(0, 2),
       &OnParameter},
      {"Monitor", "Monitor", "Graph, I/O, Error", "BitmapAdminIcons100", 3, Palette::Green, cell(0, 3), &OnMonitor},
      {"Remote", "Remote", "Control remote tool", "BitmapAdminIcons100", 4, Graphics::Hex(0x647687), cell(1, 0),
       &OnRemote},
      {"Setting", "Setting", "System configuration", "BitmapAdminIcons100", 5, Graphics::Hex(0xF0A30A), cell(1, 1),
       &OnSetting},
      {"System", "System", "SW version, Storage ...", "BitmapAdminIcons100", 6, Palette::BusyOrange, cell(1, 2),
       &OnSystem},
  };
  for (auto& s : full) AddTile(s, false);
  AddTile({"Logout", "Logout", "as Guest", "BitmapAdminIcons70", 7, Palette::Purple, {960, h, 1280, b}, &OnLogout},
          true);
  AddTile({"Browser",
           "File browser",
           "Copy, Delete ...",
           "BitmapAdminIcons70",
           9,
           Graphics::Hex(0x3B5999),
           {960, m, 1280, h},
           &OnBrowser},
          true);
  for (int x : {320, 640, 960}) AddSeparator({x, t}, {x, b});
  AddSeparator({0, m}, {1280, m});
  AddSeparator({960, h}, {1280, h});
}

}  // namespace Unit
