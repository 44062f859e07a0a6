// Bitmaps: multi-frame strips (frames side by side), alpha masks drawn in a
// tint colour or colour pictures, named resources and external pictures.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/core/object.hpp"
#include "kit/core/string.hpp"
#include "kit/core/view.hpp"
#include "kit/graphics/color.hpp"

namespace Resources {

struct Insets {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class Bitmap : public Core::Object {
 public:
  ~Bitmap() override;

  std::string Name;
  // Nine-slice edges of a frame (Views::Frame); zero: a third of the frame.
  Insets NineSlice;

  Core::Point FrameSize() const { return {frameW_, frameH_}; }
  int NoOfFrames() const { return frames_; }
  // Alpha-only bitmaps are drawn in the tint colour; colour bitmaps only take its alpha.
  bool IsMask() const { return mask_; }
  bool IsEmpty() const { return frames_ == 0; }

  // Takes over strip (CAIRO_FORMAT_A8 mask or ARGB32), frames left to right.
  void SetContent(cairo_surface_t* strip, int frameW, int frameH, int frames);
  void Clear();
  // The frame as its own surface (owned by the bitmap), or null.
  cairo_surface_t* FrameSurface(int frame);

  // Paints a frame scaled into the rectangle (x, y, w, h). A frame scaled to
  // a whole-pixel size on the pixel grid is kept per frame and size (as the
  // stretched frames are), so the next time it is painted in one step.
  // user: the view that paints it; a kept picture that views painted goes
  // when the last of them goes.
  void DrawFrame(cairo_t* cr, int frame, double x, double y, double w, double h, Graphics::Color tint,
                 int opacity, const Core::View* user = nullptr);
  // Paints a frame as a nine-slice over dst: corners kept, edges and middle
  // stretched. The stretched picture is kept per frame and size (a few of
  // them), so a frame of the same size is painted in one step next time.
  void DrawNineSlice(cairo_t* cr, int frame, const Core::Rect& dst, Graphics::Color tint, int opacity,
                     const Core::View* user = nullptr);
  // Kept pictures: how many, and of how many bytes.
  size_t KeptCount() const { return stretched_.size(); }
  int64_t KeptBytes() const;
  // The view went away: the kept pictures only it painted go.
  void ForgetUser(const Core::View* user);

  // Content changed: observers of property "Content" are told, views redraw.
  void Changed();

 protected:
  // Paints the nine pieces of frame surface s over dst.
  void DrawSlices(cairo_t* cr, cairo_surface_t* s, const Core::Rect& dst, Graphics::Color tint, int opacity);
  // Paints frame surface s scaled into (x, y, w, h).
  void DrawScaled(cairo_t* cr, cairo_surface_t* s, double x, double y, double w, double h, Graphics::Color tint,
                  int opacity);
  struct Stretched;
  // Paints a kept picture of dst's size at dst.
  void PaintKept(cairo_t* cr, const Stretched& kept, const Core::Rect& dst, Graphics::Color tint, int opacity);
  // The frame stretched (nine-slice) to w x h (kept), or null when it is too
  // large to keep.
  const Stretched* StretchedFrame(int frame, int w, int h, const Core::View* user);
  // The frame scaled into place (target pixels) as painted there (kept), or
  // null when it is too large to keep.
  const Stretched* ScaledFrame(int frame, const Core::Rect& place, const Core::View* user);
  Stretched* FindKept(int frame, const Core::Rect& place, bool nineSlice, const Core::View* user);
  // Takes surface into the kept ones, making room for it.
  const Stretched* Keep(int frame, const Core::Rect& place, bool nineSlice, cairo_surface_t* surface,
                        Core::Point origin, const Core::View* user);
  void DropStretched();
  // A kept picture: a nine-slice frame of place's size, or a frame scaled
  // into place; origin: where place's corner lies in surface.
  struct Stretched {
    int frame = 0;
    Core::Rect place;
    bool nineSlice = true;
    Insets slices;
    uint64_t used = 0;
    cairo_surface_t* surface = nullptr;
    Core::Point origin;
    std::vector<const Core::View*> users;
  };
  void NoteUser(Stretched& e, const Core::View* user);
  std::vector<Stretched> stretched_;
  uint64_t stretchClock_ = 0;
  cairo_surface_t* strip_ = nullptr;
  std::vector<cairo_surface_t*> frameCache_;
  int frameW_ = 0, frameH_ = 0, frames_ = 0;
  bool mask_ = false;
};

// A picture file shown by name: setting the name loads it through the image
// loader; an empty name shows nothing. Every view that uses the object shows
// the same picture.
class ExternBitmap : public Bitmap {
 public:
  void OnSetName(const Core::String& name);
  Core::String OnGetName() const { return name_; }
  // Loads the current name again.
  void Reload();

 private:
  Core::String name_;
};

// A decoded picture: width x height pixels 0xAARRGGBB, not premultiplied.
struct LoadedImage {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
};
// The loader decodes the file at path; returns false when it cannot.
using ImageLoader = std::function<bool(const std::string& path, LoadedImage& out)>;
void SetImageLoader(ImageLoader loader);
bool HasImageLoader();

// Named bitmaps: made on first use by the maker registered for the name.
using BitmapMaker = std::function<void(Bitmap& bmp)>;
void RegisterBitmap(const std::string& name, BitmapMaker maker);
// Null when no maker is registered for the name; that is an error, logged
// once per name.
Core::Ref<Bitmap> GetBitmap(const std::string& name);
std::vector<std::string> BitmapNames();

// Logs that a named resource (kind "bitmap", "font") does not exist; once per
// kind and name.
void ReportMissingResource(const char* kind, const std::string& name);

// Helpers for makers: a strip of frames drawn by draw(cr, frame, w, h), each
// frame's origin at its top-left. Masks are drawn with an opaque source.
void MakeStrip(Bitmap& bmp, int w, int h, int frames, bool mask,
               const std::function<void(cairo_t*, int, double, double)>& draw);

}  // namespace Resources
