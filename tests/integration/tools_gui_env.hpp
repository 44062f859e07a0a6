// The root object on the virtual clock over toolsim tools (gui_tools_env),
// with the sounds it plays recorded and the native events drained after each tap.
#pragma once

#include <algorithm>
#include <vector>

#include "gui/page/operation/top_down_box.hpp"
#include "gui/page/tools/edit_tool_list.hpp"
#include "tests/integration/gui_tools_env.hpp"

namespace tools_env {

class ToolsGui : public GuiToolsEnv {
 protected:
  void TearDown() override {
    toolBox.reset();
    GuiToolsEnv::TearDown();
  }
  void StartGui() {
    StartAppWithDriver();
    PlayedSounds().clear();
    Application::Device()->nativeServices.sound = [](int n) { PlayedSounds().push_back(n); };
    driver->RunUntilIdle();
  }
  void Tap(const Core::View& v) {
    test::TouchView(*driver, v);
    GuiPass();
  }
  // Sounds played by number: 0 OK, 1 NG, 2 etc, 3 tap.
  static std::vector<int>& PlayedSounds() {
    static std::vector<int> played;
    return played;
  }
  int Sounds(int n) const { return (int)std::count(PlayedSounds().begin(), PlayedSounds().end(), n); }
  // The tool-list editor through the top-down tool box (toolBox), as an
  // administrator opens it.
  Core::Ref<Page::EditToolList> OpenToolList() {
    Application::Device()->AccessLevel = 1;
    if (!app->TopDownBox()) app->OnBottom(nullptr);
    driver->RunUntilIdle();
    toolBox = std::dynamic_pointer_cast<Page::TopDownBox>(app->TopDownBox());
    if (!toolBox) return nullptr;
    Tap(*toolBox->EditArea);
    driver->RunUntilIdle();
    return std::dynamic_pointer_cast<Page::EditToolList>(toolBox->EditWin);
  }

  Core::Ref<Page::TopDownBox> toolBox;
};

}  // namespace tools_env
