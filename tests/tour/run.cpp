// The tour's shots and how each is built on a fresh root and closed again.
#include "gui/application/device.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/status_bar.hpp"
#include "kit/views/views.hpp"
#include "native/setting.h"
#include "tests/support/regtools.hpp"
#include "tests/tour/tour.hpp"

namespace tour {

std::vector<Shot>& Shots() {
  static std::vector<Shot> shots;
  return shots;
}

namespace {

// The screen behind the pop-ups; the status bar lies over it on the root.
Core::Ref<Core::Group> Backdrop() {
  auto g = Core::New<Core::Group>();
  g->SetBounds({0, 0, 1280, 800});
  g->Name = "Backdrop";
  auto bg = Core::New<Views::Rectangle>();
  bg->SetBounds({0, 0, 1280, 800});
  bg->SetColor(Graphics::Hex(0xEDEDED));
  g->Add(bg);
  return g;
}

// The tour's tools unless a shot registers its own: eight, with names as long
// as the table holds, in every connection state; the first one current.
void TourTools() {
  test::ClearRegTools();
  static const char* const names[8] = {
      "Front door left lower hinge bolt", "Front door left upper hinge bolt", "Rear door right lower hinge nut",
      "Tailgate striker plate bolt M8x2", "Hood hinge bolt left side 1 of 4", "Roof rail front bracket screw #1",
      "Seat frame rear anchor bolt left", "Dashboard cross member bolt WWW"};
  for (int i = 0; i < 8; i++) {
    RegTool_t t = test::RegTool(names[i], uint8_t(1 + i % 6), uint32_t(i % 5));
    snprintf(t.reportedName, sizeof t.reportedName, "WWWWWW%02d", i);
    t.modelNumber = 3200 + i;
    test::AddRegTool(t);
  }
  Application::Device()->OnSetCurrTdx(0);
}

}  // namespace

Core::Ref<Page::Home> Home(Stage& s) {
  auto home = Core::New<Page::Home>();
  s.root->PresentDialog(home);
  auto dev = Application::Device();
  dev->TriggerEwInitDone();
  dev->TriggerUpdateDevs();
  s.driver.RunFor(50);
  return home;
}

std::string RunShot(const Shot& shot, const Look& look) {
  setting = dft_setting;
  Core::WeakRef<Core::Root> weakRoot;
  std::string error;
  {
    auto root = Core::New<Core::Root>();
    weakRoot = root;
    Core::TestDriver driver(root);
    Application::Device()->nativeServices.sound = [](int) {};
    TourTools();
    Stage stage{driver, root, Backdrop(), nullptr};
    root->Add(stage.screen);
    auto bar = Core::New<Page::StatusBar>();
    root->Add(bar);
    shot.build(stage);
    // Shots register tools and devices of their own without the events.
    bar->Refresh(nullptr);
    bar->OnCurrTdxObs(nullptr);
    bar->RefreshDevs(nullptr);
    driver.RunFor(shot.settleMs);
    error = look(driver, root);
    if (stage.close) stage.close();
    driver.RunFor(300);
    for (auto& m : root->ModalStack()) m->EndModal();
    for (auto& d : root->Dialogs()) root->DismissDialog(d);
    driver.RunFor(300);
    stage.close = nullptr;
    stage.screen.reset();
    stage.root.reset();
  }
  Core::ResetRuntime();
  if (error.empty() && !weakRoot.expired()) error = "the root is still alive after closing (a reference cycle)";
  return error;
}

}  // namespace tour
