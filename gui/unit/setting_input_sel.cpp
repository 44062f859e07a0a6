#include "gui/unit/setting_input_sel.hpp"

namespace Unit {

namespace {
constexpr int kJobIcon = 37, kInterfaceIcon = 29;  // open job, input step
constexpr int32_t kLeft = 40;

Core::Rect At(int32_t x, int32_t y, int32_t w) { return {x, y, x + w, y + 44}; }
// Job selection n (1..8) in one row of eight.
Core::Rect Job(int n) { return At(kLeft + (n - 1) * 78, 210, 78); }
// The operation interface functions in three columns of three, three and two.
Core::Rect Op(int column, int row) { return At(kLeft + column * 205, 330 + row * 56, column == 2 ? 240 : 200); }
}  // namespace

void SettingInputSel::Init() {
  Build({700, 620}, {{"Job selection", {kLeft, 160}, kJobIcon}, {"Operation interface", {kLeft, 280}, kInterfaceIcon}},
        {{"   Disable", At(kLeft, 90, 300)},
         {" 1", Job(1)},
         {" 2", Job(2)},
         {" 3", Job(3)},
         {" 4", Job(4)},
         {" 5", Job(5)},
         {" 6", Job(6)},
         {" 7", Job(7)},
         {" 8", Job(8)},
         {"   Skip", Op(0, 0)},
         {"   Back", Op(0, 1)},
         {"   Reset step", Op(0, 2)},
         {"   Reset job", Op(1, 0)},
         {"   Next job", Op(1, 1)},
         {"   Previous job", Op(1, 2)},
         {"   Tool alarm reset", Op(2, 0)},
         {"   Emergency lock", Op(2, 1)}});
}

}  // namespace Unit
