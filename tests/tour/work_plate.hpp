// The work plate of the tour's fastening steps: a plate with four screw holes,
// and where the holes land on the screen when its picture is shown scaled to
// fit the whole screen.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <string>

#include "native/job.h"

namespace tour {

// Writes the plate's picture (1000 x 640) as PNG.
inline void WorkPicture(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1000, 640);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.16, 0.2, 0.26);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.72, 0.74, 0.76);
  cairo_rectangle(cr, 120, 90, 760, 460);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.55, 0.57, 0.6);
  cairo_set_line_width(cr, 6);
  cairo_rectangle(cr, 120, 90, 760, 460);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.25, 0.27, 0.3);
  for (int k = 0; k < 4; k++) {
    cairo_arc(cr, 220 + (k % 2) * 560, 180 + (k / 2) * 280, 14, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
}

// The holes on the screen: the picture at 1.25 times its size, 15 pixels from the left.
constexpr int32_t kHoles[4][2] = {{290, 225}, {990, 225}, {290, 575}, {990, 575}};

// The first screws (at most four) of a fastening step placed on the holes.
inline void PlaceScrews(Step_t& st, uint32_t screws) {
  for (uint32_t k = 0; k < screws && k < 4; k++) {
    auto& p = st.fasten.pos[k];
    p.enabled = 1;
    p.x = (uint32_t)kHoles[k][0];
    p.y = (uint32_t)kHoles[k][1];
    p.radius = 30;
    p.width = 5;
    const uint8_t colours[3][3] = {{255, 255, 0}, {0, 255, 0}, {255, 0, 0}};
    memcpy(p.color, colours, sizeof colours);
  }
}

}  // namespace tour
