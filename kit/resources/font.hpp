// Fonts: FreeType faces from the system's font files, by pixel height.
#pragma once

#include <cairo.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/core/object.hpp"
#include "kit/core/string.hpp"

namespace Resources {

class Font : public Core::Object {
 public:
  ~Font() override;
  // Opens the first of the files that exists (a ';'-separated list) at a
  // size whose ascent + descent is height pixels.
  bool Load(const std::string& name, const std::string& files, int height);

  const std::string& Name() const { return name_; }
  int Height() const { return ascent_ + descent_; }
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  // Horizontal advance of one character and of a whole string, in pixels.
  double Advance(char16_t c);
  double TextWidth(const Core::String& s);
  // How far the glyph of c reaches left of its pen start and right of its
  // advance (0 when it stays within).
  double LeftOverhang(char16_t c);
  double RightOverhang(char16_t c);
  // The box the glyphs of s cover, from the pen start on the baseline (x right,
  // y down); false when s draws nothing (empty or blanks).
  bool Ink(const Core::String& s, double& x1, double& y1, double& x2, double& y2);
  // Draws s with its baseline starting at (x, y) in the current source.
  void Draw(cairo_t* cr, const Core::String& s, double x, double y);
  // The glyphs of s placed with the baseline starting at (x, y), and drawing
  // them (as Draw does).
  std::vector<cairo_glyph_t> Glyphs(const Core::String& s, double x, double y);
  void DrawGlyphs(cairo_t* cr, const std::vector<cairo_glyph_t>& glyphs);
  cairo_scaled_font_t* Scaled() const { return scaled_; }
  const std::string& File() const { return file_; }

 private:
  std::string name_, file_;
  int ascent_ = 0, descent_ = 0;
  cairo_font_face_t* face_ = nullptr;
  cairo_scaled_font_t* scaled_ = nullptr;
  std::unordered_map<char16_t, double> advances_;
  std::unordered_map<char16_t, std::pair<double, double>> overhangs_;
};

// Named fonts: N normal, E emphasised, S another face, the number is the
// pixel height. An unknown name is an error, logged once, and gives FontN25.
Core::Ref<Font> GetFont(const std::string& name);

#define QTD_FONTS(X) \
  X(FontN19) X(FontN22) X(FontN23) X(FontN25) X(FontN30) X(FontN40) X(FontN60) \
  X(FontE25) X(FontE26) X(FontE30) X(FontE50) X(FontE60) X(FontE80) X(FontE100) \
  X(FontS15) X(FontS16) X(FontS19) X(FontS22) X(FontS25) X(FontS30) X(FontS40) X(FontS50) X(FontS60) \
  X(FontLogo1) X(FontLogo2) X(FontLogo3)

#define QTD_FONT_FN(n) inline Core::Ref<Font> n() { return GetFont(#n); }
QTD_FONTS(QTD_FONT_FN)
#undef QTD_FONT_FN

}  // namespace Resources
