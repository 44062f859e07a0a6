#include "gui/unit/setting_output_sel.hpp"

namespace Unit {

namespace {
constexpr int kOperationIcon = 30, kSystemIcon = 4;  // output step, gear
constexpr int32_t kLeft = 40;

Core::Rect At(int32_t x, int32_t y, int32_t w) { return {x, y, x + w, y + 44}; }
// The results in three columns of an OK and an NG row; the first is the widest.
constexpr int32_t kColumn[3] = {kLeft, kLeft + 235, kLeft + 445};
Core::Rect Op(int column, int row) { return At(kColumn[column], 210 + row * 56, column == 0 ? 225 : 200); }
Core::Rect Sys(int column) { return At(kColumn[column], 380, 200); }
}  // namespace

void SettingOutputSel::Init() {
  Build({700, 600}, {{"Operation", {kLeft, 160}, kOperationIcon}, {"System", {kLeft, 330}, kSystemIcon}},
        {{"   Disable", At(kLeft, 90, 300)},
         {"   Fastening OK", Op(0, 0)},
         {"   Fastening NG", Op(0, 1)},
         {"   Step OK", Op(1, 0)},
         {"   Step NG", Op(1, 1)},
         {"   Job OK", Op(2, 0)},
         {"   Job NG", Op(2, 1)},
         {"   Ready", Sys(0)},
         {"   Alarm", Sys(1)}});
}

void SettingOutputSel::OnSetSelected(int32_t value) {
  if (value == Selected) return;
  IoFuncSel::OnSetSelected(value);
}

}  // namespace Unit
