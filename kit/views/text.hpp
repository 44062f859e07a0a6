// Plain text in one font and colour.
#pragma once

#include <functional>
#include <vector>

#include "kit/resources/font.hpp"
#include "kit/views/base.hpp"
#include "kit/views/text_layout.hpp"

namespace Views {

// Plain text in one font and colour.
class Text : public Core::View {
 public:
  void SetString(const String& s);
  void SetString(const char* utf8) { SetString(Core::S(utf8)); }
  const String& GetString() const { return string_; }
  void SetFont(const Ref<Resources::Font>& f);
  Ref<Resources::Font> GetFont() const { return font_; }
  void SetColor(Color c);
  Color GetColor() const { return color_; }
  // TextAlign flags; default centred both ways.
  void SetAlignment(uint32_t a);
  uint32_t GetAlignment() const { return align_; }
  void SetWrapText(bool on);
  bool GetWrapText() const { return wrap_; }
  void SetEllipsis(bool on);
  bool GetEllipsis() const { return ellipsis_; }
  // Blank space left and right of the text, in pixels.
  void SetPadding(int px);
  int GetPadding() const { return padding_; }
  void SetBounds(const Rect& r) override;

  // The laid-out lines as shown (specials resolved, wrapped, ellipsis applied).
  std::vector<String> Lines();
  const std::vector<TextLine>& Layout();
  // Width and height the text needs.
  Point GetContentSize();
  // The area the drawn glyphs cover, in the owner's coordinates, before
  // clipping to the bounds; false when nothing is drawn.
  bool InkBounds(double& x1, double& y1, double& x2, double& y2);

  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;
  String InspectText() const override { return string_; }
  bool InspectColor(uint32_t& c) const override { c = color_; return true; }
  std::string InspectDetails() const override;

 protected:
  virtual std::vector<StyledChar> Read() const { return ReadText(string_); }
  virtual LayoutParams Params() const;
  virtual Color RunColor(uint8_t index) const { return color_; }
  void Relayout();
  // Calls put for each run as drawn with its view at origin: its face, the
  // pen start and the baseline.
  void Place(Point origin, const std::function<void(const TextRun&, Resources::Font&, double x, double base)>& put);
  String string_;
  Ref<Resources::Font> font_;
  Color color_ = Graphics::Black;
  uint32_t align_ = AlignHorzCenter | AlignVertCenter;
  bool wrap_ = false;
  bool ellipsis_ = false;
  int padding_ = 0;
  bool dirty_ = true;
  std::vector<TextLine> lines_;
  // The glyphs of each run as last drawn (per run of the layout, in order),
  // kept while the layout, face and place stay.
  struct KeptRun {
    const Resources::Font* font = nullptr;
    double x = 0, base = 0;
    std::vector<cairo_glyph_t> glyphs;
  };
  std::vector<KeptRun> kept_;
};

}  // namespace Views
