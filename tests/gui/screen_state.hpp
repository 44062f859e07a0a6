// What the operator has in front of a screen opened by its home tile: the dialogs on the root,
// on the home screen and on the screen itself, the modal group, the access
// level and the current page number. A touch that must change nothing leaves
// it as it was.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "gui/application/device.hpp"
#include "gui/page/operation/home.hpp"
#include "kit/testing/driver.hpp"

namespace test {

struct ScreenState {
  std::vector<Core::Ref<Core::Group>> root, home, own;
  Core::Ref<Core::Group> modal;
  int32_t level = 0, page = 0;

  static ScreenState Of(Core::Root& r, Page::Home& h, Core::Group& screen) {
    auto dev = Application::Device();
    return {r.Dialogs(), h.Dialogs(), screen.Dialogs(), r.ModalGroup(), dev->AccessLevel, dev->CurrPage};
  }
  void ExpectSame(Core::Root& r, Page::Home& h, Core::Group& screen) const {
    ScreenState now = Of(r, h, screen);
    EXPECT_EQ(root, now.root);
    EXPECT_EQ(home, now.home);
    EXPECT_EQ(own, now.own) << "nothing of the screen opened or closed";
    EXPECT_EQ(modal, now.modal);
    EXPECT_EQ(level, now.level);
    EXPECT_EQ(page, now.page);
  }
};

// Taps a tile of the home menu shown; the screen s it opened, or null.
inline Core::Ref<Core::Group> OpenByTile(Core::TestDriver& driver, Page::Home& home, const char* tile,
                                         Page::Home::Screen s) {
  if (!driver.TapText(tile)) return nullptr;
  driver.RunUntilIdle();
  return home.OpenScreen(s);
}

}  // namespace test
