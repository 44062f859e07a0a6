// The earlier edition's root object: a tool arriving on the USB set-up link
// opens the tool network form with the OK sound, whatever the link says of a
// mode, and its leaving closes the form.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gui/application/application.hpp"
#include "gui/application/device.hpp"
#include "kit/resources/bitmap.hpp"
#include "native/debug.h"
#include "native/ew_driver.h"
#include "tests/support/views.hpp"

namespace {

std::vector<int> played;

TEST(Ed1Root, ToolOnTheUsbLinkOpensTheNetworkFormWithTheOkSound) {
  unsetenv("QTD_ROOT");
  Debug_Init();
  Core::Clock::UseVirtual(true, 0);
  Application::InstallDeviceHooks();
  EwDriver_AttachDevice();
  auto dev = Application::Device();
  dev->nativeServices.sound = [](int n) { played.push_back(n); };
  auto app = Core::New<Application::Application>();
  app->discoScan = [](int) { return 0; };
  auto pass = [] {
    Core::Clock::Advance(1);
    EwDriver_ProcessData();
    Core::ProcessTimers();
    Core::ProcessSignals();
  };
  pass();
  played.clear();
  EwDriver_PushMsgQ_TTY(1, 0);
  pass();
  ASSERT_NE(nullptr, app->NetConfigPage());
  EXPECT_EQ(app->ModalGroup(), app->NetConfigPage());
  EXPECT_EQ((std::vector<int>{1, 1}), played) << "ok.wav twice";
  EwDriver_PushMsgQ_TTY(0, 0);
  pass();
  EXPECT_EQ(nullptr, app->NetConfigPage());
  EXPECT_EQ(nullptr, app->ModalGroup());
  app.reset();
  test::EndDeviceRuntime();
  Resources::SetImageLoader(nullptr);
}

}  // namespace
