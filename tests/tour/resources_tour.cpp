// Contact sheets of the program's bitmaps: the common icon strips (each frame
// with its number and, where the screens name it, its meaning) and the lamp,
// LED and other strips, the file browser's menu strip.
#include "kit/views/put.hpp"
#include "kit/views/views.hpp"
#include "resources/bitmaps.hpp"
#include "resources/icons.hpp"
#include "resources/palette.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Graphics::Hex;

// The image band is size pixels high, starting 4 px below the cell top, and the label fills from 6
// px below the image to the bottom. For a 160 x 133 cell at size 48, the image spans y1 + 4 .. y1
// + 52 and the label y1 + 54 .. y2.
void Cell(Core::Group& g, Core::Rect r, const std::string& bitmap, int frame, int size, const std::string& label,
          Graphics::Color tint) {
  Views::PutImage(g, {r.x1, r.y1 + 4, r.x2, r.y1 + 4 + size}, "", bitmap, frame, tint);
  auto t = Views::PutText(g, {r.x1 + 2, r.y1 + 6 + size, r.x2 - 2, r.y2}, "", Core::S(label), Resources::FontN19(),
                          Palette::Ink, Views::AlignHorzCenter | Views::AlignVertTop);
  t->SetWrapText(true);
  t->SetEllipsis(true);
}

// A full-screen white group added to the stage's screen, onto which the cells are placed.
Core::Ref<Core::Group> Sheet(tour::Stage& s) {
  auto g = Core::New<Core::Group>();
  g->SetBounds({0, 0, 1280, 800});
  auto bg = Core::New<Views::Rectangle>();
  bg->SetBounds({0, 0, 1280, 800});
  bg->SetColor(Graphics::White);
  g->Add(bg);
  s.screen->Add(g);
  return g;
}

// Frames first .. first + 43 of one strip: 8 columns, 6 rows of 160 x 133.
void CommonSheet(tour::Stage& s, int size, int first) {
  // Bitmaps are registered before any is looked up by name.
  ProgramBitmaps::Register();
  auto g = Sheet(s);
  const auto& meanings = Icons::CommonMeanings(size);
  std::string name = "BitmapCommonIcons" + std::to_string(size);
  // Cell i sits at column i % 8 and row i / 8, so i = 43 lands at x 480, y 665. Frames with a
  // known meaning are tinted in ink and the rest in grey.
  for (int i = 0; i < 44; i++) {
    int f = first + i, x = (i % 8) * 160, y = (i / 8) * 133;
    auto m = meanings.find(f);
    std::string label = std::to_string(f) + (m != meanings.end() ? ": " + m->second : "");
    Cell(*g, {x, y, x + 160, y + 133}, name, f, size, label, m != meanings.end() ? Palette::Ink : Hex(0xA0A0A0));
  }
}

// Each common size gets two shots, frames 0-43 and 44-87, pushed straight onto the shot list.
struct Sheets {
  Sheets() {
    for (int size : Icons::CommonSizes())
      for (int first : {0, 44}) {
        std::string screen = "common-icons-" + std::to_string(size);
        std::string state = "frames-" + std::to_string(first) + "-" + std::to_string(first + 43);
        tour::Shots().push_back({"resources", screen, state,
                                 [size, first](tour::Stage& s) { CommonSheet(s, size, first); }, 0});
      }
  }
} sheets;

// Each strip gets one row: its name in x 20..300, then frames every 240 px from x 300. Rows are
// strip.height + 40 high, and the next row starts 60 px below that height.
tour::Register others("resources", "strips", "lamps-leds-delay-hold", [](tour::Stage& s) {
  ProgramBitmaps::Register();
  auto g = Sheet(s);
  int y = 20;
  for (const auto& strip : Icons::OtherStrips()) {
    Views::PutText(*g, {20, y, 300, y + strip.height + 40}, "", Core::S(strip.name), Resources::FontN25(), Palette::Ink,
                   Views::AlignHorzLeft | Views::AlignVertCenter);
    for (size_t f = 0; f < strip.frames.size(); f++) {
      int x = 300 + int(f) * 240;
      Cell(*g, {x, y, x + 230, y + strip.height + 40}, strip.name, int(f), strip.height,
           std::to_string(f) + ": " + strip.frames[f], Hex(0xAAAAAA));
    }
    y += strip.height + 60;
  }
});

tour::Register browserMenu("resources", "strips", "browser-menu", [](tour::Stage& s) {
  ProgramBitmaps::Register();
  auto g = Sheet(s);
  auto b = Resources::GetBitmap("BitmapBrowserMenu40");
  // With no such bitmap, no cells are drawn. Frames run 8 to a row from y 20, and only frame 11
  // gets a meaning in its label.
  for (int f = 0; b && f < b->NoOfFrames(); f++) {
    int x = (f % 8) * 160, y = 20 + (f / 8) * 133;
    Cell(*g, {x, y, x + 160, y + 133}, "BitmapBrowserMenu40", f, 40, std::to_string(f) + (f == 11 ? ": storage" : ""),
         Palette::Ink);
  }
});

}  // namespace
