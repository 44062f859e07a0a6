/*
 * Loads fonts from TrueType files and measures and draws text through cairo. GetFont looks up a
 * name in a fixed table of file lists and pixel heights, then Font::Load opens the first file that
 * exists through FreeType and builds a cairo scaled font sized so the face's ascender-to-descender
 * span is the requested height. If no FreeType face can be made, a cairo toy "sans-serif" face is
 * used instead. Per-character advances and overhangs are cached on the Font after first
 * measurement, and loaded fonts are cached by name for the life of the process.
 */
#include "kit/resources/font.hpp"

#include "kit/resources/bitmap.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <sstream>
#include <sys/stat.h>

namespace Resources {

namespace {

// Created once on first call and never released; Load skips FreeType entirely when this is null.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

// Only the address matters: it tags the FT_Face stored on the cairo face so it can be released
// along with it.
const cairo_user_data_key_t kFaceKey{};

// Only regular files count, so a directory of the same name is skipped in favour of the next
// candidate.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Bare file names in a spec are joined to this directory; names containing '/' are used as given.
const char* kDir = "/usr/share/fonts/truetype/dejavu/";

struct FontSpec {
  const char* files;
  int height;
};

// Faces: N DejaVu Sans, E DejaVu Sans Bold, S DejaVu Sans Condensed, logos DejaVu Serif Bold.
bool Lookup(const std::string& name, FontSpec& entry) {
  // Files are tried left to right after ';', so later names act as fallbacks when earlier files
  // are absent.
  static const std::unordered_map<std::string, FontSpec> table = {
      {"FontN19", {"DejaVuSans.ttf", 19}},   {"FontN22", {"DejaVuSans.ttf", 22}},
      {"FontN23", {"DejaVuSans.ttf", 23}},   {"FontN25", {"DejaVuSans.ttf", 25}},
      {"FontN30", {"DejaVuSans.ttf", 30}},   {"FontN40", {"DejaVuSans.ttf", 40}},
      {"FontN60", {"DejaVuSans.ttf", 60}},   {"FontE25", {"DejaVuSans-Bold.ttf", 25}},
      {"FontE26", {"DejaVuSans-Bold.ttf", 26}}, {"FontE30", {"DejaVuSans-Bold.ttf", 30}},
      {"FontE50", {"DejaVuSans-Bold.ttf", 50}}, {"FontE60", {"DejaVuSans-Bold.ttf", 60}},
      {"FontE80", {"DejaVuSans-Bold.ttf", 80}},   {"FontE100", {"DejaVuSans-Bold.ttf", 100}},
      {"FontS15", {"DejaVuSansCondensed.ttf;DejaVuSans.ttf", 15}},
      {"FontS16", {"DejaVuSansCondensed.ttf;DejaVuSans.ttf", 16}},
      {"FontS19", {"DejaVuSansCondensed.ttf;DejaVuSans.ttf", 19}},
      {"FontS22", {"DejaVuSansCondensed.ttf;DejaVuSans.ttf", 22}},
      {"FontS25", {"DejaVuSansCondensed.ttf;DejaVuSans.ttf", 25}},
      {"FontS30", {"DejaVuSansCondensed.ttf;DejaVuSans.ttf", 30}},
      {"FontS40", {"DejaVuSansCondensed.ttf;DejaVuSans.ttf", 40}},
      {"FontS50", {"DejaVuSansCondensed.ttf;DejaVuSans.ttf", 50}},
      {"FontS60", {"DejaVuSansCondensed.ttf;DejaVuSans.ttf", 60}},
      {"FontLogo1", {"DejaVuSerif-Bold.ttf;DejaVuSans-Bold.ttf", 90}},
      {"FontLogo2", {"DejaVuSerif.ttf;DejaVuSans.ttf", 90}},
      {"FontLogo3", {"DejaVuSerif.ttf;DejaVuSans.ttf", 30}},
  };
  auto it = table.find(name);
  if (it == table.end()) return false;
  entry = it->second;
  return true;
}

}  // namespace

// Scaled font first, since it holds a reference to the face; the FT_Face goes when cairo drops the
// face's last reference.
Font::~Font() {
  if (scaled_) cairo_scaled_font_destroy(scaled_);
  if (face_) cairo_font_face_destroy(face_);
}

bool Font::Load(const std::string& name, const std::string& files, int height) {
  name_ = name;
  std::stringstream ss(files);
  std::string f;
  while (std::getline(ss, f, ';')) {
    // For example "DejaVuSans.ttf" becomes kDir + "DejaVuSans.ttf", while "/opt/x.ttf" is kept as
    // is.
    std::string path = f.find('/') == std::string::npos ? kDir + f : f;
    if (Exists(path)) {
      file_ = path;
      break;
    }
  }
  double emScale = 1.0;
  if (!file_.empty() && Library()) {
    FT_Face ft = nullptr;
    if (FT_New_Face(Library(), file_.c_str(), 0, &ft) == 0) {
      face_ = cairo_ft_font_face_create_for_ft_face(ft, 0);
      // Ties the FT_Face's lifetime to the cairo face: FT_Done_Face runs when cairo destroys the
      // face.
      cairo_font_face_set_user_data(face_, &kFaceKey, ft, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
      // Ratio of the face's full vertical extent to its em; for example, 2400 units over a
      // 2048-unit em gives 1.171875.
      if (ft->units_per_EM > 0) emScale = double(ft->ascender - ft->descender) / ft->units_per_EM;
    }
  }
  if (!face_) {
    face_ = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // The toy face has no FreeType metrics to read, so a fixed ratio of 1.17 is used.
    emScale = 1.17;
  }
  // Em size that makes the extent equal height: with a ratio of 1.171875 and height 25, size is
  // about 21.33 pixels.
  double size = height / emScale;
  cairo_matrix_t fm, ctm;
  cairo_matrix_init_scale(&fm, size, size);
  cairo_matrix_init_identity(&ctm);
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_ON);
  scaled_ = cairo_scaled_font_create(face_, &fm, &ctm, opt);
  cairo_font_options_destroy(opt);
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(scaled_, &fe);
  ascent_ = int(std::lround(fe.ascent));
  // Descent is whatever remains of height, so Height() equals height unless the rounded ascent
  // exceeds it, in which case descent is clamped to 0.
  descent_ = height - ascent_;
  if (descent_ < 0) descent_ = 0;
  // True whenever a listed file exists, even if FreeType then failed and the toy face is in use.
  return !file_.empty();
}

// Measures the character alone as UTF-8 and caches its x_advance, so kerning between neighbours is
// never included.
double Font::Advance(char16_t c) {
  auto it = advances_.find(c);
  if (it != advances_.end()) return it->second;
  std::string u = Core::ToUtf8(Core::String(1, c));
  cairo_text_extents_t te;
  cairo_scaled_font_text_extents(scaled_, u.c_str(), &te);
  advances_[c] = te.x_advance;
  return te.x_advance;
}

double Font::TextWidth(const Core::String& s) {
  double w = 0;
  for (char16_t c : s) w += Advance(c);
  return w;
}

// Fills both overhangs in one entry. Blank glyphs leave x1 = x2 = 0 and yield 0 on both sides; ink
// from -1.5 to 12 with an advance of 10 gives 1.5 left and 2 right.
double Font::LeftOverhang(char16_t c) {
  auto it = overhangs_.find(c);
  if (it == overhangs_.end()) {
    double x1 = 0, y1, x2 = 0, y2;
    Ink(Core::String(1, c), x1, y1, x2, y2);
    it = overhangs_.emplace(c, std::make_pair(std::max(0.0, -x1), std::max(0.0, x2 - Advance(c)))).first;
  }
  return it->second.first;
}

double Font::RightOverhang(char16_t c) {
  // Makes sure the entry exists, so the operator[] below finds it rather than inserting zeros.
  LeftOverhang(c);
  return overhangs_[c].second;
}

bool Font::Ink(const Core::String& s, double& x1, double& y1, double& x2, double& y2) {
  if (s.empty()) return false;
  cairo_text_extents_t te;
  cairo_scaled_font_text_extents(scaled_, Core::ToUtf8(s).c_str(), &te);
  // Blanks and strings without ink report false and leave the outputs untouched.
  if (te.width <= 0 || te.height <= 0) return false;
  x1 = te.x_bearing;
  y1 = te.y_bearing;
  x2 = te.x_bearing + te.width;
  y2 = te.y_bearing + te.height;
  return true;
}

void Font::Draw(cairo_t* cr, const Core::String& s, double x, double y) { DrawGlyphs(cr, Glyphs(s, x, y)); }

std::vector<cairo_glyph_t> Font::Glyphs(const Core::String& s, double x, double y) {
  std::vector<cairo_glyph_t> out;
  if (s.empty()) return out;
  std::string u = Core::ToUtf8(s);
  cairo_glyph_t* glyphs = nullptr;
  int n = 0;
  // On a conversion error an empty vector is returned, which makes DrawGlyphs draw nothing.
  if (cairo_scaled_font_text_to_glyphs(scaled_, x, y, u.c_str(), int(u.size()), &glyphs, &n, nullptr, nullptr,
                                       nullptr) != CAIRO_STATUS_SUCCESS)
    return out;
  // Copies cairo's array into the vector so it can be freed straight away.
  out.assign(glyphs, glyphs + n);
  cairo_glyph_free(glyphs);
  return out;
}

void Font::DrawGlyphs(cairo_t* cr, const std::vector<cairo_glyph_t>& glyphs) {
  if (glyphs.empty()) return;
  // Set on every call because the caller's context may hold another font.
  cairo_set_scaled_font(cr, scaled_);
  cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
}

Core::Ref<Font> GetFont(const std::string& name) {
  static std::unordered_map<std::string, Core::Ref<Font>> fonts;
  auto it = fonts.find(name);
  if (it != fonts.end()) return it->second;
  FontSpec entry;
  if (!Lookup(name, entry)) {
    ReportMissingResource("font", name);
    // Unknown names are not cached and fall back to FontN25. If FontN25 itself were missing, null
    // ends the recursion.
    return name == "FontN25" ? nullptr : GetFont("FontN25");
  }
  auto f = Core::New<Font>();
  // Cached even when Load finds no file, so the fallback face is reused rather than retried.
  f->Load(name, entry.files, entry.height);
  fonts[name] = f;
  return f;
}

}  // namespace Resources
