// Building views in a group's constructor: one call per view.
#pragma once

#include "kit/core/view.hpp"
#include "kit/views/views.hpp"

namespace Unit {

// Creates a view of class T with the bounds r inside owner.
template <class T>
Core::Ref<T> Put(Core::Group& owner, Core::Rect r, const char* name = nullptr) {
  auto v = Core::New<T>();
  v->SetBounds(r);
  if (name) v->Name = name;
  owner.Add(v);
  return v;
}

// A text view in one font, colour and alignment.
inline Core::Ref<Views::Text> PutText(Core::Group& owner, Core::Rect r, const char* text,
                                      const Core::Ref<Resources::Font>& font, Graphics::Color color,
                                      uint32_t align = Views::AlignHorzCenter | Views::AlignVertCenter,
                                      const char* name = nullptr) {
  auto t = Put<Views::Text>(owner, r, name);
  t->SetFont(font);
  t->SetColor(color);
  t->SetAlignment(align);
  t->SetString(text);
  return t;
}

// A nine-slice frame of a named bitmap in one colour.
inline Core::Ref<Views::Frame> PutFrame(Core::Group& owner, Core::Rect r, const char* bitmap, Graphics::Color color,
                                        const char* name = nullptr) {
  auto f = Put<Views::Frame>(owner, r, name);
  f->SetBitmap(Resources::GetBitmap(bitmap));
  f->SetColor(color);
  return f;
}

// One frame of a named bitmap, scaled to fit the bounds, in one colour.
inline Core::Ref<Views::Image> PutImage(Core::Group& owner, Core::Rect r, const char* bitmap, int frame,
                                        Graphics::Color color, const char* name = nullptr) {
  auto i = Put<Views::Image>(owner, r, name);
  i->SetBitmap(Resources::GetBitmap(bitmap));
  i->SetFrameNumber(frame);
  i->SetColor(color);
  i->SetAlignment(Views::ImageHorzCenter | Views::ImageVertCenter | Views::ImageScaleToFit);
  return i;
}

}  // namespace Unit
