// The top-down tool box's parameter backup and restore run by hand (their
// timers' work called at once), with what the tests read of them.
#pragma once

#include <string>
#include <vector>

#include "gui/page/operation/top_down_box.hpp"
#include "kit/core/string.hpp"
#include "sim/toolsim/toolsim.hpp"

namespace parambox {

class Box {
 protected:
  void Backup(int tdx, const std::string& path) {
    box->ParamTdx = tdx;
    box->BackupPath = Core::S(path);
    box->TimerDownProc(nullptr);
  }
  void Restore(int tdx, const std::string& path, bool barcodeOnly = false) {
    box->ParamTdx = tdx;
    box->RestorePath = Core::S(path);
    box->BarcodeOnly = barcodeOnly;
    box->TimerUpProc(nullptr);
  }
  // The error pop-up's message; empty when none is open.
  std::string Error() {
    return box->ErrorPopup ? Core::ToNative(box->ErrorPopup->Message->GetString(), 200) : std::string();
  }
  void CloseError() {
    if (box->ErrorPopup) box->CloseDialog1(nullptr);
  }
  // Register writes tool n received.
  static std::vector<toolsim::Access> Writes(const toolsim::Sim& sim, int n) {
    std::vector<toolsim::Access> out;
    for (auto& a : sim.Accesses(n))
      if (a.fn == 6 || a.fn == 16) out.push_back(a);
    return out;
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
      out.push_back(text.substr(from, at - from));
    return out;
  }

  Core::Ref<Page::TopDownBox> box;
};

}  // namespace parambox
