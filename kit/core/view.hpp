// Kit views: the view tree, its invalidation and the root that takes input.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "kit/core/object.hpp"

namespace Core {

enum class KeyCode { NoKey, Ok, Exit, Up, Down, Left, Right, Menu };

struct Point {
  int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// Half-open rectangle: x1,y1 inside, x2,y2 outside.
struct Rect {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t W() const { return x2 - x1; }
  int32_t H() const { return y2 - y1; }
  bool IsEmpty() const { return x2 <= x1 || y2 <= y1; }
  bool Contains(Point p) const { return p.x >= x1 && p.x < x2 && p.y >= y1 && p.y < y2; }
  Rect Intersect(const Rect& o) const;
  Rect Union(const Rect& o) const;
  Rect Move(Point d) const { return {x1 + d.x, y1 + d.y, x2 + d.x, y2 + d.y}; }
  bool operator==(const Rect&) const = default;
};

class Group;

class View : public Object {
 public:
  Rect Bounds() const { return bounds_; }
  virtual void SetBounds(const Rect& r);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  int Opacity() const { return opacity_; }
  void SetOpacity(int v);
  Group* Owner() const { return owner_; }

  // Marks the view's area (in its owner's coordinates) for redraw.
  void InvalidateArea(const Rect& area);
  void Invalidate() { InvalidateArea(bounds_); }

  // Draws the part of the view inside clip; origin is the owner's top-left on the canvas.
  virtual void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {}

 protected:
  friend class Group;
  Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  int opacity_ = 255;
  Group* owner_ = nullptr;
};

class Group : public View {
 public:
  ~Group() override;
  void Add(const Ref<View>& view);
  void Remove(const Ref<View>& view);
  void RestackTop(const Ref<View>& view);
  const std::vector<Ref<View>>& Children() const { return children_; }
  void SetBounds(const Rect& r) override;

  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;
  // Area in this group's coordinates that needs a redraw; passed up to the root.
  virtual void InvalidateChildArea(const Rect& area);
  // Layout hook: called when the size changes.
  virtual void UpdateLayout(Point size) {}
  // Key handling: return true when the key was taken.
  virtual bool HandleKey(KeyCode key, bool down);
  // Where in the tree is this group, relative to the root.
  Point AbsoluteOrigin() const;

 protected:
  std::vector<Ref<View>> children_;
};

class Root : public Group {
 public:
  void Init() override;
  // Input from the main loop.
  bool DriveKeyboardHitting(KeyCode key, int charCode, bool down);
  bool DriveMultiTouchHitting(bool down, int finger, Point pos);
  bool DriveMultiTouchMovement(int finger, Point pos);

  bool DoesNeedUpdate() const { return !dirty_.empty(); }
  void InvalidateChildArea(const Rect& area) override;
  const std::vector<Rect>& DirtyAreas() const { return dirty_; }
  // Redraws the changed areas into the canvas; returns them and forgets them.
  std::vector<Rect> Update(cairo_t* cr);

  // The background colour of the screen (RGBA, red in the lowest byte).
  uint32_t background = 0xFF202020;

  // Last key seen (tests and the bare screen).
  KeyCode lastKey = KeyCode::NoKey;
  int keyPresses = 0;

 protected:
  std::vector<Rect> dirty_;
};

}  // namespace Core
