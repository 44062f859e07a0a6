// Runs the tour: screen_tour <out folder> [name filter]. Exits non-zero when a
// shot throws, shows a radio label that reads as the next button's, cannot be
// saved, or leaves its root alive after closing.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "kit/core/examine.hpp"
#include "kit/testing/fit.hpp"
#include "resources/bitmaps.hpp"
#include "tests/support/radio_rows.hpp"
#include "tests/tour/tour.hpp"

namespace tour {
namespace {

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
      error = tour::RunShot(shot, [&](Core::TestDriver& driver, const Core::Ref<Core::Root>& root) {
        std::string e;
        for (auto& m : test::MisplacedRadioLabels(root))
          e += (e.empty() ? "radio label too near the next circle: " : "; ") + m;
        if (!driver.SavePng(out + "/" + shot.Name() + ".png")) e = "cannot write the picture";
        for (auto& cut : Core::CutTexts(root)) e += (e.empty() ? "" : "\n  ") + std::string("text cut: ") + cut;
        return e;
      });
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
