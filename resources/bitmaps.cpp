// The program's own bitmaps, drawn at first use: frames, circles and icon strips.
#include "resources/bitmaps.hpp"

#include <cmath>

#include "kit/graphics/draw.hpp"
#include "kit/resources/bitmap.hpp"
#include "resources/symbols.hpp"

namespace ProgramBitmaps {

using Resources::Bitmap;
using Resources::MakeStrip;
using Resources::RegisterBitmap;

namespace {

void Frame(const std::string& name, double tl, double tr, double br, double bl, double ring) {
  RegisterBitmap(name, [=](Bitmap& b) {
    MakeStrip(b, 30, 30, 1, true, [=](cairo_t* cr, int, double w, double h) {
      if (ring > 0) {
        double o = ring / 2;
        Graphics::RoundRectPath(cr, o, o, w - ring, h - ring, tl - o, tr - o, br - o, bl - o);
        cairo_set_line_width(cr, ring);
        cairo_stroke(cr);
      } else {
        Graphics::RoundRectPath(cr, 0, 0, w, h, tl, tr, br, bl);
        cairo_fill(cr);
      }
    });
    b.NineSlice = {12, 12, 12, 12};
  });
}

void Icons(const std::string& name, int size, std::vector<Sym> syms) {
  RegisterBitmap(name, [=](Bitmap& b) {
    MakeStrip(b, size, size, int(syms.size()), true,
              [&](cairo_t* cr, int f, double w, double) { DrawSymbol(cr, syms[f], w); });
  });
}

// A generic strip: every symbol once, in a fixed order, then repeated.
std::vector<Sym> Common(int frames) {
  std::vector<Sym> v;
  for (int i = 0; i < frames; i++) v.push_back(Sym(i % int(Sym::Count)));
  // Frames the screens name by meaning.
  auto set = [&](int f, Sym s) {
    if (f < frames) v[f] = s;
  };
  set(3, Sym::Tool);
  set(4, Sym::Gear);
  set(8, Sym::Play);
  set(12, Sym::Trash);
  set(21, Sym::Down);
  set(22, Sym::Up);
  set(26, Sym::List);
  set(33, Sym::Check);
  return v;
}

}  // namespace

void Register() {
  static bool done = false;
  if (done) return;
  done = true;
  Frame("BitmapRoundRect", 10, 10, 10, 10, 0);
  Frame("BitmapRoundRectTop", 10, 10, 0.01, 0.01, 0);
  Frame("BitmapRoundRectBottom", 0.01, 0.01, 10, 10, 0);
  Frame("BitmapRoundRectTopRight", 0.01, 10, 0.01, 0.01, 0);
  Frame("BitmapRoundBorder", 10, 10, 10, 10, 3);
  Frame("BitmapRoundBorderThin", 10, 10, 10, 10, 1.5);
  for (int d : {30, 40}) {
    RegisterBitmap("BitmapCircle" + std::to_string(d), [d](Bitmap& b) {
      MakeStrip(b, d, d, 1, true, [](cairo_t* cr, int, double w, double) {
        cairo_arc(cr, w / 2, w / 2, w / 2, 0, 2 * M_PI);
        cairo_fill(cr);
      });
    });
  }
  for (int s : {20, 30, 40, 50, 60, 70}) Icons("BitmapCommonIcons" + std::to_string(s), s, Common(64));
  std::vector<Sym> admin = {Sym::Operation, Sym::Job,    Sym::Tool,   Sym::Graph,  Sym::Remote,
                            Sym::Gear,      Sym::Info,   Sym::Logout, Sym::Person, Sym::Folder};
  for (int s : {50, 70, 100}) Icons("BitmapAdminIcons" + std::to_string(s), s, admin);
  Icons("BitmapGuestIcons", 100, {Sym::Operation, Sym::Graph, Sym::Info, Sym::Login});
  Icons("BitmapSettingIcons70", 70,
        {Sym::Left, Sym::Operation, Sym::Network, Sym::List, Sym::Barcode, Sym::Wifi, Sym::Copy, Sym::Info,
         Sym::Bell, Sym::Clock});
  Icons("BitmapKeypad", 40, {Sym::Backspace, Sym::Shift, Sym::Close, Sym::Cross});
  Icons("BitmapFileBrowser40", 40, {Sym::Folder, Sym::BoxEmpty, Sym::BoxTicked});
  Icons("BitmapBrowserMenu40", 40,
        {Sym::FolderPlus, Sym::Check, Sym::BoxTicked, Sym::BoxEmpty, Sym::Cross, Sym::Trash, Sym::Copy, Sym::Move,
         Sym::Pencil, Sym::Paste, Sym::Up});
  Icons("BitmapSelectTool", 60, {Sym::Tool, Sym::Tool});
  Icons("BitmapScan", 60, {Sym::Wifi1, Sym::Wifi2, Sym::Wifi3, Sym::Wifi});
  RegisterBitmap("BitmapProgress", [](Bitmap& b) {
    MakeStrip(b, 60, 60, 1, true, [](cairo_t* cr, int, double w, double) {
      for (int i = 0; i < 12; i++) {
        double a = i * M_PI / 6;
        cairo_set_source_rgba(cr, 1, 1, 1, 0.15 + 0.85 * i / 11.0);
        cairo_arc(cr, w / 2 + std::cos(a) * w * 0.38, w / 2 + std::sin(a) * w * 0.38, w * 0.07, 0, 2 * M_PI);
        cairo_fill(cr);
      }
    });
  });
}

}  // namespace ProgramBitmaps
