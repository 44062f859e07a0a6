/*
 * Puts a rendered ARGB32 frame on one of three backends, chosen once by DisplayInit: a
 * memory-mapped Linux frame buffer, an SDL window whose library is loaded at run time, or nothing
 * (headless). All backend state lives in one static DisplayState, which DisplayInit and
 * DisplayDone reset. DisplayUpdate copies only the listed areas out of the frame. PumpEvents turns
 * left-button mouse events in the SDL window into touch events through TouchInject, so touch.cpp
 * sees them like device input. DisplayMaxWaitMs tells an idle loop to come back within 10 ms while
 * a window is open.
 */
#include <SDL2/SDL.h>
#include <cairo.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kit/bsp/bsp.hpp"

namespace Bsp {

namespace {

struct FbState {
  int fd = -1;
  uint8_t* mem = nullptr;
  size_t size = 0;
  int bpp = 0, line = 0, xres = 0, yres = 0;
};

struct DisplayState {
  DisplayKind kind = DisplayKind::Headless;
  bool up = false;
  int width = 0, height = 0;
  int updates = 0;
  FbState fb;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool mouseDown = false;
};

DisplayState g;
// These names can be replaced through SetDeviceVariables; empty or null arguments keep the current
// names.
std::string fbVariable = "EW_FBDEVICE";
std::string touchVariable = "EW_TOUCHDEVICE";

// The SDL library is loaded when the simulator window is chosen, not linked:
// the board and headless runs do without it and the many libraries it needs.
#define BSP_SDL_CALLS(X)                                                                                  \
  X(Init) X(Quit) X(CreateWindow) X(DestroyWindow) X(CreateRenderer) X(DestroyRenderer) X(CreateTexture) \
  X(DestroyTexture) X(UpdateTexture) X(RenderCopy) X(RenderPresent) X(PollEvent)

// Each member is a function pointer with exactly the type of the matching SDL_ function, so calls
// through sdl.Name compile as direct SDL calls would.
struct SdlCalls {
#define BSP_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
  BSP_SDL_CALLS(BSP_SDL_MEMBER)
#undef BSP_SDL_MEMBER
};

SdlCalls sdl;

bool LoadSdl() {
  // The library is opened once per process because of the static. Lookup fails as a whole if any
  // one symbol is missing.
  static void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return false;
#define BSP_SDL_LOOKUP(name) \
  if (!(sdl.name = reinterpret_cast<decltype(sdl.name)>(dlsym(lib, "SDL_" #name)))) return false;
  BSP_SDL_CALLS(BSP_SDL_LOOKUP)
#undef BSP_SDL_LOOKUP
  return true;
}

bool FileExists(const char* path) { return path && access(path, F_OK) == 0; }

// The device is the one named by the frame buffer variable, or /dev/fb0. Only 32- and 16-bit pixel
// depths are accepted, and the width and height arguments are not used: the device's own
// resolution is read instead.
bool FbOpen(int width, int height) {
  const char* dev = getenv(FrameBufferVariable());
  if (!dev || !*dev) dev = "/dev/fb0";
  g.fb.fd = open(dev, O_RDWR | O_CLOEXEC);
  if (g.fb.fd < 0) return false;
  fb_var_screeninfo var{};
  fb_fix_screeninfo fix{};
  if (ioctl(g.fb.fd, FBIOGET_VSCREENINFO, &var) < 0 || ioctl(g.fb.fd, FBIOGET_FSCREENINFO, &fix) < 0 ||
      (var.bits_per_pixel != 32 && var.bits_per_pixel != 16)) {
    close(g.fb.fd);
    g.fb.fd = -1;
    return false;
  }
  g.fb.bpp = var.bits_per_pixel;
  g.fb.line = fix.line_length;
  g.fb.xres = var.xres;
  g.fb.yres = var.yres;
  // Only the visible yres lines are mapped, each line_length bytes long, which may be longer than
  // xres pixels.
  g.fb.size = (size_t)fix.line_length * var.yres;
  void* m = mmap(nullptr, g.fb.size, PROT_READ | PROT_WRITE, MAP_SHARED, g.fb.fd, 0);
  if (m == MAP_FAILED) {
    close(g.fb.fd);
    g.fb.fd = -1;
    return false;
  }
  g.fb.mem = static_cast<uint8_t*>(m);
  return true;
}

// The right and bottom edges of the area are clipped to both the frame and the device, so a frame
// larger than the screen loses its excess.
void FbCopy(const Frame& f, const Area& a) {
  int x2 = std::min(a.x + a.w, std::min(f.width, g.fb.xres));
  int y2 = std::min(a.y + a.h, std::min(f.height, g.fb.yres));
  for (int y = a.y; y < y2; y++) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(f.pixels) + y * f.stride);
    uint8_t* dst = g.fb.mem + (size_t)y * g.fb.line;
    if (g.fb.bpp == 32) {
      memcpy(dst + a.x * 4, src + a.x, (size_t)(x2 - a.x) * 4);
    } else {
      uint16_t* d16 = reinterpret_cast<uint16_t*>(dst);
      for (int x = a.x; x < x2; x++) {
        uint32_t p = src[x];
        // For 16-bit screens, each pixel keeps the top 5 bits of red, the top 6 of green and the
        // top 5 of blue. For example 0xFFFF8000 gives 0xFC00: red 0x1F, green 0x20, blue 0.
        d16[x] = (uint16_t)(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
      }
    }
  }
}

// Any failure undoes what was already created and calls Quit, so a failed open leaves no window
// behind.
bool SdlOpen(int width, int height) {
  if (!LoadSdl() || sdl.Init(SDL_INIT_VIDEO) != 0) return false;
  g.window = sdl.CreateWindow("qtdapp", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  if (!g.window) {
    sdl.Quit();
    return false;
  }
  g.renderer = sdl.CreateRenderer(g.window, -1, 0);
  if (g.renderer)
    g.texture = sdl.CreateTexture(g.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!g.renderer || !g.texture) {
    if (g.renderer) sdl.DestroyRenderer(g.renderer);
    sdl.DestroyWindow(g.window);
    g.window = nullptr;
    g.renderer = nullptr;
    sdl.Quit();
    return false;
  }
  return true;
}

}  // namespace

void SetDeviceVariables(const char* frameBuffer, const char* touch) {
  if (frameBuffer && *frameBuffer) fbVariable = frameBuffer;
  if (touch && *touch) touchVariable = touch;
}

const char* FrameBufferVariable() { return fbVariable.c_str(); }
const char* TouchDeviceVariable() { return touchVariable.c_str(); }

const char* DisplayKindName(DisplayKind kind) {
  switch (kind) {
    case DisplayKind::FrameBuffer: return "framebuffer";
    case DisplayKind::Sdl: return "sdl";
    default: return "headless";
  }
}

// An explicit QTD_DISPLAY wins. Otherwise a named or existing frame buffer comes first, then a
// desktop display, then headless. Any unrecognised QTD_DISPLAY value also runs headless.
bool DisplayInit(int width, int height) {
  g = DisplayState{};
  g.width = width;
  g.height = height;
  const char* want = getenv("QTD_DISPLAY");
  std::string choice = want ? want : "";
  if (choice.empty()) {
    const char* fbdev = getenv(FrameBufferVariable());
    if ((fbdev && *fbdev) || FileExists("/dev/fb0"))
      choice = "fb";
    else if (getenv("DISPLAY") || getenv("WAYLAND_DISPLAY"))
      choice = "sdl";
    else
      choice = "headless";
  }
  if (choice == "fb") {
    g.kind = DisplayKind::FrameBuffer;
    g.up = FbOpen(width, height);
  } else if (choice == "sdl") {
    g.kind = DisplayKind::Sdl;
    g.up = SdlOpen(width, height);
    // The headless fallback applies only when SDL was guessed from the environment; an explicit
    // QTD_DISPLAY=sdl that fails makes DisplayInit return false.
    if (!g.up && !want) {
      // A desktop variable without a usable desktop: run headless.
      g.kind = DisplayKind::Headless;
      g.up = true;
    }
  } else {
    g.kind = DisplayKind::Headless;
    g.up = true;
  }
  return g.up;
}

void DisplayDone() {
  if (g.fb.mem) munmap(g.fb.mem, g.fb.size);
  if (g.fb.fd >= 0) close(g.fb.fd);
  if (g.texture) sdl.DestroyTexture(g.texture);
  if (g.renderer) sdl.DestroyRenderer(g.renderer);
  if (g.window) {
    sdl.DestroyWindow(g.window);
    sdl.Quit();
  }
  g = DisplayState{};
}

DisplayKind DisplayGetKind() { return g.kind; }
int DisplayUpdateCount() { return g.updates; }

// Updates are counted whenever the display is up, headless included, which lets tests check how
// often a frame was pushed.
void DisplayUpdate(const Frame& frame, const std::vector<Area>& areas) {
  if (!g.up) return;
  g.updates++;
  if (g.kind == DisplayKind::FrameBuffer) {
    for (auto& a : areas) FbCopy(frame, a);
  } else if (g.kind == DisplayKind::Sdl) {
    for (auto& a : areas) {
      SDL_Rect r{a.x, a.y, a.w, a.h};
      // The source pointer starts at the area's top-left pixel (4 bytes each), and the frame's
      // stride steps through its rows. The whole texture is then presented again.
      const uint8_t* src = reinterpret_cast<const uint8_t*>(frame.pixels) + a.y * frame.stride + a.x * 4;
      sdl.UpdateTexture(g.texture, &r, src, frame.stride);
    }
    sdl.RenderCopy(g.renderer, g.texture, nullptr, nullptr);
    sdl.RenderPresent(g.renderer);
  }
}

// 10 ms while the window exists keeps window and mouse events flowing; -1 elsewhere lets the loop
// wait on descriptors alone.
int DisplayMaxWaitMs() { return g.kind == DisplayKind::Sdl && g.window ? 10 : -1; }

// Motion is reported only while the left button is held, and a release counts only after a press.
// Events are injected as finger 0 with kinds 1, 2 and 3. The return value is false once the window
// has been closed.
bool PumpEvents() {
  if (g.kind != DisplayKind::Sdl || !g.window) return true;
  SDL_Event ev;
  bool open = true;
  while (sdl.PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT) {
          g.mouseDown = true;
          TouchInject({ev.button.x, ev.button.y, 0, 1});
        }
        break;
      case SDL_MOUSEMOTION:
        if (g.mouseDown) TouchInject({ev.motion.x, ev.motion.y, 0, 2});
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT && g.mouseDown) {
          g.mouseDown = false;
          TouchInject({ev.button.x, ev.button.y, 0, 3});
        }
        break;
      default:
        break;
    }
  }
  return open;
}

// The cairo surface wraps the frame's own pixels without copying them and is destroyed after
// writing.
int SaveFramePng(const Frame& frame, const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(frame.pixels),
                                                           CAIRO_FORMAT_ARGB32, frame.width, frame.height,
                                                           frame.stride);
  cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
  return st == CAIRO_STATUS_SUCCESS ? 0 : -1;
}

}  // namespace Bsp
