// A home-screen maker of a screen that needs nothing but its close slot: a new
// T with the member Close (OnExit, OnClose, ...) set to the dismissal.
#pragma once

#include "gui/page/operation/home.hpp"

namespace Page {

template <class T, Core::Slot T::*Close>
Home::Maker ScreenMaker() {
  return [](const Core::Slot& onDismiss) -> Core::Ref<Core::Group> {
    auto page = Core::New<T>();
    (*page).*Close = onDismiss;
    return page;
  };
}

}  // namespace Page
