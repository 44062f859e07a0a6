/*
 * Builds the function chooser of a digital input with two headings and seventeen options in three
 * columns, at x 40, 330 and 620.
 */
#include "gui/page/settings/setting_input_sel.hpp"

namespace Page {

void SettingInputSel::Init() {
  constexpr int32_t c1 = 40, c2 = 330, c3 = 620;
  // Options run down each column from y 125 in 50-pixel steps; the third column has no heading and
  // continues the operation interface.
  Build({920, 700}, {{"Job selection", {c1, 80}}, {"Operation interface", {c2, 80}}},
        {{"   Disable", {c1, 125}},        {" 1", {c1, 175}},
         {" 2", {c1, 225}},                {" 3", {c1, 275}},
         {" 4", {c1, 325}},                {" 5", {c1, 375}},
         {" 6", {c1, 425}},                {" 7", {c1, 475}},
         {" 8", {c1, 525}},                {"   Skip", {c2, 125}},
         {"   Back", {c2, 175}},           {"   Reset step", {c2, 225}},
         {"   Reset job", {c2, 275}},      {"   Next job", {c2, 325}},
         {"   Previous job", {c3, 125}},   {"   Tool alarm reset", {c3, 175}},
         {"   Emergency lock", {c3, 225}}});
}

}  // namespace Page
