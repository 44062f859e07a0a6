/*
 * Builds the output function chooser: nine options in two columns under "Operation" and "System"
 * captions, in a 700 by 540 frame built by IoFuncSel's Build. Option order follows the list, from
 * Disable down to Alarm.
 */
#include "gui/page/settings/setting_output_sel.hpp"

namespace Page {

void SettingOutputSel::Init() {
  constexpr int32_t c1 = 60, c2 = 380;
  Build({700, 540}, {{"Operation", {c1, 80}}, {"System", {c2, 80}}},
        {{"   Disable", {c1, 125}},
         {"   Fastening OK", {c1, 175}},
         {"   Fastening NG", {c1, 225}},
         {"   Step OK", {c1, 275}},
         {"   Step NG", {c1, 325}},
         {"   Job OK", {c1, 375}},
         {"   Job NG", {c1, 425}},
         {"   Ready", {c2, 125}},
         {"   Alarm", {c2, 175}}});
}

void SettingOutputSel::OnSetSelected(int32_t value) {
  // Selecting the current value again returns without calling IoFuncSel's setter.
  if (value == Selected) return;
  IoFuncSel::OnSetSelected(value);
}

}  // namespace Page
