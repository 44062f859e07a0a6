// External pictures (work-piece and message images): the kit's external
// bitmaps load their files through the device layer's JPEG/PNG decoder.
#pragma once

#include <string>

#include "kit/resources/bitmap.hpp"

namespace Application {

// The image loader of the kit's external bitmaps: the name (the kit hands it
// over as UTF-8) is taken back to the GUI string and converted to 8-bit text
// like every path at the device boundary. False when the file gives no picture
// (a PNG above 4096 pixels is also reported as "image too large").
bool EwLoadExternBitmap(const std::string& name, Resources::LoadedImage& out);

// Makes EwLoadExternBitmap the kit's image loader.
void InstallImageLoader();

}  // namespace Application
