/*
 * Brings up the display, touch, the graphics engine and the GUI root object, then the services
 * through EwDriver_Initialize. After that, each EwProcess call is one main-loop pass: it drains
 * the event queue, feeds console keys and touch events to the root object, runs GUI timers and
 * signals, and redraws when a frame is due. A pass that did nothing sleeps in WaitForWork until
 * input, a queued event, a signal or the next timer. signalHandler only sets flags and wakes that
 * sleep. EwDone tears things down in reverse.
 */
#include "native/ewmain.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/bsp/bsp.hpp"
#include "kit/graphics/engine.hpp"
#include "native/debug.h"
#include "native/edition.h"
#include "native/ew_driver.h"

// Written from the signal handler, hence volatile sig_atomic_t.
volatile sig_atomic_t Quit = 0;
volatile sig_atomic_t QuitSignal = 0;

namespace {

constexpr int kScreenW = 1280;
constexpr int kScreenH = 800;

Core::Ref<Core::Root> (*rootFactory)(void) = nullptr;
// Core::Lock in EwInit is paired with Core::Unlock in EwDone.
Core::Ref<Core::Root> RootObject;
bool ViewportUp = false;
// Clock time of the last PNG dump, 0 before the first; dumps are at least 1000 ms apart.
int64_t LastPng = 0;
int IdleWaitLimit = -1;

void Label(const char* text) {
  printf("%-45s", text);
  fflush(stdout);
}

void Result(bool ok) {
  fputs(ok ? "[OK]\n" : "[failed]\n", stdout);
  fflush(stdout);
}

// Console character to key: line feed Ok, Escape alone Exit, Escape "[" A..D
// arrows (other sequences dropped), "m" Menu. Returns -1 for "p" (quit).
int ReadKey(Core::KeyCode* key) {
  *key = Core::KeyCode::NoKey;
  int c = Bsp::ConsoleGetCharacter();
  // No character waiting: the pass reports no activity.
  if (c < 0) return 0;
  switch (c) {
    case '\n': *key = Core::KeyCode::Ok; break;
    case 'm': *key = Core::KeyCode::Menu; break;
    case 'p': return -1;
    case 0x1B: {
      int c1 = Bsp::ConsoleGetCharacter();
      // An Escape with nothing after it is Exit; one followed by anything but '[' is dropped along
      // with that character.
      if (c1 < 0) {
        *key = Core::KeyCode::Exit;
        break;
      }
      if (c1 != '[') break;
      int c2 = Bsp::ConsoleGetCharacter();
      // Only the final letter is read: Escape [ A gives Up, while Escape [ Z gives no key but
      // still counts as activity.
      if (c2 == 'A') *key = Core::KeyCode::Up;
      else if (c2 == 'B') *key = Core::KeyCode::Down;
      else if (c2 == 'C') *key = Core::KeyCode::Right;
      else if (c2 == 'D') *key = Core::KeyCode::Left;
      break;
    }
    default: break;
  }
  return 1;
}

// Dumps the frame to the path in QTD_FRAME_PNG after a redraw, at most once a second; an unset or
// empty variable turns it off.
void MaybeSavePng() {
  const char* path = getenv("QTD_FRAME_PNG");
  if (!path || !*path) return;
  int64_t now = Core::Clock::Now();
  if (LastPng && now - LastPng < 1000) return;
  LastPng = now;
  Bsp::SaveFramePng(Graphics::Frame(), path);
}

// An idle pass sleeps until there is work: a message pushed to the event
// queue, console or touch input, USB hotplug, a signal, or the next GUI timer.
void WaitForWork() {
  // A pending quit or GUI signal needs a pass now.
  if (Quit || Core::HasPendingSignals()) return;
  int ms = IdleWaitLimit;
  // Keeps the smallest non-negative bound, and past-due values clamp to 0. For example, with no
  // limit, a timer due in 40 and a display bound of 16, the wait is 16.
  auto bound = [&ms](int64_t limit) {
    limit = std::max<int64_t>(limit, 0);
    if (ms < 0 || limit < ms) ms = (int)limit;
  };
  if (Core::Clock::IsVirtual())
    bound(1);  // timers run on a clock the caller moves
  else if (int64_t due = Core::NextTimerDue(); due >= 0)
    bound(due - Core::Clock::Now());
  if (int display = Bsp::DisplayMaxWaitMs(); display >= 0) bound(display);
  if (RootObject && ViewportUp) {
    if (int64_t frame = RootObject->UntilFrame(Core::Clock::Now()); frame >= 0) bound(frame);
  }
  // Work is due now, so no poll.
  if (ms == 0) return;
  const int fds[] = {Bsp::ConsoleFd(), Bsp::TouchFd()};
  EwDriver_Wait(ms, fds, 2);
}

}  // namespace

void signalHandler(int sig) {
  // Only flags here: the loop prints the message.
  QuitSignal = sig;
  Quit = 1;
  // Ends a poll in progress so the loop sees Quit at once instead of at the next timer.
  EwDriver_Wake();
}

// Any negative value is stored as -1, meaning no limit.
void EwSetIdleWaitLimit(int ms) { IdleWaitLimit = ms < 0 ? -1 : ms; }

void EwPrintSystemInfo(void) {
  printf("qtdapp GUI runtime: display %s, %d x %d\n", Bsp::DisplayKindName(Bsp::DisplayGetKind()), kScreenW,
         kScreenH);
  fflush(stdout);
}

void EwSetRootFactory(Core::Ref<Core::Root> (*create)(void)) { rootFactory = create; }

Core::Ref<Core::Root> EwGetRoot(void) { return RootObject; }

// Display, graphics and root failures return 0 at once, but a touch failure does not stop
// start-up.
int EwInit(void) {
  Bsp::SetDeviceVariables(Edition().fbDeviceVariable, Edition().touchDeviceVariable);
  Label("Initialize Display...");
  bool ok = Bsp::DisplayInit(kScreenW, kScreenH);
  Result(ok);
  if (!ok) return 0;

  Label("Initialize Touch Driver...");
  Result(Bsp::TouchInit(kScreenW, kScreenH));
  // Any display other than the frame buffer is taken as running off the board.
  if (Bsp::DisplayGetKind() != Bsp::DisplayKind::FrameBuffer) {
    Debug_SetBoardAbsent(true);
    printf("Not the board: running without its touch screen, sound card and GPIO (QTD_VERBOSE=1 shows their errors)\n");
    fflush(stdout);
  }

  Label("Initialize Memory Manager...");
  Result(true);  // objects are reference counted; there is no pool to set up

  Label("Initialize Graphics Engine...");
  ok = Graphics::InitGfx(kScreenW, kScreenH);
  Result(ok);
  if (!ok) return 0;

  Label("Create Root Object...");
  if (rootFactory) RootObject = rootFactory();
  if (RootObject) Core::Lock(RootObject);
  Result(RootObject != nullptr);
  if (!RootObject) return 0;

  Label("Create Viewport...");
  ViewportUp = true;
  Result(true);

  EwDriver_Initialize();

  printf("Starting main loop - press <p> to shutdown application...\n");
  fflush(stdout);
  return 1;
}

int EwProcess(void) {
  // Queued events are delivered before the input, timers and redraw of the same pass.
  EwDriver_ProcessData();

  bool activity = false;
  Core::KeyCode key;
  int k = ReadKey(&key);
  if (k < 0) return 0;
  if (k > 0) activity = true;
  if (key != Core::KeyCode::NoKey && RootObject) {
    // Console input has no key-up, so each key is sent as a press followed by a release.
    RootObject->DriveKeyboardHitting(key, 0, true);
    RootObject->DriveKeyboardHitting(key, 0, false);
  }

  if (!Bsp::PumpEvents()) return 0;  // the simulator window was closed
  std::vector<Bsp::TouchEvent> touches;
  if (Bsp::TouchGetEvents(touches) > 0 && RootObject) {
    activity = true;
    for (auto& t : touches) {
      // Single-touch editions ignore every finger but 0.
      if (t.finger != 0 && Edition().singleTouch) continue;
      Core::Point p{t.x, t.y};
      // Kind 1 is a press, 2 a move and 3 a release; other kinds are dropped.
      if (t.kind == 1) RootObject->DriveMultiTouchHitting(true, t.finger, p);
      else if (t.kind == 2) RootObject->DriveMultiTouchMovement(t.finger, p);
      else if (t.kind == 3) RootObject->DriveMultiTouchHitting(false, t.finger, p);
    }
  }

  int timers = Core::ProcessTimers();
  int signals = Core::ProcessSignals();

  // One redraw a display frame, whatever changed within it.
  int64_t now = Core::Clock::Now();
  bool frame = RootObject && ViewportUp && RootObject->FrameDue(now);
  // Returning 1 after the wait lets the caller check Quit and run the next pass.
  if (!activity && !timers && !signals && !frame) {
    WaitForWork();
    return 1;
  }

  if (frame) {
    auto areas = RootObject->UpdateFrame(Graphics::Context(), now);
    std::vector<Bsp::Area> out;
    // Areas are converted from corners to x, y, width and height.
    for (auto& a : areas) out.push_back({a.x1, a.y1, a.W(), a.H()});
    Bsp::DisplayUpdate(Graphics::Frame(), out);
    MaybeSavePng();
  }
  return 1;
}

int EwDone(void) {
  // The services stop and the device is released while the root object still exists.
  EwDriver_Deinitialize();
  printf("Shutting down Application...");
  ViewportUp = false;
  if (RootObject) Core::Unlock(RootObject);
  RootObject.reset();
  printf("[OK]\n");
  printf("Deinitialize Graphics Engine...");
  Graphics::DoneGfx();
  printf("[OK]\n");
  printf("Deinitialize Touch Driver...");
  Bsp::TouchDone();
  printf("[OK]\n");
  Bsp::DisplayDone();
  fflush(stdout);
  return 0;
}
