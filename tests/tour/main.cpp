// Runs a program's tour: screen_tour[_ed1] <out folder> [name filter]. Exits
// non-zero when a shot throws, shows a radio label that reads as the next
// button's, cannot be saved, or leaves its root alive after closing.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The shots of each tour program go to <out>/<program>.shots, one
// "folder<TAB>name" a line; the index shows every program's shots there.
void WriteList(const std::string& out, const std::string& program, const std::vector<Shot>& shots) {
  std::string path = out + "/" + program + ".shots";
  {
    std::ofstream f(path + ".new");
    for (auto& s : shots) f << s.folder << '\t' << s.Name() << '\n';
  }
  std::rename((path + ".new").c_str(), path.c_str());
}

void WriteIndex(const std::string& out) {
  std::vector<std::string> lists;
  if (DIR* d = opendir(out.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 6 && n.compare(n.size() - 6, 6, ".shots") == 0) lists.push_back(n);
    }
    closedir(d);
  }
  std::sort(lists.begin(), lists.end());
  std::string tmp = out + "/index.html." + std::to_string(getpid());
  {
    std::ofstream f(tmp);
    f << "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>qtdapp screens</title>\n"
         "<style>body{font-family:sans-serif;background:#f4f4f4}figure{display:inline-block;margin:8px;"
         "vertical-align:top}img{width:320px;border:1px solid #999}figcaption{font-size:13px}</style>"
         "</head><body>\n";
    std::string folder;
    for (auto& list : lists) {
      std::ifstream in(out + "/" + list);
      std::string line;
      while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::string shotFolder = line.substr(0, tab), name = line.substr(tab + 1);
        if (shotFolder != folder) {
          folder = shotFolder;
          f << "<h2>" << folder << "</h2>\n";
        }
        f << "<figure><a href=\"" << name << ".png\"><img src=\"" << name << ".png\" alt=\"" << name
          << "\"></a><figcaption>" << name << "</figcaption></figure>\n";
      }
    }
    f << "</body></html>\n";
  }
  std::rename(tmp.c_str(), (out + "/index.html").c_str());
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
  // A run of some shots leaves the program's list as it was.
  if (filter.empty()) {
    const char* slash = std::strrchr(argv[0], '/');
    tour::WriteList(out, slash ? slash + 1 : argv[0], done);
  }
  tour::WriteIndex(out);
  Core::Clock::UseVirtual(false);
  std::printf("%zu shots, %d failed, index: %s/index.html\n", done.size(), failures, out.c_str());
  return failures ? 1 : 0;
}
