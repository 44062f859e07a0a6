// Vertical scroll bars, and their coupling with a list.
#pragma once

#include "kit/core/list.hpp"
#include "kit/core/touch.hpp"
#include "kit/widgets/base.hpp"

namespace WidgetSet {

class ScrollbarConfig : public Core::Object {
 public:
  Color TrackColor = Graphics::Hex(0x000000, 0x20);
  Color ThumbColor = Graphics::Hex(0x808080);
  Color ThumbActiveColor = Graphics::Hex(0x0085D2);
  int32_t ThumbWidth = 8;
  int32_t MinThumbSize = 20;
};

// Vertical scroll bar: ContentArea and ViewArea heights, Position from 0 to
// ContentArea - ViewArea. Dragging the thumb moves Position and signals OnScroll.
class VerticalScrollbar : public Core::Group {
 public:
  void Init() override;
  void SetAppearance(const Ref<ScrollbarConfig>& cfg);
  void SetContentArea(int32_t h);
  void SetViewArea(int32_t h);
  void SetPosition(int32_t p);
  int32_t ContentArea() const { return content_; }
  int32_t ViewArea() const { return view_; }
  int32_t Position() const { return pos_; }
  int32_t SnapNext = 0;
  Core::Slot OnScroll, OnStart, OnEnd;
  // Thumb in the scroll bar's coordinates.
  Core::Rect ThumbArea() const;
  void Draw(cairo_t* cr, const Core::Rect& clip, Point origin, int opacity) override;
  void UpdateLayout(Point size) override;

 private:
  void OnPress(Core::Object*);
  void OnDrag(Core::Object*);
  void OnRelease(Core::Object*);
  Ref<ScrollbarConfig> cfg_;
  Ref<Core::SimpleTouchHandler> touch_;
  int32_t content_ = 0, view_ = 0, pos_ = 0, dragStart_ = 0;
};

// Keeps a list and a scroll bar in step both ways (through their OnUpdate and
// OnScroll slots); the bar is shown only while the rows do not fit.
void CoupleScrollbar(const Ref<Core::VerticalList>& list, const Ref<VerticalScrollbar>& bar);

}  // namespace WidgetSet
