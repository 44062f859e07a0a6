// Contact sheets of the program's bitmaps: the common icon strips (each frame
// with its number and, where the screens name it, its meaning) and the lamp,
// LED and other strips.
#include "kit/views/views.hpp"
#include "resources/icons.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Graphics::Hex;

void Cell(Core::Group& g, Core::Rect r, const std::string& bitmap, int frame, int size, const std::string& label,
          Graphics::Color tint) {
  auto img = Core::New<Views::Image>();
  img->SetBounds({r.x1, r.y1 + 4, r.x2, r.y1 + 4 + size});
  img->SetBitmap(Resources::GetBitmap(bitmap));
  img->SetFrameNumber(frame);
  img->SetColor(tint);
  g.Add(img);
  auto t = Core::New<Views::Text>();
  t->SetBounds({r.x1 + 2, r.y1 + 6 + size, r.x2 - 2, r.y2});
  t->SetFont(Resources::FontN19());
  t->SetColor(Hex(0x313131));
  t->SetWrapText(true);
  t->SetEllipsis(true);
  t->SetAlignment(Views::AlignHorzCenter | Views::AlignVertTop);
  t->SetString(Core::S(label));
  g.Add(t);
}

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
  Icons::Register();
  auto g = Sheet(s);
  const auto& meanings = Icons::CommonMeanings(size);
  std::string name = "BitmapCommonIcons" + std::to_string(size);
  for (int i = 0; i < 44; i++) {
    int f = first + i, x = (i % 8) * 160, y = (i / 8) * 133;
    auto m = meanings.find(f);
    std::string label = std::to_string(f) + (m != meanings.end() ? ": " + m->second : "");
    Cell(*g, {x, y, x + 160, y + 133}, name, f, size, label, m != meanings.end() ? Hex(0x313131) : Hex(0xA0A0A0));
  }
}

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

tour::Register others("resources", "strips", "lamps-leds-delay-hold", [](tour::Stage& s) {
  Icons::Register();
  auto g = Sheet(s);
  int y = 20;
  for (const auto& strip : Icons::OtherStrips()) {
    auto t = Core::New<Views::Text>();
    t->SetBounds({20, y, 300, y + strip.height + 40});
    t->SetFont(Resources::FontN25());
    t->SetColor(Hex(0x313131));
    t->SetAlignment(Views::AlignHorzLeft | Views::AlignVertCenter);
    t->SetString(Core::S(strip.name));
    g->Add(t);
    for (size_t f = 0; f < strip.frames.size(); f++) {
      int x = 300 + int(f) * 240;
      Cell(*g, {x, y, x + 230, y + strip.height + 40}, strip.name, int(f), strip.height,
           std::to_string(f) + ": " + strip.frames[f], Hex(0xAAAAAA));
    }
    y += strip.height + 60;
  }
});

}  // namespace
