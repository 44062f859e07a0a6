// Names shared by the view classes, and their small drawing helpers.
#pragma once

#include <cairo.h>

#include <string>

#include "kit/core/view.hpp"
#include "kit/graphics/color.hpp"

namespace Views {

using Core::Point;
using Core::Rect;
using Core::Ref;
using Core::String;
using Graphics::Color;

// Limits drawing to clip (canvas coordinates).
void ClipTo(cairo_t* cr, const Rect& clip);
// A colour as eight hex digits (tree dump).
std::string HexColor(uint32_t c);

}  // namespace Views
