// Views on a test root: a full-size screen group, a view placed on an owner,
// the dialogs presented on a group, whether a text shows whole, and the end of
// a test's runtime.
#pragma once

#include <string>
#include <vector>

#include "kit/core/examine.hpp"
#include "kit/core/object.hpp"
#include "kit/core/view.hpp"
#include "kit/views/text.hpp"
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

// Why a text view does not show its text whole within its bounds: wider or
// taller than they are, characters dropped or replaced by the ellipsis, or
// (with words) a word broken over two lines. Empty when it shows whole.
inline std::string NotWhole(Views::Text& text, bool words = true) {
  auto split = [](const Core::String& s) {
    std::vector<Core::String> out(1);
    for (char16_t c : s) {
      if (c != u' ' && c != u'\n') out.back().push_back(c);
      else if (!out.back().empty()) out.emplace_back();
    }
    if (out.back().empty()) out.pop_back();
    return out;
  };
  std::vector<Core::String> shown;
  std::string lines;
  for (auto& line : text.Lines()) {
    for (auto& w : split(line)) shown.push_back(w);
    lines += (lines.empty() ? "" : " | ") + Core::ToUtf8(line);
  }
  std::vector<Core::String> written = split(Views::DisplayText(text.GetString()));
  if (!words) {
    Core::String a, b;
    for (auto& w : shown) a += w;
    for (auto& w : written) b += w;
    shown = {a}, written = {b};
  }
  const Core::Point need = text.GetContentSize();
  const Core::Rect box = text.Bounds();
  std::string what = "\"" + Core::TextOf(text) + "\" in " + std::to_string(box.W()) + " x " + std::to_string(box.H());
  if (need.x > box.W() || need.y > box.H())
    return what + " needs " + std::to_string(need.x) + " x " + std::to_string(need.y);
  if (shown != written) return what + " shows as: " + lines;
  return {};
}

// What a text view draws: its laid-out lines one after the other.
inline std::string Drawn(Views::Text& text) {
  std::string out;
  for (auto& line : text.Lines()) out += Core::ToUtf8(line);
  return out;
}

// The characters a refused name may not hold, as the refusal shows them.
inline constexpr const char* kRefusedCharacters = "/[]!@#$%^&*(){}?<>";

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
