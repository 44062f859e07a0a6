// Every tile of the guest and administrator menus tapped on the program's own
// home screen (its real screen makers): each opens the screen it names, none
// says "Not available.", and the screen's close slot brings the menu back.
#pragma once

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "native/job.h"
#include "tests/gui/screens_fixture.hpp"
#include "tests/support/gpio.hpp"

namespace test {

// A tile of the administrator menu, in a mode; the guest menu's tiles
// ("Operation", "Monitor", "System") are tried as guest first.
struct TileCase {
  const char* tile;
  int32_t opmode;
  Page::Home::Screen screen;
  // Whether the opened screen is the one the tile names.
  std::function<bool(Core::Group&)> is;
  void (Page::Home::*close)(Core::Object*);
};

template <class T>
bool Is(Core::Group& g) {
  return dynamic_cast<T*>(&g) != nullptr;
}

inline bool OnGuestMenu(const std::string& tile) { return tile == "Operation" || tile == "Monitor" || tile == "System"; }

class HomeTiles : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    MakeGpioFiles(dir / "root", true);
    g_mkdir_with_parents(JOB_DIR, 0755);
    load_job();
  }
  void TearDown() override {
    job_free();
    ScreensFixture::TearDown();
  }
  void ExpectEveryTileOpensItsScreen(const std::vector<TileCase>& cases) {
    ASSERT_EQ(0, dev->SetSysPwd(u"2468"));
    Start();
    for (bool admin : {false, true}) {
      if (admin) {
        ASSERT_NO_FATAL_FAILURE(LogIn(u"2468"));
      }
      for (auto& c : cases) {
        if (!admin && !OnGuestMenu(c.tile)) continue;
        SCOPED_TRACE(testing::Message() << c.tile << (admin ? "" : " as guest") << ", mode " << c.opmode);
        ExpectTileOpens(c);
      }
    }
  }

 private:
  void ExpectTileOpens(const TileCase& c) {
    dev->OnSetOpmode(c.opmode);
    const int32_t menuPage = dev->CurrPage;
    ASSERT_TRUE(TapText(c.tile));
    driver->RunUntilIdle();
    EXPECT_FALSE(home->ErrorPopup) << Core::ToUtf8(home->ErrorPopup->Message->GetString());
    auto screen = home->OpenScreen(c.screen);
    ASSERT_TRUE(screen) << "no screen opened";
    EXPECT_TRUE(c.is(*screen)) << "another screen: " << typeid(*screen).name();
    EXPECT_NE(menuPage, dev->CurrPage);
    ((*home).*c.close)(nullptr);
    driver->RunUntilIdle();
    EXPECT_FALSE(home->OpenScreen(c.screen));
    EXPECT_EQ(menuPage, dev->CurrPage);
    EXPECT_EQ(nullptr, app->ModalGroup());
  }
};

}  // namespace test
