// The kit's views: rectangles, lines, borders, texts, images, frames,
// rotated images and stroked paths, and the calls that put them on a group.
#pragma once

#include "kit/views/attr_text.hpp"
#include "kit/views/border.hpp"
#include "kit/views/frame.hpp"
#include "kit/views/image.hpp"
#include "kit/views/line.hpp"
#include "kit/views/put.hpp"
#include "kit/views/rectangle.hpp"
#include "kit/views/stroke_path.hpp"
#include "kit/views/text.hpp"
#include "kit/views/warp_image.hpp"
