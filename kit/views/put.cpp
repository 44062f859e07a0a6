/*
 * Builds and configures common views in one call. Each helper makes the view through Core::Put
 * with its bounds and name, then applies its look through the view's own setters, so their change
 * checks and redraws still apply. The string and char overloads convert the text or look up the
 * bitmap by name, then forward to the Ref overloads.
 */
#include "kit/views/put.hpp"

namespace Views {

Ref<Text> PutText(Core::Group& owner, const Rect& bounds, const std::string& name, const String& text,
                  const Ref<Resources::Font>& font, Color color, uint32_t align) {
  auto t = Core::Put<Text>(owner, bounds, name);
  t->SetFont(font);
  t->SetColor(color);
  t->SetAlignment(align);
  t->SetString(text);
  return t;
}

Ref<Text> PutText(Core::Group& owner, const Rect& bounds, const std::string& name, const char* text,
                  const Ref<Resources::Font>& font, Color color, uint32_t align) {
  return PutText(owner, bounds, name, Core::S(text), font, color, align);
}

Ref<Image> PutImage(Core::Group& owner, const Rect& bounds, const std::string& name,
                    const Ref<Resources::Bitmap>& bitmap, int frame, Color tint, uint32_t align) {
  auto i = Core::Put<Image>(owner, bounds, name);
  i->SetBitmap(bitmap);
  i->SetFrameNumber(frame);
  i->SetColor(tint);
  i->SetAlignment(align);
  return i;
}

Ref<Image> PutImage(Core::Group& owner, const Rect& bounds, const std::string& name, const std::string& bitmap,
                    int frame, Color tint, uint32_t align) {
  // Whatever Resources::GetBitmap returns for the name is passed on unchanged to the Ref overload.
  return PutImage(owner, bounds, name, Resources::GetBitmap(bitmap), frame, tint, align);
}

Ref<Frame> PutFrame(Core::Group& owner, const Rect& bounds, const std::string& name,
                    const Ref<Resources::Bitmap>& bitmap, Color tint, int frame) {
  auto f = Core::Put<Frame>(owner, bounds, name);
  f->SetBitmap(bitmap);
  f->SetColor(tint);
  f->SetFrameNumber(frame);
  return f;
}

Ref<Frame> PutFrame(Core::Group& owner, const Rect& bounds, const std::string& name, const std::string& bitmap,
                    Color tint, int frame) {
  return PutFrame(owner, bounds, name, Resources::GetBitmap(bitmap), tint, frame);
}

Ref<Rectangle> PutRect(Core::Group& owner, const Rect& bounds, const std::string& name, Color color) {
  auto r = Core::Put<Rectangle>(owner, bounds, name);
  r->SetColor(color);
  return r;
}

Ref<Line> PutLine(Core::Group& owner, Point a, Point b, Color color) {
  // A line takes no bounds or name here: SetPoints fits the bounds around both points, so the line
  // is made with Core::New and only then added to the owner.
  auto l = Core::New<Line>();
  l->SetPoints(a, b);
  l->SetColor(color);
  owner.Add(l);
  return l;
}

}  // namespace Views
