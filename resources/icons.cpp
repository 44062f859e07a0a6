/*
 * Draws the program's common icon strips and a few other strips from vector pictures described in
 * code. G names each picture, and Draw renders one of them into a size-by-size square, with
 * coordinates given as fractions of that size. kBase gives each common frame a picture and an
 * optional meaning, and kChanges swaps pictures or meanings of some frames at particular sizes;
 * Table merges the two for one size. Register hands the bitmap registry one drawing lambda per
 * strip, while CommonMeanings and SamePicture answer questions from the same per-size table, so
 * the screens and the drawn strips cannot disagree.
 */
#include "resources/icons.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "kit/resources/bitmap.hpp"
#include "resources/palette.hpp"
#include "resources/pen.hpp"

namespace Icons {

namespace {

// Pictures of the common strips, drawn in a unit square.
enum class G {
  // Enumerator order is not frame order; the frame position of each picture comes only from kBase
  // and kChanges.
  Left, Right, Info, Screwdriver, Gear, Search, Lock, Minus, Start, Plus, Back, Register, Next, Release, Refresh,
  Clear, Unlock, WifiAdapter, Bell, Clock, Reset, Network, Power, Star, ChevronDown, ChevronUp, ArrowUp, ArrowDown,
  Add, Cancel, Trash, Copy, File, Edit, InputStep, OutputStep, DelayStep, MessageStep, Check, Person, Key, Folder,
  OpenJob, List, Graph, Warning, Question, Rename, FullScreen, Usb, Stop, Hint, Fastening, Advanced, MultiSequence,
  Disk, Impulse, HighOutput, Paste, MoveLeft, MoveRight, Eye, Home, Barcode, Link, Calendar, Top, End, SelectAll,
  SelectNone, Filter, Upload, Download, Globe, Battery, Flag, Sun, Print, ToolLN, ScrewCount, Backup, Restore,
  Monitor, Speaker, Tray, UsbStick, MicroSd, TrayFail, Cloud, Wrench, Plug, Log,
};

// Adds compound shapes built from the base pen's primitives, in the same unit-square coordinates.
struct Pen : ProgramBitmaps::Pen {
  // A circular arrow around (x, y) from a1 to a2 with the head at a2.
  void Turn(double x, double y, double r, double a1, double a2) {
    A(x, y, r, a1, a2);
    // The head sits where the arc ends, at angle a2. The direction a2 + π/2 is the tangent
    // pointing toward increasing angle, so the head follows the arc's direction.
    double hx = x + std::cos(a2) * r, hy = y + std::sin(a2) * r;
    Head(hx, hy, a2 + M_PI / 2, 0.16);
  }
  // A head block at the top, then a shank 0.14 wide that narrows to a point at y + h, with one
  // slanted thread mark every 0.1 from y + 0.2 while below y + h - 0.08. For Fastening (y 0.1, h
  // 0.82) the marks start at 0.3, 0.4, … 0.8, giving six, and 0.9 stops the loop.
  void Screw(double x, double y, double h) {
    R(x - 0.16, y, 0.32, 0.1, true);
    Poly({x - 0.07, y + 0.1, x - 0.07, y + h - 0.06, x, y + h, x + 0.07, y + h - 0.06, x + 0.07, y + 0.1}, false);
    for (double t = y + 0.2; t < y + h - 0.08; t += 0.1) L(x - 0.07, t, x + 0.07, t + 0.05);
  }
  // Six marks in three columns at 20, 50 and 80% across and two rows at 30 and 70% down, each
  // sized 10% of the shorter side.
  void Tray(double x, double y, double w, double h) {
    R(x, y, w, h);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 2; j++) C(x + w * (0.2 + 0.3 * i), y + h * (0.3 + 0.4 * j), std::min(w, h) * 0.1, true);
  }
  // The cut corner uses w on both axes (y + w * 0.3), so it stays square whatever h is.
  void Page(double x, double y, double w, double h) {
    Poly({x, y, x + w * 0.7, y, x + w, y + w * 0.3, x + w, y + h, x, y + h}, true);
  }
};

// The save/restore pair leaves the caller's cairo state unchanged after any picture, including the
// scale and translate the Globe and DelayType drawings apply.
void Draw(cairo_t* cr, G g, double size) {
  cairo_save(cr);
  ProgramBitmaps::Pen::Begin(cr, size);
  Pen p{{cr, size}};
  switch (g) {
    case G::Left: p.Arrow(0.82, 0.5, 0.18, 0.5, 0.25); break;
    case G::Right: p.Arrow(0.18, 0.5, 0.82, 0.5, 0.25); break;
    case G::Info: p.C(0.5, 0.5, 0.38); p.L(0.5, 0.44, 0.5, 0.72); p.C(0.5, 0.3, 0.04, true); break;
    case G::Screwdriver:
      p.R(0.06, 0.32, 0.4, 0.36, true);
      p.R(0.46, 0.42, 0.1, 0.16, true);
      p.L(0.56, 0.5, 0.9, 0.5);
      p.L(0.9, 0.44, 0.9, 0.56);
      break;
    case G::Gear: {
      // A cog: eight square teeth around a ring.
      cairo_new_path(cr);
      // Sixteen arcs of π/8 each, starting at -π/16, alternate between radius 0.4 on even i
      // (teeth) and 0.3 on odd i (gaps). cairo_arc joins each arc to the end of the previous one
      // with a straight line, and those radial steps form the tooth sides. These raw cairo calls
      // multiply by size themselves.
      for (int i = 0; i < 16; i++) {
        double a0 = (i - 0.5) * M_PI / 8, a1 = (i + 0.5) * M_PI / 8, r = i % 2 ? 0.3 : 0.4;
        cairo_arc(cr, 0.5 * size, 0.5 * size, r * size, a0, a1);
      }
      cairo_close_path(cr);
      p.Stroke();
      p.C(0.5, 0.5, 0.12);
      break;
    }
    case G::Search: p.C(0.42, 0.42, 0.24); p.L(0.6, 0.6, 0.85, 0.85); break;
    case G::Lock: p.R(0.22, 0.45, 0.56, 0.42, true); p.A(0.5, 0.45, 0.18, M_PI, 2 * M_PI); break;
    // The shackle is the lock's arc moved right to centre 0.68 and started at 1.1π instead of π.
    case G::Unlock: p.R(0.22, 0.45, 0.56, 0.42, true); p.A(0.68, 0.4, 0.18, M_PI * 1.1, 2 * M_PI); break;
    case G::Minus: p.L(0.18, 0.5, 0.82, 0.5); break;
    case G::Plus: p.L(0.5, 0.18, 0.5, 0.82); p.L(0.18, 0.5, 0.82, 0.5); break;
    case G::Start: p.Poly({0.28, 0.16, 0.84, 0.5, 0.28, 0.84}, true, true); break;
    case G::Stop: p.R(0.22, 0.22, 0.56, 0.56, true); break;
    case G::Back:
      p.A(0.55, 0.52, 0.28, -M_PI / 2, M_PI / 2);
      p.L(0.55, 0.8, 0.3, 0.8);
      p.Arrow(0.6, 0.24, 0.16, 0.24, 0.18);
      break;
    case G::Next: p.Arrow(0.12, 0.5, 0.7, 0.5, 0.22); p.L(0.84, 0.22, 0.84, 0.78); break;
    case G::Register:
      p.Screw(0.32, 0.14, 0.72);
      p.L(0.7, 0.3, 0.7, 0.7);
      p.L(0.5, 0.5, 0.9, 0.5);
      break;
    case G::Release:
      p.Screw(0.32, 0.14, 0.72);
      p.L(0.55, 0.35, 0.85, 0.65);
      p.L(0.85, 0.35, 0.55, 0.65);
      break;
    // Both arrows leave a gap in the circle. Refresh spans 0.1π to 1.8π, leaving 0.3π open, and
    // Reset spans -0.4π to 1.2π.
    case G::Refresh: p.Turn(0.5, 0.5, 0.3, M_PI * 0.1, M_PI * 1.8); break;
    case G::Reset: p.Turn(0.5, 0.5, 0.32, -M_PI * 0.4, M_PI * 1.2); p.C(0.5, 0.5, 0.08, true); break;
    case G::Clear:
      p.Poly({0.15, 0.62, 0.5, 0.27, 0.82, 0.58, 0.55, 0.85, 0.38, 0.85}, true);
      p.L(0.33, 0.44, 0.65, 0.76);
      p.L(0.45, 0.85, 0.88, 0.85);
      break;
    case G::WifiAdapter:
      p.R(0.38, 0.55, 0.24, 0.35, true);
      p.A(0.5, 0.55, 0.18, M_PI * 1.25, M_PI * 1.75);
      p.A(0.5, 0.55, 0.34, M_PI * 1.25, M_PI * 1.75);
      break;
    case G::Bell:
      p.Poly({0.22, 0.72, 0.3, 0.4, 0.5, 0.2, 0.7, 0.4, 0.78, 0.72}, true);
      p.C(0.5, 0.82, 0.06, true);
      break;
    case G::Clock: p.C(0.5, 0.5, 0.36); p.Poly({0.5, 0.26, 0.5, 0.5, 0.68, 0.6}, false); break;
    case G::Network:
      p.R(0.38, 0.1, 0.24, 0.22);
      p.R(0.1, 0.68, 0.24, 0.22);
      p.R(0.66, 0.68, 0.24, 0.22);
      p.Poly({0.22, 0.68, 0.22, 0.5, 0.78, 0.5, 0.78, 0.68}, false);
      p.L(0.5, 0.32, 0.5, 0.5);
      break;
    // The arc leaves a 0.4π gap centred on 1.5π. Because y grows downward that is straight up,
    // where the stem line is drawn.
    case G::Power: p.A(0.5, 0.54, 0.3, -M_PI * 0.3, M_PI * 1.3); p.L(0.5, 0.14, 0.5, 0.48); break;
    case G::Star: {
      cairo_new_path(cr);
      // Ten points, π/5 apart from the top (-π/2), alternate between outer radius 0.4 and inner
      // radius 0.17 around (0.5, 0.53). They are closed into one path and filled once.
      for (int i = 0; i < 10; i++) {
        double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2) ? 0.17 : 0.4;
        p.T(0.5 + std::cos(a) * r, 0.53 + std::sin(a) * r);
      }
      cairo_close_path(cr);
      p.Fill();
      break;
    }
    case G::ChevronDown: p.Poly({0.18, 0.35, 0.5, 0.67, 0.82, 0.35}, false); break;
    case G::ChevronUp: p.Poly({0.18, 0.65, 0.5, 0.33, 0.82, 0.65}, false); break;
    case G::ArrowUp: p.Arrow(0.5, 0.85, 0.5, 0.15, 0.26); break;
    case G::ArrowDown: p.Arrow(0.5, 0.15, 0.5, 0.85, 0.26); break;
    case G::Add: p.C(0.5, 0.5, 0.38); p.L(0.5, 0.3, 0.5, 0.7); p.L(0.3, 0.5, 0.7, 0.5); break;
    case G::Cancel: p.L(0.22, 0.22, 0.78, 0.78); p.L(0.78, 0.22, 0.22, 0.78); break;
    case G::Trash:
      p.L(0.18, 0.24, 0.82, 0.24);
      p.Poly({0.27, 0.24, 0.32, 0.88, 0.68, 0.88, 0.73, 0.24}, false);
      p.L(0.4, 0.12, 0.6, 0.12);
      p.L(0.44, 0.38, 0.44, 0.74);
      p.L(0.56, 0.38, 0.56, 0.74);
      break;
    case G::Copy: p.R(0.14, 0.14, 0.46, 0.52); p.R(0.4, 0.34, 0.46, 0.52, false); break;
    case G::File: p.Page(0.22, 0.1, 0.56, 0.8); p.L(0.33, 0.5, 0.67, 0.5); p.L(0.33, 0.66, 0.67, 0.66); break;
    case G::Edit:
      p.Poly({0.18, 0.82, 0.22, 0.62, 0.66, 0.18, 0.82, 0.34, 0.38, 0.78}, true);
      p.L(0.56, 0.28, 0.72, 0.44);
      break;
    case G::InputStep: p.R(0.42, 0.18, 0.46, 0.64); p.Arrow(0.08, 0.5, 0.66, 0.5, 0.18); break;
    case G::OutputStep: p.R(0.12, 0.18, 0.46, 0.64); p.Arrow(0.34, 0.5, 0.92, 0.5, 0.18); break;
    case G::DelayStep:
      p.L(0.25, 0.12, 0.75, 0.12);
      p.L(0.25, 0.88, 0.75, 0.88);
      p.Poly({0.3, 0.12, 0.3, 0.25, 0.7, 0.75, 0.7, 0.88}, false);
      p.Poly({0.7, 0.12, 0.7, 0.25, 0.3, 0.75, 0.3, 0.88}, false);
      p.Poly({0.38, 0.84, 0.5, 0.7, 0.62, 0.84}, true, true);
      break;
    case G::MessageStep:
      p.Poly({0.12, 0.18, 0.88, 0.18, 0.88, 0.66, 0.45, 0.66, 0.25, 0.85, 0.28, 0.66, 0.12, 0.66}, true);
      p.L(0.26, 0.34, 0.74, 0.34);
      p.L(0.26, 0.5, 0.6, 0.5);
      break;
    case G::Check: p.Poly({0.16, 0.52, 0.4, 0.76, 0.86, 0.28}, false); break;
    case G::Person: p.C(0.5, 0.32, 0.16); p.A(0.5, 0.92, 0.34, M_PI, 2 * M_PI); break;
    case G::Key: p.C(0.3, 0.5, 0.15); p.L(0.45, 0.5, 0.88, 0.5); p.L(0.74, 0.5, 0.74, 0.68); p.L(0.86, 0.5, 0.86, 0.64); break;
    case G::Folder: p.Poly({0.1, 0.22, 0.4, 0.22, 0.48, 0.32, 0.9, 0.32, 0.9, 0.8, 0.1, 0.8}, true); break;
    case G::OpenJob:
      p.Poly({0.1, 0.22, 0.38, 0.22, 0.46, 0.32, 0.8, 0.32, 0.8, 0.44}, false);
      p.Poly({0.1, 0.22, 0.1, 0.82, 0.78, 0.82, 0.92, 0.44, 0.24, 0.44, 0.1, 0.82}, false);
      break;
    case G::List:
      for (int i = 0; i < 3; i++) {
        p.C(0.2, 0.28 + i * 0.22, 0.05, true);
        p.L(0.36, 0.28 + i * 0.22, 0.84, 0.28 + i * 0.22);
      }
      break;
    case G::Graph: p.Poly({0.14, 0.12, 0.14, 0.86, 0.88, 0.86}, false); p.Poly({0.22, 0.7, 0.4, 0.44, 0.56, 0.58, 0.84, 0.22}, false); break;
    case G::Warning: p.Poly({0.5, 0.12, 0.9, 0.84, 0.1, 0.84}, true); p.L(0.5, 0.38, 0.5, 0.6); p.C(0.5, 0.72, 0.04, true); break;
    // The arc runs from π through 2.45π, past a full turn, so it hooks back down toward the stem.
    case G::Question: p.A(0.5, 0.34, 0.18, M_PI, 2.45 * M_PI); p.L(0.5, 0.54, 0.5, 0.64); p.C(0.5, 0.8, 0.04, true); break;
    case G::Rename:
      p.R(0.08, 0.3, 0.84, 0.4);
      p.L(0.64, 0.16, 0.64, 0.84);
      p.L(0.56, 0.16, 0.72, 0.16);
      p.L(0.56, 0.84, 0.72, 0.84);
      p.L(0.2, 0.5, 0.46, 0.5);
      break;
    case G::FullScreen:
      p.Poly({0.12, 0.36, 0.12, 0.12, 0.36, 0.12}, false);
      p.Poly({0.64, 0.12, 0.88, 0.12, 0.88, 0.36}, false);
      p.Poly({0.88, 0.64, 0.88, 0.88, 0.64, 0.88}, false);
      p.Poly({0.36, 0.88, 0.12, 0.88, 0.12, 0.64}, false);
      p.R(0.32, 0.32, 0.36, 0.36);
      break;
    case G::Usb:
      p.L(0.5, 0.1, 0.5, 0.82);
      p.Poly({0.28, 0.38, 0.28, 0.55, 0.5, 0.66}, false);
      p.Poly({0.72, 0.3, 0.72, 0.45, 0.5, 0.56}, false);
      p.C(0.5, 0.84, 0.07, true);
      break;
    case G::Hint:
      p.A(0.5, 0.4, 0.26, M_PI * 0.8, M_PI * 2.2);
      p.Poly({0.3, 0.56, 0.38, 0.7, 0.62, 0.7, 0.7, 0.56}, false);
      p.L(0.4, 0.8, 0.6, 0.8);
      p.L(0.44, 0.9, 0.56, 0.9);
      break;
    case G::Fastening: p.Screw(0.5, 0.1, 0.82); break;
    case G::Advanced:
      for (int i = 0; i < 3; i++) {
        // Three slider rows at y 0.24, 0.5 and 0.76, with knobs at x 0.34, 0.64 and 0.5 in that
        // order.
        double y = 0.24 + i * 0.26, x = i == 1 ? 0.64 : i == 0 ? 0.34 : 0.5;
        p.L(0.12, y, 0.88, y);
        p.C(x, y, 0.08, true);
      }
      break;
    case G::MultiSequence:
      p.R(0.1, 0.1, 0.36, 0.24);
      p.R(0.32, 0.38, 0.36, 0.24);
      p.R(0.54, 0.66, 0.36, 0.24);
      p.L(0.28, 0.34, 0.28, 0.5);
      p.L(0.28, 0.5, 0.32, 0.5);
      p.L(0.5, 0.62, 0.5, 0.78);
      p.L(0.5, 0.78, 0.54, 0.78);
      break;
    case G::Disk: p.R(0.16, 0.16, 0.68, 0.68); p.R(0.32, 0.16, 0.36, 0.22); p.R(0.3, 0.56, 0.4, 0.28, true); break;
    case G::Impulse:
      p.Poly({0.06, 0.78, 0.18, 0.78, 0.18, 0.22, 0.26, 0.22, 0.26, 0.78, 0.42, 0.78, 0.42, 0.22, 0.5, 0.22, 0.5, 0.78,
              0.66, 0.78, 0.66, 0.22, 0.74, 0.22, 0.74, 0.78, 0.94, 0.78},
             false);
      break;
    case G::HighOutput:
      p.Poly({0.06, 0.8, 0.24, 0.8, 0.3, 0.2, 0.76, 0.2, 0.82, 0.8, 0.94, 0.8}, false);
      break;
    case G::Paste: p.R(0.2, 0.18, 0.6, 0.7); p.R(0.36, 0.1, 0.28, 0.16, true); p.L(0.32, 0.5, 0.68, 0.5); break;
    case G::MoveLeft: p.L(0.14, 0.18, 0.14, 0.82); p.Arrow(0.86, 0.5, 0.28, 0.5, 0.22); break;
    case G::MoveRight: p.L(0.86, 0.18, 0.86, 0.82); p.Arrow(0.14, 0.5, 0.72, 0.5, 0.22); break;
    case G::Eye:
      // Two arcs of radius 0.6, one centred below the square and one above, cross near x 0.2 and
      // 0.8 to form the lids.
      p.A(0.5, 0.98, 0.6, M_PI * 1.23, M_PI * 1.77);
      p.A(0.5, 0.02, 0.6, M_PI * 0.23, M_PI * 0.77);
      p.C(0.5, 0.5, 0.15);
      p.C(0.5, 0.5, 0.05, true);
      break;
    case G::Home:
      p.Poly({0.1, 0.5, 0.5, 0.14, 0.9, 0.5}, false);
      p.Poly({0.22, 0.42, 0.22, 0.86, 0.78, 0.86, 0.78, 0.42}, false);
      p.R(0.42, 0.6, 0.16, 0.26, true);
      break;
    case G::Barcode:
      // Nine bars at a pitch of 0.085. Bars 0, 3 and 6 are 0.07 wide and the rest 0.03, spanning x
      // 0.12 to 0.83; they are built as raw rectangles scaled by size and filled together.
      for (int i = 0; i < 9; i++) {
        double w = (i % 3 == 0) ? 0.07 : 0.03;
        cairo_rectangle(cr, (0.12 + i * 0.085) * size, 0.2 * size, w * size, 0.6 * size);
      }
      p.Fill();
      break;
    case G::Link: p.R(0.08, 0.36, 0.46, 0.28); p.R(0.46, 0.36, 0.46, 0.28); break;
    case G::Calendar: p.R(0.14, 0.2, 0.72, 0.66); p.L(0.14, 0.38, 0.86, 0.38); p.L(0.34, 0.1, 0.34, 0.28); p.L(0.66, 0.1, 0.66, 0.28); break;
    case G::Top: p.L(0.16, 0.14, 0.84, 0.14); p.Arrow(0.5, 0.88, 0.5, 0.3, 0.24); break;
    case G::End: p.L(0.16, 0.86, 0.84, 0.86); p.Arrow(0.5, 0.12, 0.5, 0.7, 0.24); break;
    case G::SelectAll:
      p.R(0.08, 0.08, 0.5, 0.5);
      p.R(0.42, 0.42, 0.5, 0.5);
      p.Poly({0.52, 0.66, 0.64, 0.78, 0.84, 0.54}, false);
      break;
    case G::SelectNone: p.R(0.14, 0.14, 0.72, 0.72); p.L(0.34, 0.34, 0.66, 0.66); p.L(0.66, 0.34, 0.34, 0.66); break;
    case G::Filter: p.Poly({0.1, 0.16, 0.9, 0.16, 0.58, 0.52, 0.58, 0.86, 0.42, 0.76, 0.42, 0.52}, true); break;
    case G::Upload: p.Poly({0.14, 0.64, 0.14, 0.86, 0.86, 0.86, 0.86, 0.64}, false); p.Arrow(0.5, 0.7, 0.5, 0.12, 0.22); break;
    case G::Download: p.Poly({0.14, 0.64, 0.14, 0.86, 0.86, 0.86, 0.86, 0.64}, false); p.Arrow(0.5, 0.12, 0.5, 0.7, 0.22); break;
    // Scaling x by 0.45 turns the second circle into an ellipse 0.45 as wide, and its centre 0.5 /
    // 0.45 maps back to x 0.5. The inner save/restore drops the scale before the next drawing.
    case G::Globe: p.C(0.5, 0.5, 0.38); p.L(0.12, 0.5, 0.88, 0.5); cairo_save(cr); cairo_scale(cr, 0.45, 1); p.C(0.5 / 0.45, 0.5, 0.38); cairo_restore(cr); break;
    case G::Battery: p.R(0.1, 0.3, 0.7, 0.4); p.R(0.82, 0.42, 0.08, 0.16, true); p.R(0.18, 0.38, 0.34, 0.24, true); break;
    case G::Flag: p.L(0.22, 0.1, 0.22, 0.9); p.Poly({0.22, 0.14, 0.82, 0.14, 0.68, 0.32, 0.82, 0.5, 0.22, 0.5}, true, true); break;
    case G::Sun:
      p.C(0.5, 0.5, 0.16, true);
      for (int i = 0; i < 8; i++) {
        double a = i * M_PI / 4;
        p.L(0.5 + std::cos(a) * 0.28, 0.5 + std::sin(a) * 0.28, 0.5 + std::cos(a) * 0.4, 0.5 + std::sin(a) * 0.4);
      }
      break;
    case G::Print: p.R(0.1, 0.36, 0.8, 0.36); p.R(0.28, 0.12, 0.44, 0.24); p.R(0.28, 0.6, 0.44, 0.3, true); break;
    case G::ToolLN:
      p.R(0.1, 0.2, 0.52, 0.26, true);
      p.Poly({0.24, 0.46, 0.2, 0.88, 0.38, 0.88, 0.42, 0.46}, true, true);
      p.L(0.62, 0.33, 0.92, 0.33);
      break;
    case G::ScrewCount:
      p.Screw(0.3, 0.12, 0.78);
      p.L(0.6, 0.4, 0.92, 0.4);
      p.L(0.6, 0.62, 0.92, 0.62);
      p.L(0.7, 0.28, 0.66, 0.74);
      p.L(0.86, 0.28, 0.82, 0.74);
      break;
    case G::Backup: p.R(0.12, 0.5, 0.76, 0.38); p.Arrow(0.5, 0.72, 0.5, 0.1, 0.2); p.C(0.26, 0.7, 0.04, true); break;
    case G::Restore: p.R(0.12, 0.5, 0.76, 0.38); p.Arrow(0.5, 0.08, 0.5, 0.7, 0.2); p.C(0.26, 0.7, 0.04, true); break;
    case G::Monitor: p.R(0.1, 0.14, 0.8, 0.54); p.L(0.5, 0.68, 0.5, 0.84); p.L(0.3, 0.86, 0.7, 0.86); break;
    case G::Speaker:
      p.Poly({0.12, 0.38, 0.3, 0.38, 0.52, 0.18, 0.52, 0.82, 0.3, 0.62, 0.12, 0.62}, true, true);
      p.A(0.52, 0.5, 0.18, -M_PI / 3, M_PI / 3);
      p.A(0.52, 0.5, 0.32, -M_PI / 3, M_PI / 3);
      break;
    case G::Tray: p.Tray(0.08, 0.24, 0.84, 0.52); break;
    case G::TrayFail:
      p.Tray(0.08, 0.18, 0.7, 0.44);
      p.L(0.6, 0.62, 0.9, 0.92);
      p.L(0.9, 0.62, 0.6, 0.92);
      break;
    case G::UsbStick:
      p.R(0.3, 0.34, 0.4, 0.56, true);
      p.R(0.36, 0.1, 0.28, 0.24);
      p.L(0.45, 0.2, 0.45, 0.24);
      p.L(0.55, 0.2, 0.55, 0.24);
      break;
    case G::MicroSd:
      p.Poly({0.24, 0.1, 0.76, 0.1, 0.76, 0.9, 0.24, 0.9, 0.24, 0.5, 0.3, 0.44, 0.24, 0.38}, true);
      for (int i = 0; i < 4; i++) p.L(0.38 + i * 0.1, 0.16, 0.38 + i * 0.1, 0.3);
      break;
    case G::Cloud:
      p.A(0.34, 0.58, 0.2, M_PI * 0.5, M_PI * 1.5);
      p.A(0.54, 0.42, 0.22, M_PI * 1.05, M_PI * 1.9);
      p.A(0.72, 0.6, 0.18, -M_PI * 0.4, M_PI * 0.5);
      p.L(0.34, 0.78, 0.72, 0.78);
      break;
    case G::Wrench:
      p.A(0.3, 0.3, 0.18, M_PI * 0.15, M_PI * 1.85);
      p.L(0.42, 0.42, 0.86, 0.86);
      break;
    case G::Plug:
      p.R(0.28, 0.3, 0.44, 0.32, true);
      p.L(0.4, 0.1, 0.4, 0.3);
      p.L(0.6, 0.1, 0.6, 0.3);
      p.L(0.5, 0.62, 0.5, 0.9);
      break;
    case G::Log:
      p.R(0.2, 0.1, 0.62, 0.8);
      for (int i = 0; i < 4; i++) p.L(0.32, 0.28 + i * 0.14, 0.7, 0.28 + i * 0.14);
      p.L(0.12, 0.25, 0.26, 0.25);
      p.L(0.12, 0.75, 0.26, 0.75);
      break;
  }
  cairo_restore(cr);
}

// One frame's picture plus the text the screens use for it.
struct Named {
  G glyph;
  const char* meaning;  // null: not named by the screens
};

// The pictures of frames 0..87 before the per-size changes.
const std::array<Named, kCommonFrames> kBase = {{
    {G::Left, nullptr}, {G::Right, nullptr}, {G::Info, nullptr},
    {G::Screwdriver, "screwdriver: tool, fastening step, Tool tab"},
    {G::Gear, "page and parameter titles, graph Setting"},
    {G::Search, nullptr}, {G::Lock, nullptr},
    {G::Minus, "minus"},
    {G::Start, "Start"},
    {G::Back, "back, previous"},
    {G::Next, "next, skip"},
    {G::Refresh, nullptr},
    {G::Clear, "clear"},
    {G::Unlock, nullptr},
    {G::WifiAdapter, "Wi-Fi adapter"},
    {G::Bell, nullptr}, {G::Clock, nullptr},
    {G::Reset, "reset job or step, alarm reset"},
    {G::Network, "network"},
    {G::Power, nullptr}, {G::Star, nullptr},
    {G::ChevronDown, "down, drop-down, fold open"},
    {G::ChevronUp, "up, folded"},
    {G::ArrowUp, "up"},
    {G::ArrowDown, "down"},
    {G::Add, "new, add"},
    {G::Cancel, "cancel, clear, close"},
    {G::Copy, "copy"},
    {G::Edit, "edit"},
    {G::InputStep, "input step"},
    {G::OutputStep, "output step, Output tab"},
    {G::DelayStep, "delay step"},
    {G::MessageStep, "message step"},
    {G::Check, "save, check"},
    {G::Person, nullptr}, {G::Key, nullptr},
    {G::Folder, "folder"},
    {G::OpenJob, "open job"},
    {G::List, nullptr}, {G::Graph, nullptr}, {G::Warning, nullptr}, {G::Question, nullptr},
    {G::Rename, "rename"},
    {G::FullScreen, "full screen"},
    {G::Usb, nullptr},
    {G::Stop, "stop"},
    {G::Hint, "hint"},
    {G::Fastening, "Fastening tab"},
    {G::Advanced, "Advanced tab"},
    {G::MultiSequence, "Multi-sequence tab"},
    {G::Disk, nullptr},
    {G::Impulse, "impulse column"},
    {G::HighOutput, "high output column"},
    {G::Paste, nullptr},
    {G::MoveLeft, "move left"},
    {G::MoveRight, "move right"},
    {G::Eye, nullptr},
    {G::Home, "home, back home"},
    {G::Barcode, "barcode"},
    {G::Link, nullptr}, {G::Calendar, nullptr},
    {G::Top, "top"},
    {G::End, "end"},
    {G::SelectAll, "select all"},
    {G::SelectNone, "cancel selection"},
    {G::Filter, nullptr}, {G::Upload, nullptr}, {G::Download, nullptr}, {G::Globe, nullptr},
    {G::Battery, nullptr}, {G::Flag, nullptr}, {G::Sun, nullptr}, {G::Print, nullptr},
    {G::ToolLN, "LN-family tool"},
    {G::ScrewCount, "screw-count tab"},
    {G::Trash, nullptr},
    {G::Backup, "backup"},
    {G::Restore, "restore"},
    {G::Monitor, nullptr}, {G::Speaker, nullptr},
    {G::Tray, "tray"},
    {G::UsbStick, "USB storage"},
    {G::MicroSd, "micro SD"},
    {G::TrayFail, "tray failure"},
    {G::Cloud, nullptr}, {G::Wrench, nullptr}, {G::Plug, nullptr},
    {G::Log, "Log"},
}};

// Replaces frame `frame` of the strip of one size; frame must be below kCommonFrames, since Table
// indexes without a check.
struct Change {
  int size, frame;
  Named named;
};
// Where a size gives a frame another picture.
const Change kChanges[] = {
    {30, 8, {G::Plus, "plus"}},
    {40, 26, {G::Trash, "delete"}},
    {40, 27, {G::File, "file"}},
    {40, 42, {G::Rename, "edit icon of registered-tool rows"}},
    {60, 9, {G::Register, "Register"}},
    {60, 10, {G::Release, "Release"}},
};

// Copies kBase and applies every change for this size in list order. Sizes without entries (20,
// 50, 70, or any unlisted size) get kBase as is. At 40, frames 26 and 27 become Trash and File,
// and frame 42 keeps its picture but gets a different meaning.
std::array<Named, kCommonFrames> Table(int size) {
  auto t = kBase;
  for (const auto& c : kChanges)
    if (c.size == size) t[c.frame] = c.named;
  return t;
}

// ---- lamps, LEDs and other strips -------------------------------------------------

// A lamp: inputs round, outputs square; lit ones glow in their colour.
void Lamp(cairo_t* cr, double w, bool output, bool lit, Graphics::Color colour) {
  // c is the centre and r = 0.36w; at w 45 that gives c 22.5 and r 16.2. The glow is a radial
  // gradient from r * 0.6 (9.72) out to the frame edge 22.5, going from the colour at half alpha
  // to transparent, and cairo_paint spreads it over the whole frame.
  double c = w / 2, r = w * 0.36;
  if (lit) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, r * 0.6, c, c, w / 2);
    cairo_pattern_add_color_stop_rgba(glow, 0, Graphics::Red(colour) / 255.0, Graphics::Green(colour) / 255.0,
                                      Graphics::Blue(colour) / 255.0, 0.5);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0, 0, 0, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
  }
  cairo_new_path(cr);
  // Outputs get a square of side 1.7r (27.54 at w 45) centred on c, and inputs get a circle of
  // radius r.
  if (output)
    cairo_rectangle(cr, c - r * 0.85, c - r * 0.85, r * 1.7, r * 1.7);
  else
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  Graphics::SetSource(cr, lit ? colour : Graphics::Hex(0x5A5A5A));
  // fill_preserve keeps the shape path so the same outline can be stroked next. The outline width
  // is 5% of w but at least 1.5: 2.25 at 45, and 1.5 at 20 or below 30.
  cairo_fill_preserve(cr);
  Graphics::SetSource(cr, lit ? Graphics::Hex(0xFFFFFF, 153) : Graphics::Hex(0x3A3A3A));
  cairo_set_line_width(cr, std::max(1.5, w * 0.05));
  cairo_stroke(cr);
  // cairo_stroke has cleared the path, so this arc starts a fresh shape up and left of centre.
  if (lit) {  // a highlight
    cairo_arc(cr, c - r * 0.3, c - r * 0.3, r * 0.25, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
  }
}

// Frames count from 0: f >= 2 selects the square output shape in BusyOrange, and even f selects
// the lit state.
void LampStrip(Resources::Bitmap& b, int size) {
  // 0 input on (met), 1 input off (waiting), 2 output on (driven), 3 output off (idle).
  Resources::MakeStrip(b, size, size, 4, false, [](cairo_t* cr, int f, double w, double) {
    Lamp(cr, w, f >= 2, f % 2 == 0, f >= 2 ? Palette::BusyOrange : Palette::OkGreen);
  });
}

// The other registered strips with each frame's meaning, in frame order. BitmapLamp45 and
// BitmapLed45 are both drawn by LampStrip at 45, so they share pictures and differ only in name
// and listed meanings.
const std::vector<Strip> kOthers = {
    {"BitmapLamp45", 45, 45, {"input met", "input waiting", "output driven", "output idle"}},
    {"BitmapLed45", 45, 45, {"input on", "input off", "output on", "output off"}},
    {"BitmapLed60", 60, 60, {"input on", "input off", "output lit", "output dark"}},
    {"BitmapDelayType", 100, 100, {"time delay", "barcode delay"}},
    {"BitmapHoldIcon", 40, 40, {"not holding (dark grey)", "holding (red)"}},
};

}  // namespace

// A function-local static, built on the first call and returned by reference afterwards.
const std::vector<int>& CommonSizes() {
  static const std::vector<int> sizes = {20, 30, 40, 50, 60, 70};
  return sizes;
}

// Tables are cached per size, and frames whose meaning is null are left out of the map. The
// returned reference stays valid across later calls, because inserting a new size into a std::map
// never moves existing entries. Any int is accepted; an unlisted size gets the kBase meanings.
const std::map<int, std::string>& CommonMeanings(int size) {
  static std::map<int, std::map<int, std::string>> tables;
  auto it = tables.find(size);
  if (it != tables.end()) return it->second;
  auto& m = tables[size];
  auto t = Table(size);
  for (int f = 0; f < kCommonFrames; f++)
    if (t[f].meaning) m[f] = t[f].meaning;
  return m;
}

// True only when both indices lie in 0..kCommonFrames - 1 and name the same picture at this size.
// With 75 as the kBase Trash frame, (40, 26, 75) is true since the change makes 26 Trash at 40,
// while (30, 26, 75) is false because 26 stays Cancel. Each call rebuilds the table.
bool SamePicture(int size, int a, int b) {
  auto t = Table(size);
  return a >= 0 && b >= 0 && a < kCommonFrames && b < kCommonFrames && t[a].glyph == t[b].glyph;
}

const std::vector<Strip>& OtherStrips() { return kOthers; }

// One BitmapCommonIcons strip per common size, each lambda capturing its size so that it builds
// and draws that size's table when the registry runs it.
void Register() {
  for (int size : CommonSizes()) {
    Resources::RegisterBitmap("BitmapCommonIcons" + std::to_string(size), [size](Resources::Bitmap& b) {
      auto t = Table(size);
      Resources::MakeStrip(b, size, size, kCommonFrames, true,
                           [&t](cairo_t* cr, int f, double w, double) { Draw(cr, t[f].glyph, w); });
    });
  }
  Resources::RegisterBitmap("BitmapLamp45", [](Resources::Bitmap& b) { LampStrip(b, 45); });
  Resources::RegisterBitmap("BitmapLed45", [](Resources::Bitmap& b) { LampStrip(b, 45); });
  Resources::RegisterBitmap("BitmapLed60", [](Resources::Bitmap& b) { LampStrip(b, 60); });
  // Frame 1 draws the barcode scaled to 75%, then moves the origin to the centre. At w 100 the
  // CLEAR operator erases a circle of radius 26 centred at (75, 75), and the clock is drawn into
  // it at half size; its circle of radius 0.36 × 50 = 18 around the same centre fits inside the
  // cleared hole. Restoring OVER before drawing is needed, or the clock would erase too.
  Resources::RegisterBitmap("BitmapDelayType", [](Resources::Bitmap& b) {
    Resources::MakeStrip(b, 100, 100, 2, true, [](cairo_t* cr, int f, double w, double) {
      if (f == 0) {
        Draw(cr, G::DelayStep, w);
        return;
      }
      cairo_save(cr);
      cairo_scale(cr, 0.75, 0.75);
      Draw(cr, G::Barcode, w);
      cairo_restore(cr);
      cairo_save(cr);
      cairo_translate(cr, w * 0.5, w * 0.5);
      cairo_set_source_rgba(cr, 0, 0, 0, 0);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_arc(cr, w * 0.25, w * 0.25, w * 0.26, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      cairo_set_source_rgba(cr, 1, 1, 1, 1);
      Draw(cr, G::Clock, w * 0.5);
      cairo_restore(cr);
    });
  });
  Resources::RegisterBitmap("BitmapHoldIcon", [](Resources::Bitmap& b) {
    // Frame 0 is grey and frame 1 red. At w 40 the ring has radius 16.8 and line width 2.8, and
    // the bars are 4 × 16 at x 13.6 and 22.4. The stroke clears the path, so the two bars are
    // filled as a separate shape in the same colour.
    Resources::MakeStrip(b, 40, 40, 2, false, [](cairo_t* cr, int f, double w, double) {
      Graphics::SetSource(cr, f == 0 ? Palette::InkSoft : Palette::NgRed);
      cairo_arc(cr, w / 2, w / 2, w * 0.42, 0, 2 * M_PI);
      cairo_set_line_width(cr, w * 0.07);
      cairo_stroke(cr);
      cairo_rectangle(cr, w * 0.34, w * 0.3, w * 0.1, w * 0.4);  // pause bars: the list holds still
      cairo_rectangle(cr, w * 0.56, w * 0.3, w * 0.1, w * 0.4);
      cairo_fill(cr);
    });
  });
}

}  // namespace Icons
