// The kit's views: rectangles, lines, borders, texts, images, frames,
// rotated images and stroked paths.
#pragma once

#include <vector>

#include "kit/core/view.hpp"
#include "kit/graphics/color.hpp"
#include "kit/graphics/path.hpp"
#include "kit/resources/bitmap.hpp"
#include "kit/resources/font.hpp"
#include "kit/views/text_layout.hpp"

namespace Views {

using Core::Point;
using Core::Rect;
using Core::Ref;
using Core::String;
using Graphics::Color;

class Rectangle : public Core::View {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c);
  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;
  bool InspectColor(uint32_t& c) const override { c = color_; return true; }

 private:
  Color color_ = Graphics::Black;
};

// A rectangular outline of Width pixels inside the bounds.
class Border : public Core::View {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c);
  int GetWidth() const { return width_; }
  void SetWidth(int w);
  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;
  bool InspectColor(uint32_t& c) const override { c = color_; return true; }

 private:
  Color color_ = Graphics::Black;
  int width_ = 1;
};

// A straight line between two points (owner coordinates); the bounds follow them.
class Line : public Core::View {
 public:
  void SetPoints(Point p1, Point p2);
  Point Point1() const { return p1_; }
  Point Point2() const { return p2_; }
  Color GetColor() const { return color_; }
  void SetColor(Color c);
  int GetWidth() const { return width_; }
  void SetWidth(int w);
  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;
  bool InspectColor(uint32_t& c) const override { c = color_; return true; }

 private:
  void Fit();
  Point p1_, p2_;
  Color color_ = Graphics::Black;
  int width_ = 1;
};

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

  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;
  String InspectText() const override { return string_; }
  bool InspectColor(uint32_t& c) const override { c = color_; return true; }
  std::string InspectDetails() const override;

 protected:
  virtual std::vector<StyledChar> Read() const { return ReadText(string_); }
  virtual LayoutParams Params() const;
  virtual Color RunColor(uint8_t index) const { return color_; }
  void Relayout();
  String string_;
  Ref<Resources::Font> font_;
  Color color_ = Graphics::Black;
  uint32_t align_ = AlignHorzCenter | AlignVertCenter;
  bool wrap_ = false;
  bool ellipsis_ = false;
  int padding_ = 0;
  bool dirty_ = true;
  std::vector<TextLine> lines_;
};

// Text with markup: {parc} centred paragraph, {parl} left paragraph, {fnt0}..
// fonts and {clr0}.. colours of the view's own attribute set. Wraps by default.
class AttrText : public Text {
 public:
  AttrText();
  void SetAttrFont(int index, const Ref<Resources::Font>& f);
  void SetAttrColor(int index, Color c);
  Color GetAttrColor(int index) const;

 protected:
  std::vector<StyledChar> Read() const override { return ReadAttrText(string_); }
  LayoutParams Params() const override;
  Color RunColor(uint8_t index) const override { return GetAttrColor(index); }
  std::vector<Ref<Resources::Font>> fonts_;
  std::vector<Color> colors_;
};

// Placement of a picture in an image view.
enum ImageAlign : uint32_t {
  ImageHorzLeft = 1,
  ImageHorzCenter = 2,
  ImageHorzRight = 4,
  ImageVertTop = 16,
  ImageVertCenter = 32,
  ImageVertBottom = 64,
  ImageScaleToFit = 256,   // as large as fits, aspect kept
  ImageScaleToFill = 512,  // fills the view, aspect kept (cut off)
  ImageStretch = 1024,     // fills the view exactly
};

// Base of the views that show a bitmap: redraws when its content changes.
class BitmapView : public Core::View {
 public:
  ~BitmapView() override;
  void SetBitmap(const Ref<Resources::Bitmap>& b);
  Ref<Resources::Bitmap> GetBitmap() const { return bitmap_; }
  void SetFrameNumber(int f);
  int GetFrameNumber() const { return frame_; }
  // Tint of alpha bitmaps; colour bitmaps take its alpha only.
  void SetColor(Color c);
  Color GetColor() const { return color_; }
  int InspectFrame() const override { return frame_; }
  bool InspectColor(uint32_t& c) const override { c = color_; return true; }
  std::string InspectDetails() const override;

 protected:
  void OnContentChanged(Core::Object* sender);
  Ref<Resources::Bitmap> bitmap_;
  int frame_ = 0;
  Color color_ = Graphics::White;
};

class Image : public BitmapView {
 public:
  void SetAlignment(uint32_t a);
  uint32_t GetAlignment() const { return align_; }
  // Where the frame lands inside the bounds (view coordinates), empty when nothing shows.
  Rect DestArea();
  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;

 private:
  uint32_t align_ = ImageHorzCenter | ImageVertCenter;
};

// A frame stretched as nine slices over the bounds, tinted.
class Frame : public BitmapView {
 public:
  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;
};

// A frame rotated and scaled about its anchor, placed at a point of the owner.
class WarpImage : public BitmapView {
 public:
  // The anchor point in the frame (default: its centre).
  void SetSourceAnchor(double x, double y);
  // Puts the anchor at (x, y) of the owner, turned by angle degrees
  // (counter-clockwise) and scaled; the bounds follow.
  void RotateAndScale(double x, double y, double angle, double sx, double sy);
  double Angle() const { return angle_; }
  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;
  std::string InspectDetails() const override;

 private:
  void Fit();
  bool anchorSet_ = false;
  double ax_ = 0, ay_ = 0, dx_ = 0, dy_ = 0, angle_ = 0, sx_ = 1, sy_ = 1;
};

enum class CapStyle { Flat, Round, Square };
enum class JoinStyle { Miter, Round, Bevel };

// Strokes every sub-path of a path, with the view's top-left plus Offset as origin.
class StrokePath : public Core::View {
 public:
  ~StrokePath() override;
  void SetPath(const Ref<Graphics::Path>& p);
  Ref<Graphics::Path> GetPath() const { return path_; }
  void SetColor(Color c);
  Color GetColor() const { return color_; }
  void SetWidth(double w);
  double GetWidth() const { return width_; }
  void SetCaps(CapStyle start, CapStyle end);
  void SetJoin(JoinStyle j);
  void SetOffset(Point p);
  Point GetOffset() const { return offset_; }
  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;
  bool InspectColor(uint32_t& c) const override { c = color_; return true; }

 private:
  void OnPathChanged(Core::Object* sender);
  Ref<Graphics::Path> path_;
  Color color_ = Graphics::Black;
  double width_ = 1;
  CapStyle start_ = CapStyle::Flat, end_ = CapStyle::Flat;
  JoinStyle join_ = JoinStyle::Miter;
  Point offset_;
};

}  // namespace Views
