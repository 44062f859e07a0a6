// States of the widgets and the helpers the widget classes share.
#pragma once

#include "kit/core/object.hpp"
#include "kit/core/view.hpp"
#include "kit/graphics/color.hpp"

namespace WidgetSet {

using Core::Point;
using Core::Ref;
using Core::String;
using Graphics::Color;

// Frames of a face in the four widget states.
struct StateFrames {
  int32_t active = 0, focused = 0, disabled = 0, normal = 0;
};
struct StateColors {
  Color active = Graphics::Black, focused = Graphics::Black, disabled = Graphics::Black, normal = Graphics::Black;
};

enum class WidgetState { Normal, Focused, Active, Disabled };

// Where a face frame sits: stretched over the widget (nine slices), or at its
// natural size at the left or right edge, vertically centred.
enum class FaceLayout { Stretch, Left, Right, Center };

// The entry of a state.
int32_t Pick(const StateFrames& f, WidgetState s);
Color Pick(const StateColors& c, WidgetState s);
// r with its size kept within the limits (0: no limit).
Core::Rect ClampSize(const Core::Rect& r, Point mn, Point mx);

// Moves the observer of widget w from the property behind old to the one behind now.
template <class T, class W>
void ObserveOutlet(W* w, const Core::Outlet<T>& old, const Core::Outlet<T>& now, void (W::*m)(Core::Object*)) {
  auto self = Core::RefOf(w);
  if (!self) return;
  if (!old.IsNull() && old.property) Core::DetachObserver(Core::Slot(self, m), old.Owner(), old.property);
  if (!now.IsNull() && now.property) Core::AttachObserver(Core::Slot(self, m), now.Owner(), now.property);
}

}  // namespace WidgetSet
