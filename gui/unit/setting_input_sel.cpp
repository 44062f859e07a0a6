#include "gui/unit/setting_input_sel.hpp"

#include <string>
#include <vector>

#include "gui/application/edition.hpp"

namespace Unit {

namespace {
constexpr int kJobIcon = 37, kInterfaceIcon = 29;  // open job, input step
constexpr int32_t kLeft = 40;

Core::Rect At(int32_t x, int32_t y, int32_t w) { return {x, y, x + w, y + 44}; }
// Job selection n (1..8) in one row of eight.
Core::Rect Job(int n) { return At(kLeft + (n - 1) * 78, 210, 78); }
// The operation interface functions in columns of three.
Core::Rect Op(int column, int row) { return At(kLeft + column * 205, 330 + row * 56, column == 2 ? 240 : 200); }
}  // namespace

void SettingInputSel::Init() {
  // Disable and the eight job selections, then the program's operation
  // interface functions by their names, column by column.
  std::vector<Choice> choices = {{"   Disable", At(kLeft, 90, 300)}};
  for (int n = 1; n <= 8; n++) choices.push_back({" " + std::to_string(n), Job(n)});
  const auto& edition = Application::GuiEdition();
  for (int32_t f = 9; f < edition.inputFunctions; f++)
    choices.push_back({"   " + Core::ToUtf8(edition.inputFunctionNames[f]), Op((f - 9) / 3, (f - 9) % 3)});
  Build({700, 620}, {{"Job selection", {kLeft, 160}, kJobIcon}, {"Operation interface", {kLeft, 280}, kInterfaceIcon}},
        choices);
}

}  // namespace Unit
