// Board support: display, touch and console for the frame buffer, an SDL2
// window, or headless runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Bsp {

struct Area {
  int x = 0, y = 0, w = 0, h = 0;
};

enum class DisplayKind { Headless, Sdl, FrameBuffer };

// The frame the GUI draws into: width x height ARGB32 pixels (premultiplied,
// 0xAARRGGBB in native byte order), stride in bytes.
struct Frame {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0, stride = 0;
};

// The environment variables that name the frame buffer and the touch device:
// EW_FBDEVICE and EW_TOUCHDEVICE unless others are set before DisplayInit.
void SetDeviceVariables(const char* frameBuffer, const char* touch);
const char* FrameBufferVariable();
const char* TouchDeviceVariable();

// Chooses the backend: QTD_DISPLAY ("fb", "sdl", "headless") when set; else the
// frame buffer when FrameBufferVariable() names one or "/dev/fb0" exists; else an SDL
// window when a desktop display is there (headless when that window cannot
// open); else headless. Returns false when the chosen backend cannot start.
bool DisplayInit(int width, int height);
void DisplayDone();
DisplayKind DisplayGetKind();
const char* DisplayKindName(DisplayKind kind);
// Copies the changed areas of the frame out to the device.
void DisplayUpdate(const Frame& frame, const std::vector<Area>& areas);
// Number of updates since DisplayInit (tests).
int DisplayUpdateCount();
// Writes a frame to a PNG file; returns 0 or -1.
int SaveFramePng(const Frame& frame, const std::string& path);

// Touch events: kind 1 press, 2 move, 3 release.
struct TouchEvent {
  int x = 0, y = 0, finger = 0, kind = 0;
};
// Opens the device TouchDeviceVariable() names as an evdev device (on the frame buffer, by default
// "/dev/input/event0"). The SDL window and injected events work whether or not
// this succeeds.
bool TouchInit(int width, int height);
void TouchDone();
// Moves all pending events into out, in order; returns their count.
int TouchGetEvents(std::vector<TouchEvent>& out);
// Adds an event as if the device had reported it (tests, SDL mouse).
void TouchInject(const TouchEvent& ev);

// Console: standard input, read without blocking.
void ConsoleInit();
void ConsoleDone();
// The next character, or -1 when none is waiting.
int ConsoleGetCharacter();
// Reads from another descriptor instead of standard input (tests).
void ConsoleSetFd(int fd);

// Lets the display pump window events (SDL); returns false when the window was closed.
bool PumpEvents();

// What an idle main loop waits on: the console's descriptor while input may
// still come, the touch device's (each -1 when there is none), and the
// longest wait in ms before the display must be pumped (-1: no limit).
int ConsoleFd();
int TouchFd();
int DisplayMaxWaitMs();

}  // namespace Bsp
