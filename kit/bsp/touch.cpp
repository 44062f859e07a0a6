/*
 * Reads a Linux evdev touch device and turns its reports into press, move and release events, kept
 * in one pending queue together with injected events. Handle stores each incoming value in the
 * current slot. On each SYN_REPORT, Sync compares the slots with what was already reported and
 * queues the changes, scaled to screen pixels. Multi-touch devices use up to ten slots;
 * single-touch devices use slot 0 and the touch button. TouchInit depends on the display kind, so
 * it must run after DisplayInit.
 */
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <deque>

#include "kit/bsp/bsp.hpp"

namespace Bsp {

namespace {

constexpr int kSlots = 10;

struct SlotState {
  int id = -1;       // tracking id, -1 when no finger
  int x = 0, y = 0;
  bool down = false;  // press reported
  bool moved = false;
};

struct TouchState {
  int fd = -1;
  int width = 0, height = 0;
  input_absinfo ax{}, ay{};
  bool mt = false;
  int slot = 0;
  SlotState slots[kSlots];
  bool btn = false, btnChanged = false;
  std::deque<TouchEvent> pending;
};

TouchState t;

// Maps the device's min..max range onto 0..size-1 and clamps. For example, min 0, max 4095, size
// 1280 and v 2048 give 2048*1279/4095 = 639. A device without a valid range passes raw values
// through.
int Scale(int v, const input_absinfo& a, int size) {
  if (a.maximum <= a.minimum) return v;
  long s = (long)(v - a.minimum) * (size - 1) / (a.maximum - a.minimum);
  return (int)std::max(0L, std::min<long>(s, size - 1));
}

void Sync() {
  if (t.mt) {
    for (int i = 0; i < kSlots; i++) {
      SlotState& s = t.slots[i];
      int x = Scale(s.x, t.ax, t.width), y = Scale(s.y, t.ay, t.height);
      // A slot that gains a tracking id gives a press. A held slot with a new position gives a
      // move. A slot whose id went negative gives a release at its last position.
      if (s.id >= 0 && !s.down) {
        s.down = true;
        t.pending.push_back({x, y, i, 1});
      } else if (s.id >= 0 && s.moved) {
        t.pending.push_back({x, y, i, 2});
      } else if (s.id < 0 && s.down) {
        s.down = false;
        t.pending.push_back({x, y, i, 3});
      }
      s.moved = false;
    }
    return;
  }
  SlotState& s = t.slots[0];
  int x = Scale(s.x, t.ax, t.width), y = Scale(s.y, t.ay, t.height);
  // In single-touch mode, a button change gives a press or release at the current position, and
  // position changes give moves only while the button is down.
  if (t.btnChanged) {
    t.pending.push_back({x, y, 0, t.btn ? 1 : 3});
    s.down = t.btn;
  } else if (s.moved && s.down) {
    t.pending.push_back({x, y, 0, 2});
  }
  t.btnChanged = false;
  s.moved = false;
}

void Handle(const input_event& ev) {
  // The slot is chosen before this event is applied, so an ABS_MT_SLOT event affects only the
  // events that follow it. Slot numbers of ten or more are ignored and the current slot is kept.
  SlotState& s = t.slots[t.mt ? t.slot : 0];
  switch (ev.type) {
    case EV_SYN:
      if (ev.code == SYN_REPORT) Sync();
      break;
    case EV_KEY:
      if (ev.code == BTN_TOUCH || ev.code == BTN_LEFT) {
        t.btn = ev.value != 0;
        t.btnChanged = true;
      }
      break;
    case EV_ABS:
      switch (ev.code) {
        case ABS_MT_SLOT:
          if (ev.value >= 0 && ev.value < kSlots) t.slot = ev.value;
          break;
        case ABS_MT_TRACKING_ID:
          s.id = ev.value;
          break;
        case ABS_MT_POSITION_X:
          s.x = ev.value;
          s.moved = true;
          break;
        case ABS_MT_POSITION_Y:
          s.y = ev.value;
          s.moved = true;
          break;
        case ABS_X:
          if (!t.mt) {
            s.x = ev.value;
            s.moved = true;
          }
          break;
        case ABS_Y:
          if (!t.mt) {
            s.y = ev.value;
            s.moved = true;
          }
          break;
      }
      break;
  }
}

}  // namespace

bool TouchInit(int width, int height) {
  t = TouchState{};
  t.width = width;
  t.height = height;
  const char* dev = getenv(TouchDeviceVariable());
  // With no device named in the variable, the default device is tried only on the frame buffer
  // backend; SDL and headless runs get no device.
  if (!dev || !*dev) {
    // Without a named device, only the frame buffer board has a touch panel.
    if (DisplayGetKind() != DisplayKind::FrameBuffer) return false;
    dev = "/dev/input/event0";
  }
  t.fd = open(dev, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (t.fd < 0) return false;
  // One bit per ABS code. A device that reports ABS_MT_POSITION_X is treated as multi-touch, and
  // the position ranges are read from the matching MT or single-touch axes.
  unsigned long absbits[(ABS_MAX + 8 * sizeof(long)) / (8 * sizeof(long))] = {};
  ioctl(t.fd, EVIOCGBIT(EV_ABS, sizeof(absbits)), absbits);
  auto has = [&](int code) { return (absbits[code / (8 * sizeof(long))] >> (code % (8 * sizeof(long)))) & 1; };
  t.mt = has(ABS_MT_POSITION_X);
  ioctl(t.fd, EVIOCGABS(t.mt ? ABS_MT_POSITION_X : ABS_X), &t.ax);
  ioctl(t.fd, EVIOCGABS(t.mt ? ABS_MT_POSITION_Y : ABS_Y), &t.ay);
  return true;
}

void TouchDone() {
  if (t.fd >= 0) close(t.fd);
  t = TouchState{};
}

void TouchInject(const TouchEvent& ev) { t.pending.push_back(ev); }

int TouchFd() { return t.fd; }

// Reads up to 64 events at a time until the device has none left. Any read error other than EAGAIN
// or EINTR closes the device, and later calls deliver injected events only. The return value
// counts the events appended to out, injected ones included.
int TouchGetEvents(std::vector<TouchEvent>& out) {
  if (t.fd >= 0) {
    input_event evs[64];
    for (;;) {
      ssize_t n = read(t.fd, evs, sizeof(evs));
      if (n <= 0) {
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
          close(t.fd);  // device gone
          t.fd = -1;
        }
        break;
      }
      for (size_t i = 0; i < (size_t)n / sizeof(input_event); i++) Handle(evs[i]);
    }
  }
  int count = (int)t.pending.size();
  out.insert(out.end(), t.pending.begin(), t.pending.end());
  t.pending.clear();
  return count;
}

}  // namespace Bsp
