// Runs the tour: screen_tour <out folder> [name filter]. Exits non-zero when a
// shot throws, shows a radio label that reads as the next button's, cannot be
// saved, or leaves its root alive after closing.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "gui/application/device.hpp"
#include "gui/page/operation/status_bar.hpp"
#include "kit/core/examine.hpp"
#include "kit/testing/fit.hpp"
#include "kit/views/views.hpp"
#include "native/setting.h"
#include "resources/bitmaps.hpp"
#include "resources/icons.hpp"
#include "tests/support/radio_rows.hpp"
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

// One shot on a fresh root; returns an error text, empty when it went well.
std::string RunShot(const Shot& shot, const std::string& out) {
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
    for (auto& m : test::MisplacedRadioLabels(root))
      error += (error.empty() ? "radio label too near the next circle: " : "; ") + m;
    if (!driver.SavePng(out + "/" + shot.Name() + ".png")) error = "cannot write the picture";
    for (auto& cut : Core::CutTexts(root)) error += (error.empty() ? "" : "\n  ") + std::string("text cut: ") + cut;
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

void WriteIndex(const std::string& out, const std::vector<Shot>& shots) {
  std::ofstream f(out + "/index.html");
  f << "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>qtdapp screens</title>\n"
       "<style>body{font-family:sans-serif;background:#f4f4f4}figure{display:inline-block;margin:8px;"
       "vertical-align:top}img{width:320px;border:1px solid #999}figcaption{font-size:13px}</style>"
       "</head><body>\n";
  std::string folder;
  for (auto& s : shots) {
    if (s.folder != folder) {
      folder = s.folder;
      f << "<h2>" << folder << "</h2>\n";
    }
    f << "<figure><a href=\"" << s.Name() << ".png\"><img src=\"" << s.Name() << ".png\" alt=\"" << s.Name()
      << "\"></a><figcaption>" << s.Name() << "</figcaption></figure>\n";
  }
  f << "</body></html>\n";
}

}  // namespace
}  // namespace tour

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <out folder> [name filter]\n", argv[0]);
    return 2;
  }
  std::string out = argv[1], filter = argc > 2 ? argv[2] : "";
  mkdir(out.c_str(), 0755);
  // Shots may work in a folder of their own: pictures go by absolute path.
  if (char* abs = realpath(out.c_str(), nullptr)) {
    out = abs;
    free(abs);
  }
  ProgramBitmaps::Register();
  std::vector<tour::Shot> done;
  int failures = 0;
  for (auto& shot : tour::Shots()) {
    if (!filter.empty() && shot.Name().find(filter) == std::string::npos) continue;
    std::string error;
    try {
      error = tour::RunShot(shot, out);
    } catch (const std::exception& e) {
      error = std::string("exception: ") + e.what();
    }
    if (!error.empty()) {
      failures++;
      std::fprintf(stderr, "%s: %s\n", shot.Name().c_str(), error.c_str());
    } else {
      std::printf("%s\n", shot.Name().c_str());
    }
    done.push_back(shot);
  }
  tour::WriteIndex(out, done);
  Core::Clock::UseVirtual(false);
  std::printf("%zu shots, %d failed, index: %s/index.html\n", done.size(), failures, out.c_str());
  return failures ? 1 : 0;
}
