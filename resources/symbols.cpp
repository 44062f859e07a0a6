/*
 * Draws each Sym as line art in a unit square scaled to the requested pixel size, through a Pen
 * whose coordinates are fractions of that size. Outlines are stroked and solid parts filled with
 * whatever source the caller set on the context, so one drawing can take any tint. Line width,
 * caps and joins are set for each call and the context is restored afterwards. The plain and plus
 * folders share one helper.
 */
#include "resources/symbols.hpp"

#include "resources/pen.hpp"

namespace ProgramBitmaps {

namespace {

// Folder outline, with a plus for "new folder".
void Folder(Pen& p, bool plus) {
  // The top edge stops at 0.4 and slants down to 0.48, 0.33 before running right, which draws the
  // folder's tab.
  p.Poly({0.1, 0.25, 0.4, 0.25, 0.48, 0.33, 0.9, 0.33, 0.9, 0.8, 0.1, 0.8}, true, false);
  if (plus) {
    p.L(0.5, 0.45, 0.5, 0.7);
    p.L(0.38, 0.57, 0.62, 0.57);
  }
}

}  // namespace

void DrawSymbol(cairo_t* cr, Sym sym, double size) {
  // Saving first keeps the line width, caps and joins set by Pen::Begin from outliving this call.
  cairo_save(cr);
  Pen::Begin(cr, size);
  // s equals size, so every coordinate below is a fraction of the side; at size 40, 0.25 lands on
  // pixel 10.
  Pen p{cr, size};
  switch (sym) {
    case Sym::Left: p.Poly({0.65, 0.2, 0.35, 0.5, 0.65, 0.8}, false, false); break;
    case Sym::Right: p.Poly({0.35, 0.2, 0.65, 0.5, 0.35, 0.8}, false, false); break;
    case Sym::Up: p.Poly({0.2, 0.62, 0.5, 0.32, 0.8, 0.62}, false, false); break;
    case Sym::Down: p.Poly({0.2, 0.38, 0.5, 0.68, 0.8, 0.38}, false, false); break;
    case Sym::Plus: p.L(0.5, 0.2, 0.5, 0.8); p.L(0.2, 0.5, 0.8, 0.5); break;
    case Sym::Minus: p.L(0.2, 0.5, 0.8, 0.5); break;
    case Sym::Check: p.Poly({0.2, 0.52, 0.42, 0.74, 0.82, 0.3}, false, false); break;
    case Sym::Cross: p.L(0.25, 0.25, 0.75, 0.75); p.L(0.75, 0.25, 0.25, 0.75); break;
    case Sym::Gear:
      // A hub of radius 0.14, a ring of 0.28 and eight teeth 45 degrees apart, each running from
      // the ring out to 0.4.
      p.C(0.5, 0.5, 0.14);
      p.C(0.5, 0.5, 0.28);
      for (int i = 0; i < 8; i++) {
        double a = i * M_PI / 4;
        p.L(0.5 + std::cos(a) * 0.28, 0.5 + std::sin(a) * 0.28, 0.5 + std::cos(a) * 0.4, 0.5 + std::sin(a) * 0.4);
      }
      break;
    case Sym::Folder: Folder(p, false); break;
    case Sym::FolderPlus: Folder(p, true); break;
    case Sym::File:
      p.Poly({0.25, 0.1, 0.6, 0.1, 0.78, 0.28, 0.78, 0.9, 0.25, 0.9}, true, false);
      p.L(0.35, 0.45, 0.68, 0.45);
      p.L(0.35, 0.6, 0.68, 0.6);
      break;
    case Sym::Home: p.Poly({0.15, 0.5, 0.5, 0.18, 0.85, 0.5}, false, false); p.Poly({0.25, 0.45, 0.25, 0.85, 0.75, 0.85, 0.75, 0.45}, false, false); break;
    case Sym::Trash:
      p.L(0.2, 0.25, 0.8, 0.25);
      p.Poly({0.28, 0.25, 0.33, 0.88, 0.67, 0.88, 0.72, 0.25}, false, false);
      p.L(0.4, 0.14, 0.6, 0.14);
      break;
    case Sym::Pencil: p.Poly({0.2, 0.8, 0.25, 0.62, 0.68, 0.19, 0.81, 0.32, 0.38, 0.75}, true, false); break;
    case Sym::Disk: p.Box(0.18, 0.18, 0.64, 0.64); p.Box(0.32, 0.18, 0.36, 0.2); break;
    case Sym::Search: p.C(0.42, 0.42, 0.22); p.L(0.58, 0.58, 0.82, 0.82); break;
    case Sym::Play: p.Poly({0.3, 0.2, 0.8, 0.5, 0.3, 0.8}, true, true); break;
    case Sym::Stop: p.Box(0.25, 0.25, 0.5, 0.5, true); break;
    // The arc runs clockwise from -0.3π round to 1.5π, so its gap lies between the top and the
    // upper right, where the open head sits.
    case Sym::Refresh: p.A(0.5, 0.5, 0.3, -M_PI * 0.3, M_PI * 1.5); p.Poly({0.62, 0.1, 0.76, 0.26, 0.58, 0.32}, false, false); break;
    case Sym::Lock: p.Box(0.25, 0.45, 0.5, 0.4, true); p.A(0.5, 0.45, 0.17, M_PI, 2 * M_PI); break;
    // Only the shackle differs from Lock: it is centred at 0.35 and ends at 1.9π, so neither end
    // reaches the body's top at 0.45.
    case Sym::Unlock: p.Box(0.25, 0.45, 0.5, 0.4, true); p.A(0.5, 0.35, 0.17, M_PI, 1.9 * M_PI); break;
    case Sym::Graph: p.Poly({0.15, 0.15, 0.15, 0.85, 0.85, 0.85}, false, false); p.Poly({0.22, 0.7, 0.4, 0.45, 0.55, 0.58, 0.82, 0.25}, false, false); break;
    case Sym::List: for (int i = 0; i < 3; i++) { p.C(0.2, 0.3 + i * 0.2, 0.04, true); p.L(0.35, 0.3 + i * 0.2, 0.82, 0.3 + i * 0.2); } break;
    case Sym::Star: {
      // Drawn on the context directly: the path is cleared, then ten points alternate between
      // radius 0.38 and 0.16, 36 degrees apart, starting straight up.
      cairo_new_path(cr);
      for (int i = 0; i < 10; i++) {
        double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2) ? 0.16 : 0.38;
        cairo_line_to(cr, (0.5 + std::cos(a) * r) * size, (0.52 + std::sin(a) * r) * size);
      }
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    }
    case Sym::Bell: p.Poly({0.25, 0.7, 0.3, 0.4, 0.5, 0.22, 0.7, 0.4, 0.75, 0.7}, true, false); p.C(0.5, 0.8, 0.05, true); break;
    case Sym::Wifi1: case Sym::Wifi2: case Sym::Wifi3: case Sym::Wifi: {
      // n counts the bars: Wifi1 is the dot alone, and each higher level adds an arc at the next
      // multiple of 0.18.
      int n = sym == Sym::Wifi1 ? 1 : sym == Sym::Wifi2 ? 2 : sym == Sym::Wifi3 ? 3 : 4;
      p.C(0.5, 0.8, 0.05, true);
      // With y growing downwards, 1.25π to 1.75π clockwise is the quarter above the dot.
      for (int i = 1; i < n; i++) p.A(0.5, 0.8, 0.18 * i, M_PI * 1.25, M_PI * 1.75);
      break;
    }
    case Sym::Tool:
      p.Box(0.15, 0.38, 0.4, 0.24, true);
      p.L(0.55, 0.5, 0.88, 0.5);
      p.L(0.3, 0.62, 0.3, 0.85);
      break;
    case Sym::Circle: p.C(0.5, 0.5, 0.3); break;
    case Sym::Square: p.Box(0.22, 0.22, 0.56, 0.56); break;
    case Sym::Info: p.C(0.5, 0.5, 0.36); p.L(0.5, 0.45, 0.5, 0.7); p.C(0.5, 0.32, 0.03, true); break;
    case Sym::Warning: p.Poly({0.5, 0.15, 0.87, 0.82, 0.13, 0.82}, true, false); p.L(0.5, 0.4, 0.5, 0.6); p.C(0.5, 0.71, 0.03, true); break;
    // Starts at the left, passes over the top and ends 0.4π past the right, curling down towards
    // the stem.
    case Sym::Question: p.A(0.5, 0.36, 0.15, M_PI, 2.4 * M_PI); p.L(0.5, 0.52, 0.5, 0.62); p.C(0.5, 0.76, 0.03, true); break;
    // The arc skips 1.3π to 1.7π, a gap centred on the top where the bar stands.
    case Sym::Power: p.A(0.5, 0.54, 0.3, -M_PI * 0.3, M_PI * 1.3); p.L(0.5, 0.15, 0.5, 0.5); break;
    case Sym::Person: p.C(0.5, 0.33, 0.15); p.A(0.5, 0.9, 0.32, M_PI, 2 * M_PI); break;
    case Sym::Key: p.C(0.3, 0.5, 0.14); p.L(0.44, 0.5, 0.85, 0.5); p.L(0.72, 0.5, 0.72, 0.65); break;
    case Sym::Clock: p.C(0.5, 0.5, 0.35); p.Poly({0.5, 0.28, 0.5, 0.5, 0.66, 0.6}, false, false); break;
    case Sym::Network: p.Box(0.38, 0.12, 0.24, 0.2); p.Box(0.12, 0.68, 0.24, 0.2); p.Box(0.64, 0.68, 0.24, 0.2); p.Poly({0.24, 0.68, 0.24, 0.5, 0.76, 0.5, 0.76, 0.68}, false, false); p.L(0.5, 0.32, 0.5, 0.5); break;
    case Sym::Usb: p.L(0.5, 0.12, 0.5, 0.85); p.Poly({0.3, 0.4, 0.3, 0.55, 0.5, 0.65}, false, false); p.Poly({0.7, 0.3, 0.7, 0.45, 0.5, 0.55}, false, false); p.C(0.5, 0.85, 0.06, true); break;
    case Sym::Copy: p.Box(0.15, 0.15, 0.45, 0.5); p.Box(0.4, 0.35, 0.45, 0.5); break;
    case Sym::Move: p.Box(0.15, 0.15, 0.4, 0.45); p.Arrow(0.45, 0.7, 0.85, 0.7, 0.22, 2.6); break;
    case Sym::Paste: p.Box(0.22, 0.2, 0.56, 0.66); p.Box(0.38, 0.12, 0.24, 0.14, true); break;
    case Sym::Backspace: p.Poly({0.1, 0.5, 0.32, 0.25, 0.88, 0.25, 0.88, 0.75, 0.32, 0.75}, true, false); p.L(0.48, 0.38, 0.7, 0.62); p.L(0.7, 0.38, 0.48, 0.62); break;
    case Sym::Shift: p.Poly({0.5, 0.15, 0.85, 0.5, 0.65, 0.5, 0.65, 0.82, 0.35, 0.82, 0.35, 0.5, 0.15, 0.5}, true, false); break;
    case Sym::Close: p.Box(0.12, 0.28, 0.76, 0.44); p.Poly({0.4, 0.78, 0.5, 0.88, 0.6, 0.78}, false, false); break;
    // Seven bars 0.1 apart; bars 0, 3 and 6 are twice as wide.
    case Sym::Barcode: for (int i = 0; i < 7; i++) p.Box(0.15 + i * 0.1, 0.2, (i % 3 == 0) ? 0.06 : 0.03, 0.6, true); break;
    case Sym::BoxEmpty: p.Box(0.2, 0.2, 0.6, 0.6); break;
    case Sym::BoxTicked: p.Box(0.2, 0.2, 0.6, 0.6); p.Poly({0.3, 0.5, 0.45, 0.65, 0.72, 0.34}, false, false); break;
    case Sym::Operation: p.Poly({0.18, 0.15, 0.85, 0.5, 0.18, 0.85}, true, false); p.Poly({0.3, 0.38, 0.5, 0.5, 0.3, 0.62}, true, true); break;
    case Sym::Job: p.Box(0.2, 0.12, 0.6, 0.76); for (int i = 0; i < 3; i++) p.L(0.32, 0.3 + i * 0.18, 0.68, 0.3 + i * 0.18); break;
    case Sym::Remote: p.Box(0.3, 0.1, 0.4, 0.8); p.C(0.5, 0.3, 0.08); p.L(0.4, 0.55, 0.6, 0.55); p.L(0.4, 0.68, 0.6, 0.68); break;
    case Sym::Logout: p.Poly({0.5, 0.15, 0.18, 0.15, 0.18, 0.85, 0.5, 0.85}, false, false); p.Arrow(0.4, 0.5, 0.88, 0.5, 0.22, 2.6); break;
    case Sym::Login: p.Poly({0.5, 0.15, 0.82, 0.15, 0.82, 0.85, 0.5, 0.85}, false, false); p.Arrow(0.12, 0.5, 0.62, 0.5, 0.22, 2.6); break;
    case Sym::Drive:  // a storage drive: the case, its slot line and the busy light
      p.R(0.12, 0.28, 0.76, 0.44);
      p.L(0.12, 0.56, 0.88, 0.56);
      p.C(0.74, 0.64, 0.04, true);
      p.L(0.22, 0.64, 0.5, 0.64);
      break;
    // Count marks the number of symbols; asking for it leaves the picture empty.
    case Sym::Count: break;
  }
  cairo_restore(cr);
}

}  // namespace ProgramBitmaps
