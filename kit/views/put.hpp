// One-line layout calls for the most common views: each makes the view, sets
// its bounds, name and look, and adds it on top of its owner (as Core::Put).
#pragma once

#include <string>

#include "kit/views/frame.hpp"
#include "kit/views/image.hpp"
#include "kit/views/line.hpp"
#include "kit/views/rectangle.hpp"
#include "kit/views/text.hpp"

namespace Views {

// A text in a font and colour; alignment as Text::SetAlignment (centred by default).
Ref<Text> PutText(Core::Group& owner, const Rect& bounds, const std::string& name, const String& text,
                  const Ref<Resources::Font>& font, Color color,
                  uint32_t align = AlignHorzCenter | AlignVertCenter);
Ref<Text> PutText(Core::Group& owner, const Rect& bounds, const std::string& name, const char* text,
                  const Ref<Resources::Font>& font, Color color,
                  uint32_t align = AlignHorzCenter | AlignVertCenter);
// One frame of a bitmap, tinted (alpha bitmaps) and placed as SetAlignment says.
Ref<Image> PutImage(Core::Group& owner, const Rect& bounds, const std::string& name,
                    const Ref<Resources::Bitmap>& bitmap, int frame = 0, Color tint = Graphics::White,
                    uint32_t align = ImageHorzCenter | ImageVertCenter);
Ref<Image> PutImage(Core::Group& owner, const Rect& bounds, const std::string& name, const std::string& bitmap,
                    int frame = 0, Color tint = Graphics::White,
                    uint32_t align = ImageHorzCenter | ImageVertCenter);
// A nine-slice frame of a bitmap, tinted.
Ref<Frame> PutFrame(Core::Group& owner, const Rect& bounds, const std::string& name,
                    const Ref<Resources::Bitmap>& bitmap, Color tint, int frame = 0);
Ref<Frame> PutFrame(Core::Group& owner, const Rect& bounds, const std::string& name, const std::string& bitmap,
                    Color tint, int frame = 0);
// A filled rectangle.
Ref<Rectangle> PutRect(Core::Group& owner, const Rect& bounds, const std::string& name, Color color);
// A straight line between two points.
Ref<Line> PutLine(Core::Group& owner, Point a, Point b, Color color);

}  // namespace Views
