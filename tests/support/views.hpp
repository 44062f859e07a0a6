// Views on a test root: a full-size screen group, a view placed on an owner,
// the dialogs presented on a group, and the end of a test's runtime.
#pragma once

#include "kit/core/object.hpp"
#include "kit/core/view.hpp"
#include "native/ew_driver.h"

namespace test {

// A 1280 x 800 group added on owner.
inline Core::Ref<Core::Group> AddScreen(Core::Group& owner) {
  auto screen = Core::New<Core::Group>();
  screen->SetBounds({0, 0, 1280, 800});
  owner.Add(screen);
  return screen;
}

// A new T with bounds r, added on top of owner.
template <class T>
Core::Ref<T> Place(Core::Group& owner, Core::Rect r) {
  auto v = Core::New<T>();
  v->SetBounds(r);
  owner.Add(v);
  return v;
}

// The top-most dialog of class T presented on owner, or null.
template <class T>
Core::Ref<T> TopDialog(Core::Group& owner) {
  auto dialogs = owner.Dialogs();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
    if (auto d = std::dynamic_pointer_cast<T>(*it)) return d;
  return nullptr;
}

// The first dialog of class T presented on owner (the one beneath the others), or null.
template <class T>
Core::Ref<T> FirstDialog(Core::Group& owner) {
  for (auto& d : owner.Dialogs())
    if (auto t = std::dynamic_pointer_cast<T>(d)) return t;
  return nullptr;
}

// Drops what the runtime still holds and puts the real clock back.
inline void EndRuntime() {
  Core::ResetRuntime();
  Core::Clock::UseVirtual(false);
}

// The same once the event queue no longer delivers to the device object.
inline void EndDeviceRuntime() {
  EwDriver_Deinitialize();
  EndRuntime();
}

}  // namespace test
