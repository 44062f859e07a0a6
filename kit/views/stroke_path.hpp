// A stroked path.
#pragma once

#include "kit/graphics/path.hpp"
#include "kit/views/base.hpp"

namespace Views {

// Style of each path end; Draw merges the two ends into one cairo cap, with Round winning over
// Square and Square over Flat.
enum class CapStyle { Flat, Round, Square };
// Corner style at interior nodes; Miter, the default, maps to CAIRO_LINE_JOIN_MITER.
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
  // Sets both ends together and redraws even when nothing changed.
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
  // Both ends default to Flat, which strokes with butt caps.
  CapStyle start_ = CapStyle::Flat, end_ = CapStyle::Flat;
  JoinStyle join_ = JoinStyle::Miter;
  Point offset_;
};

}  // namespace Views
