// The program's own bitmaps, drawn at first use: frames, circles and icon strips
// (the common strips in icons.cpp).
#include "resources/bitmaps.hpp"

#include <cmath>

#include "kit/graphics/draw.hpp"
#include "kit/resources/bitmap.hpp"
#include "resources/icons.hpp"
#include "resources/symbols.hpp"

namespace ProgramBitmaps {

using Resources::Bitmap;
using Resources::MakeStrip;
using Resources::RegisterBitmap;

namespace {

// Registers a 30-pixel single-frame shape. A positive ring strokes an outline of that width, and
// zero fills the rounded shape. Corner radii of 0.01 in the calls below give corners that are
// effectively square.
void Frame(const std::string& name, double tl, double tr, double br, double bl, double ring) {
  RegisterBitmap(name, [=](Bitmap& b) {
    MakeStrip(b, 30, 30, 1, true, [=](cairo_t* cr, int, double w, double h) {
      if (ring > 0) {
        // A stroke is centred on its path, so moving the path in by half the ring width keeps the
        // whole line inside the frame, and the radii shrink by the same amount. With ring 3 the
        // path starts at 1.5, is 27 wide, and the corner radius 10 becomes 8.5.
        double o = ring / 2;
        Graphics::RoundRectPath(cr, o, o, w - ring, h - ring, tl - o, tr - o, br - o, bl - o);
        cairo_set_line_width(cr, ring);
        cairo_stroke(cr);
      } else {
        Graphics::RoundRectPath(cr, 0, 0, w, h, tl, tr, br, bl);
        cairo_fill(cr);
      }
    });
    // Twelve-pixel edge margins hold the corners, whose radii are at most 10.
    b.NineSlice = {12, 12, 12, 12};
  });
}

// One square frame per symbol, in the order given, so frame index f draws syms[f].
void Strip(const std::string& name, int size, std::vector<Sym> syms) {
  RegisterBitmap(name, [=](Bitmap& b) {
    MakeStrip(b, size, size, int(syms.size()), true,
              [&](cairo_t* cr, int f, double w, double) { DrawSymbol(cr, syms[f], w); });
  });
}

}  // namespace

void Register() {
  // Later calls return at once, so every name is registered only once.
  static bool done = false;
  if (done) return;
  done = true;
  // The common strips from icons.cpp are registered before the program's own.
  Icons::Register();  // the common strips, lamps, LEDs and the other drawn pictures
  Frame("BitmapRoundRect", 10, 10, 10, 10, 0);
  Frame("BitmapRoundRectTop", 10, 10, 0.01, 0.01, 0);
  Frame("BitmapRoundRectBottom", 0.01, 0.01, 10, 10, 0);
  Frame("BitmapRoundRectTopRight", 0.01, 10, 0.01, 0.01, 0);
  Frame("BitmapRoundBorder", 10, 10, 10, 10, 3);
  Frame("BitmapRoundBorderThin", 10, 10, 10, 10, 1.5);
  // Gives BitmapCircle30 and BitmapCircle40, each a filled circle spanning the whole frame.
  for (int d : {30, 40}) {
    RegisterBitmap("BitmapCircle" + std::to_string(d), [d](Bitmap& b) {
      MakeStrip(b, d, d, 1, true, [](cairo_t* cr, int, double w, double) {
        cairo_arc(cr, w / 2, w / 2, w / 2, 0, 2 * M_PI);
        cairo_fill(cr);
      });
    });
  }
  std::vector<Sym> admin = {Sym::Operation, Sym::Job,  Sym::Tool,   Sym::Graph,  Sym::Remote,
                            Sym::Gear,      Sym::Info, Sym::Logout, Sym::Person, Sym::Folder};
  // The same ten admin symbols at 50, 70 and 100 pixels, in the same frame order.
  for (int s : {50, 70, 100}) Strip("BitmapAdminIcons" + std::to_string(s), s, admin);
  Strip("BitmapGuestIcons", 100, {Sym::Operation, Sym::Graph, Sym::Info, Sym::Login});
  Strip("BitmapSettingIcons70", 70,
        {Sym::Left, Sym::Operation, Sym::Network, Sym::List, Sym::Barcode, Sym::Wifi, Sym::Copy, Sym::Info, Sym::Bell,
         Sym::Clock});
  Strip("BitmapKeypad", 40, {Sym::Backspace, Sym::Shift, Sym::Close, Sym::Cross});
  Strip("BitmapFileBrowser40", 40, {Sym::Folder, Sym::BoxEmpty, Sym::BoxTicked});
  Strip("BitmapBrowserMenu40", 40,
        {Sym::FolderPlus, Sym::Check, Sym::BoxTicked, Sym::BoxEmpty, Sym::Cross, Sym::Trash, Sym::Copy, Sym::Move,
         Sym::Pencil, Sym::Paste, Sym::Up, Sym::Drive});
  Strip("BitmapSelectTool", 60, {Sym::Tool, Sym::Tool});
  // The no-tool placeholder's picture at the size it is shown.
  Strip("BitmapSelectTool256", 256, {Sym::Tool});
  Strip("BitmapScan", 60, {Sym::Wifi1, Sym::Wifi2, Sym::Wifi3, Sym::Wifi});
  RegisterBitmap("BitmapProgress", [](Bitmap& b) {
    MakeStrip(b, 60, 60, 1, true, [](cairo_t* cr, int, double w, double) {
      // Twelve dots placed 30° apart, with alpha rising from 0.15 at i = 0 to 1.0 at i = 11. At w
      // 60 each dot centre is 22.8 pixels from the middle and each dot has radius 4.2.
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
