// The screenshot tour: every screen and pop-up in its main states, rendered
// headless to <out>/<folder>-<screen>-<state>.png with an index.html contact
// sheet. Each shot builds its state on a fresh root (driving the real touch
// path where it can), is saved, then closed; the root must be gone afterwards.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "kit/testing/driver.hpp"

namespace tour {

struct Stage {
  Core::TestDriver& driver;
  Core::Ref<Core::Root> root;
  // A plain screen behind the pop-ups.
  Core::Ref<Core::Group> screen;
  // The shot's own close path (taps "Cancel", ...); whatever is still
  // presented afterwards is dismissed by the tour.
  std::function<void()> close;
};

using Build = std::function<void(Stage&)>;

struct Shot {
  std::string folder, screen, state;
  Build build;
  // Time to run after building, before the picture (transitions, blinks).
  int64_t settleMs = 300;
  std::string Name() const { return folder + "-" + screen + "-" + state; }
};

std::vector<Shot>& Shots();

// What is done with a shot once it is built and settled (save its picture,
// measure it): returns an error text, empty when it went well.
using Look = std::function<std::string(Core::TestDriver& driver, const Core::Ref<Core::Root>& root)>;
// Builds the shot on a fresh root, hands it to look and closes it; returns an
// error text (look's, or the root still alive after closing), empty when it
// went well.
std::string RunShot(const Shot& shot, const Look& look);

struct Register {
  Register(const char* folder, const char* screen, const char* state, Build build, int64_t settleMs = 300) {
    Shots().push_back({folder, screen, state, std::move(build), settleMs});
  }
};

// One shot per state: the screen make builds, then the slot its button calls.
template <class T>
struct SlotShots {
  using Slot = void (T::*)(Core::Object*);
  SlotShots(const char* folder, const char* screen, std::function<Core::Ref<T>(Stage&)> make,
            std::initializer_list<std::pair<const char*, Slot>> slots, int64_t settleMs = 300) {
    for (auto& [state, slot] : slots)
      Register(folder, screen, state, [make, slot = slot](Stage& s) { ((*make(s)).*slot)(nullptr); }, settleMs);
  }
};

}  // namespace tour
