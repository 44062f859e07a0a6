// Graphics engine: the screen's frame as a cairo image surface.
#pragma once

#include <cairo.h>

#include "kit/bsp/bsp.hpp"

namespace Graphics {

bool InitGfx(int width, int height);
void DoneGfx();
bool IsUp();
cairo_t* Context();
Bsp::Frame Frame();

}  // namespace Graphics
