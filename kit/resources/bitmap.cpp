/*
 * Bitmaps hold a cairo strip of equal frames side by side, each reached through a cached
 * sub-surface. DrawFrame paints a frame plainly or scaled, and DrawNineSlice stretches it around
 * fixed corners. Pictures that would be resampled on every paint are rendered once into kept
 * surfaces, found by frame, place and slices, and evicted least recently used. They are linked to
 * the views that paint them, so ViewGone and ForgetUser free them. ExternBitmap fills itself
 * through the installed loader, and GetBitmap builds each named bitmap once from its maker.
 */
#include "kit/resources/bitmap.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

namespace Resources {

namespace {
// The bitmaps that keep pictures painted by a view, by view.
std::unordered_map<const Core::View*, std::vector<Bitmap*>>& KeptFor() {
  // Allocated and never destroyed, so Bitmap destructors that run during program exit still find
  // the map.
  static auto* users = new std::unordered_map<const Core::View*, std::vector<Bitmap*>>;
  return *users;
}
void ViewGone(const Core::View* view) {
  auto& users = KeptFor();
  auto it = users.find(view);
  if (it == users.end()) return;
  // The entry is moved out and erased before the bitmaps are told, so the loop walks a local list.
  std::vector<Bitmap*> bitmaps = std::move(it->second);
  users.erase(it);
  for (Bitmap* b : bitmaps) b->ForgetUser(view);
}
ImageLoader& Loader() {
  static ImageLoader loader;
  return loader;
}
std::map<std::string, BitmapMaker>& Makers() {
  static std::map<std::string, BitmapMaker> m;
  return m;
}
}  // namespace

Bitmap::~Bitmap() {
  Clear();
  // Removes this bitmap from every view's list so ViewGone never calls into a destroyed bitmap;
  // emptied lists stay in the map.
  for (auto& [view, bitmaps] : KeptFor()) bitmaps.erase(std::remove(bitmaps.begin(), bitmaps.end(), this), bitmaps.end());
}

void Bitmap::Clear() {
  DropStretched();
  for (auto* s : frameCache_)
    if (s) cairo_surface_destroy(s);
  frameCache_.clear();
  if (strip_) cairo_surface_destroy(strip_);
  strip_ = nullptr;
  frameW_ = frameH_ = frames_ = 0;
}

void Bitmap::SetContent(cairo_surface_t* strip, int frameW, int frameH, int frames) {
  Clear();
  // The strip's ownership passes in either case: invalid sizes destroy it and leave the bitmap
  // empty.
  if (!strip || frameW <= 0 || frameH <= 0 || frames <= 0) {
    if (strip) cairo_surface_destroy(strip);
    return;
  }
  strip_ = strip;
  frameW_ = frameW;
  frameH_ = frameH;
  frames_ = frames;
  // An A8 strip is a mask painted in the tint colour; other formats paint their own colours.
  mask_ = cairo_image_surface_get_format(strip) == CAIRO_FORMAT_A8;
  frameCache_.assign(frames, nullptr);
}

cairo_surface_t* Bitmap::FrameSurface(int frame) {
  // Frames out of range give null, and every draw call then draws nothing.
  if (frame < 0 || frame >= frames_) return nullptr;
  // A single frame is the strip itself: painted scaled, a part of a strip
  // would first be copied whole.
  if (!frameCache_[frame])
    frameCache_[frame] = frames_ == 1 && cairo_image_surface_get_width(strip_) == frameW_ &&
                                 cairo_image_surface_get_height(strip_) == frameH_
                             ? cairo_surface_reference(strip_)
                                      : cairo_surface_create_for_rectangle(strip_, double(frame) * frameW_, 0,
                                                                           frameW_, frameH_);
  return frameCache_[frame];
}

namespace {
// Whether (x, y, w, h) are whole pixels of the target, drawn without scaling or rotation.
bool OnPixelGrid(cairo_t* cr, double x, double y, double w, double h) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // A value counts as whole when truncating it to int64 keeps it: 2.5 fails, 3.0 passes.
  auto whole = [](double v) { return v == double(int64_t(v)); };
  return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && whole(m.x0) && whole(m.y0) && whole(x) &&
         whole(y) && whole(w) && whole(h);
}
}  // namespace

void Bitmap::DrawFrame(cairo_t* cr, int frame, double x, double y, double w, double h, Graphics::Color tint,
                       int opacity, const Core::View* user) {
  cairo_surface_t* s = FrameSurface(frame);
  if (!s || w <= 0 || h <= 0) return;
  // Only a resized frame at whole device pixels, with no scaling or rotation in the matrix, is
  // served from a kept picture; anything else is resampled each time.
  if ((w != frameW_ || h != frameH_) && OnPixelGrid(cr, x, y, w, h)) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The place is in device pixels: x 10 under a translation of 5 with width 40 gives 15..55.
    Core::Rect place{int(x + m.x0), int(y + m.y0), int(x + m.x0 + w), int(y + m.y0 + h)};
    if (const Stretched* kept = ScaledFrame(frame, place, user)) {
      PaintKept(cr, *kept, {int(x), int(y), int(x + w), int(y + h)}, tint, opacity);
      return;
    }
  }
  DrawScaled(cr, s, x, y, w, h, tint, opacity);
}

void Bitmap::DrawScaled(cairo_t* cr, cairo_surface_t* s, double x, double y, double w, double h,
                        Graphics::Color tint, int opacity) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // Maps the frame's frameW_ by frameH_ pixels onto w by h in the target.
  cairo_scale(cr, w / frameW_, h / frameH_);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
  // PAD repeats the border pixels so that filtering at the edges does not blend in transparency.
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  bool scaled = w != frameW_ || h != frameH_;
  cairo_pattern_set_filter(p, scaled ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, frameW_, frameH_);
  cairo_clip(cr);
  // A mask lets the tint colour through its alpha; a colour bitmap uses only the tint's alpha
  // times opacity, so tint alpha 128 at opacity 255 paints at about 0.5.
  if (mask_) {
    Graphics::SetSource(cr, tint, opacity);
    cairo_mask(cr, p);
  } else {
    cairo_set_source(cr, p);
    cairo_paint_with_alpha(cr, Graphics::Alpha(tint) / 255.0 * opacity / 255.0);
  }
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

namespace {
// Kept stretched and scaled frames: at most this many per bitmap, of this
// many bytes in all, each at most as large as the screen.
constexpr size_t kMaxStretched = 16;
constexpr int64_t kMaxKeptBytes = 4 * 1024 * 1024;
// A full 1280 by 800 ARGB picture takes 4,096,000 bytes, just under the 4,194,304-byte budget.
constexpr int64_t kMaxKeptPixels = 1280 * 800;
}  // namespace

void Bitmap::DrawNineSlice(cairo_t* cr, int frame, const Core::Rect& dst, Graphics::Color tint, int opacity,
                           const Core::View* user) {
  cairo_surface_t* s = FrameSurface(frame);
  if (!s || dst.IsEmpty()) return;
  // Null when the target is too large or the surface cannot be made; the slices are then drawn
  // directly each time.
  const Stretched* st = StretchedFrame(frame, dst.W(), dst.H(), user);
  if (!st) {
    DrawSlices(cr, s, dst, tint, opacity);
    return;
  }
  PaintKept(cr, *st, dst, tint, opacity);
}

void Bitmap::PaintKept(cairo_t* cr, const Stretched& kept, const Core::Rect& dst, Graphics::Color tint,
                       int opacity) {
  cairo_save(cr);
  // Clips to dst because a kept scaled picture can be larger than the place it covers.
  cairo_rectangle(cr, dst.x1, dst.y1, dst.W(), dst.H());
  cairo_clip(cr);
  // The kept surface's pixel at origin lands on dst's top-left corner; for nine-slices the origin
  // is (0, 0).
  int x = dst.x1 - kept.origin.x, y = dst.y1 - kept.origin.y;
  if (mask_) {
    Graphics::SetSource(cr, tint, opacity);
    cairo_mask_surface(cr, kept.surface, x, y);
  } else {
    cairo_set_source_surface(cr, kept.surface, x, y);
    cairo_paint_with_alpha(cr, Graphics::Alpha(tint) / 255.0 * opacity / 255.0);
  }
  cairo_restore(cr);
}

const Bitmap::Stretched* Bitmap::StretchedFrame(int frame, int w, int h, const Core::View* user) {
  if (int64_t(w) * h > kMaxKeptPixels) return nullptr;
  Core::Rect size{0, 0, w, h};
  // Keyed by size at (0, 0), so one nine-slice picture serves every position at the same size.
  if (const Stretched* kept = FindKept(frame, size, true, user)) return kept;
  // The pieces drawn once onto a clear surface of the target's size: a mask
  // for alpha bitmaps (tinted when painted), colours otherwise.
  cairo_surface_t* st = cairo_image_surface_create(mask_ ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(st) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(st);
    return nullptr;
  }
  cairo_t* c = cairo_create(st);
  // Drawn white at full opacity; tint and opacity are applied when the kept picture is painted.
  DrawSlices(c, FrameSurface(frame), size, Graphics::White, 255);
  cairo_destroy(c);
  cairo_surface_flush(st);
  return Keep(frame, size, true, st, {0, 0}, user);
}

const Bitmap::Stretched* Bitmap::ScaledFrame(int frame, const Core::Rect& place, const Core::View* user) {
  // Places past the pixel limit, or starting left of or above the device origin, are not kept.
  if (int64_t(place.W()) * place.H() > kMaxKeptPixels || place.x1 < 0 || place.y1 < 0) return nullptr;
  if (const Stretched* kept = FindKept(frame, place, false, user)) return kept;
  // Scaled where it is painted, on a clear surface reaching from the origin:
  // the filter samples the frame at the very points it does when it paints
  // into the screen, so the kept picture has the same pixels. Where place
  // lies near the origin, that surface is kept as it is.
  cairo_format_t format = mask_ ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32;
  cairo_surface_t* scratch = cairo_image_surface_create(format, place.x2, place.y2);
  if (cairo_surface_status(scratch) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(scratch);
    return nullptr;
  }
  cairo_t* c = cairo_create(scratch);
  DrawScaled(c, FrameSurface(frame), place.x1, place.y1, place.W(), place.H(), Graphics::White, 255);
  cairo_destroy(c);
  cairo_surface_flush(scratch);
  // The scratch is kept as is when it is at most 1.25 times the place's area. Place (10, 10)-(110,
  // 110) gives 48,400 against 50,000 and is kept with origin (10, 10). Place (200, 0)-(300, 100)
  // gives 120,000 against 50,000 and is copied out.
  if (int64_t(place.x2) * place.y2 * 4 <= int64_t(place.W()) * place.H() * 5)
    return Keep(frame, place, false, scratch, place.Origin(), user);
  cairo_surface_t* kept = cairo_image_surface_create(format, place.W(), place.H());
  bool ok = cairo_surface_status(kept) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    c = cairo_create(kept);
    // SOURCE copies the pixels, alpha included, instead of blending them onto the new surface.
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(c, scratch, -place.x1, -place.y1);
    cairo_paint(c);
    cairo_destroy(c);
    cairo_surface_flush(kept);
  }
  cairo_surface_destroy(scratch);
  if (!ok) {
    cairo_surface_destroy(kept);
    return nullptr;
  }
  return Keep(frame, place, false, kept, {0, 0}, user);
}

Bitmap::Stretched* Bitmap::FindKept(int frame, const Core::Rect& place, bool nineSlice, const Core::View* user) {
  // Every lookup advances the clock, so used orders the entries by their last access.
  stretchClock_++;
  for (auto& e : stretched_) {
    // Nine-slice entries must also match the current NineSlice margins, so changing the margins
    // misses; scaled entries ignore them.
    if (e.frame == frame && e.place == place && e.nineSlice == nineSlice &&
        (!nineSlice || (e.slices.left == NineSlice.left && e.slices.top == NineSlice.top &&
                        e.slices.right == NineSlice.right && e.slices.bottom == NineSlice.bottom))) {
      e.used = stretchClock_;
      NoteUser(e, user);
      return &e;
    }
  }
  return nullptr;
}

namespace {
int64_t SurfaceBytes(cairo_surface_t* s) {
  return int64_t(cairo_image_surface_get_width(s)) * cairo_image_surface_get_height(s) *
         (cairo_image_surface_get_format(s) == CAIRO_FORMAT_A8 ? 1 : 4);
}
}  // namespace

int64_t Bitmap::KeptBytes() const {
  int64_t n = 0;
  for (auto& e : stretched_) n += SurfaceBytes(e.surface);
  return n;
}

const Bitmap::Stretched* Bitmap::Keep(int frame, const Core::Rect& place, bool nineSlice, cairo_surface_t* surface,
                                      Core::Point origin, const Core::View* user) {
  // Make room: drop the least recently used until the new one fits.
  int64_t added = SurfaceBytes(surface);
  // Evicts while 16 entries are held or the total would pass 4 MiB; an emptied cache takes the new
  // surface whatever its size.
  while (!stretched_.empty() && (stretched_.size() >= kMaxStretched || KeptBytes() + added > kMaxKeptBytes)) {
    auto old = std::min_element(stretched_.begin(), stretched_.end(),
                                [](const Stretched& a, const Stretched& b) { return a.used < b.used; });
    cairo_surface_destroy(old->surface);
    stretched_.erase(old);
  }
  stretched_.push_back({frame, place, nineSlice, NineSlice, stretchClock_, surface, origin, {}});
  NoteUser(stretched_.back(), user);
  return &stretched_.back();
}

void Bitmap::NoteUser(Stretched& e, const Core::View* user) {
  // A null user adds no link, so such entries go only by eviction, Clear or destruction.
  if (!user || std::find(e.users.begin(), e.users.end(), user) != e.users.end()) return;
  e.users.push_back(user);
  // Sets Core::View::Gone to ViewGone, which removes the links of the view it receives.
  Core::View::Gone = ViewGone;
  auto& bitmaps = KeptFor()[user];
  if (std::find(bitmaps.begin(), bitmaps.end(), this) == bitmaps.end()) bitmaps.push_back(this);
}

void Bitmap::ForgetUser(const Core::View* user) {
  // Walks backwards so that erasing entry i leaves the entries still to visit in place.
  for (size_t i = stretched_.size(); i-- > 0;) {
    auto& users = stretched_[i].users;
    auto it = std::find(users.begin(), users.end(), user);
    if (it == users.end()) continue;
    users.erase(it);
    // An entry lives while any view still paints it; the last one leaving frees it.
    if (users.empty()) {
      cairo_surface_destroy(stretched_[i].surface);
      stretched_.erase(stretched_.begin() + i);
    }
  }
}

void Bitmap::DropStretched() {
  for (auto& e : stretched_) cairo_surface_destroy(e.surface);
  stretched_.clear();
}

void Bitmap::DrawSlices(cairo_t* cr, cairo_surface_t* s, const Core::Rect& dst, Graphics::Color tint, int opacity) {
  // A zero margin defaults to a third of the frame: a frame 30 pixels wide gives 10.
  int l = NineSlice.left ? NineSlice.left : frameW_ / 3;
  int r = NineSlice.right ? NineSlice.right : frameW_ / 3;
  int t = NineSlice.top ? NineSlice.top : frameH_ / 3;
  int b = NineSlice.bottom ? NineSlice.bottom : frameH_ / 3;
  // Corners shrink together when the target is smaller than they are.
  double fx = std::min(1.0, double(dst.W()) / std::max(1, l + r));
  double fy = std::min(1.0, double(dst.H()) / std::max(1, t + b));
  double dl = l * fx, dr = r * fx, dt = t * fy, db = b * fy;
  double sx[4] = {0, double(l), double(frameW_ - r), double(frameW_)};
  double sy[4] = {0, double(t), double(frameH_ - b), double(frameH_)};
  double dx[4] = {double(dst.x1), dst.x1 + dl, dst.x2 - dr, double(dst.x2)};
  double dy[4] = {double(dst.y1), dst.y1 + dt, dst.y2 - db, double(dst.y2)};
  for (int j = 0; j < 3; j++) {
    for (int i = 0; i < 3; i++) {
      double sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
      double dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      // A sub-surface per piece makes PAD repeat the piece's own edge, not the pixels of the next
      // slice.
      cairo_surface_t* piece = cairo_surface_create_for_rectangle(s, sx[i], sy[j], sw, sh);
      cairo_save(cr);
      cairo_rectangle(cr, dx[i], dy[j], dw, dh);
      cairo_clip(cr);
      cairo_translate(cr, dx[i], dy[j]);
      cairo_scale(cr, dw / sw, dh / sh);
      cairo_pattern_t* p = cairo_pattern_create_for_surface(piece);
      cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
      // Pieces drawn at their own size are copied exactly; the others are filtered bilinearly.
      cairo_pattern_set_filter(p, (dw == sw && dh == sh) ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
      if (mask_) {
        Graphics::SetSource(cr, tint, opacity);
        cairo_mask(cr, p);
      } else {
        cairo_set_source(cr, p);
        cairo_paint_with_alpha(cr, Graphics::Alpha(tint) / 255.0 * opacity / 255.0);
      }
      cairo_pattern_destroy(p);
      cairo_restore(cr);
      cairo_surface_destroy(piece);
    }
  }
}

void Bitmap::Changed() { Core::NotifyObservers(this, "Content"); }

void ExternBitmap::OnSetName(const Core::String& name) {
  // The same name reloads only while the bitmap is empty, for instance after a failed load.
  if (name == name_ && !IsEmpty()) return;
  name_ = name;
  Reload();
}

void ExternBitmap::Reload() {
  Clear();
  LoadedImage img;
  // Loads only with a name, a loader that succeeds, positive sizes and enough pixels; otherwise
  // the bitmap stays empty, yet Changed still runs.
  if (!name_.empty() && Loader() && Loader()(Core::ToUtf8(name_), img) && img.width > 0 && img.height > 0 &&
      img.argb.size() >= size_t(img.width) * img.height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
      // Flushing before writing and marking dirty afterwards is the order cairo requires for
      // direct pixel access.
      cairo_surface_flush(s);
      unsigned char* data = cairo_image_surface_get_data(s);
      int stride = cairo_image_surface_get_stride(s);
      for (int y = 0; y < img.height; y++) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < img.width; x++) {
          uint32_t p = img.argb[size_t(y) * img.width + x];
          uint32_t a = p >> 24;
          // Converts straight alpha to cairo's premultiplied form: red 255 at alpha 128 becomes
          // 128.
          uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
          row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
      }
      cairo_surface_mark_dirty(s);
      SetContent(s, img.width, img.height, 1);
    } else {
      cairo_surface_destroy(s);
    }
  }
  Changed();
}

void SetImageLoader(ImageLoader loader) { Loader() = std::move(loader); }
bool HasImageLoader() { return bool(Loader()); }

void RegisterBitmap(const std::string& name, BitmapMaker maker) { Makers()[name] = std::move(maker); }

void ReportMissingResource(const char* kind, const std::string& name) {
  static std::set<std::string> reported;
  if (!reported.insert(std::string(kind) + ":" + name).second) return;
  fprintf(stderr, "error: no %s named \"%s\"\n", kind, name.c_str());
}

Core::Ref<Bitmap> GetBitmap(const std::string& name) {
  static std::map<std::string, Core::Ref<Bitmap>> made;
  auto it = made.find(name);
  // Each bitmap is built once and cached for the program's life; a missing maker is not cached,
  // and later requests report nothing more.
  if (it != made.end()) return it->second;
  auto m = Makers().find(name);
  if (m == Makers().end()) {
    ReportMissingResource("bitmap", name);
    return nullptr;
  }
  auto bmp = Core::New<Bitmap>();
  bmp->Name = name;
  m->second(*bmp);
  made[name] = bmp;
  return bmp;
}

std::vector<std::string> BitmapNames() {
  std::vector<std::string> names;
  for (auto& [n, m] : Makers()) names.push_back(n);
  return names;
}

void MakeStrip(Bitmap& bmp, int w, int h, int frames, bool mask,
               const std::function<void(cairo_t*, int, double, double)>& draw) {
  cairo_surface_t* s = cairo_image_surface_create(mask ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, w * frames, h);
  cairo_t* cr = cairo_create(s);
  for (int f = 0; f < frames; f++) {
    cairo_save(cr);
    // Each frame is clipped to its own column and drawn in local coordinates, with opaque white
    // preset as the source.
    cairo_rectangle(cr, f * w, 0, w, h);
    cairo_clip(cr);
    cairo_translate(cr, f * w, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    draw(cr, f, w, h);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  bmp.SetContent(s, w, h, frames);
}

}  // namespace Resources
