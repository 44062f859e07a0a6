// Screens that shots of other files open their pop-ups over, each opened as
// the shots of its own file open it (and defined there).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/page/job/job_manager.hpp"
#include "gui/page/monitor/monitor.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "gui/page/params/parameters.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/page/tools/edit_tool_list.hpp"
#include "gui/page/tools/network.hpp"
#include "tests/support/support.hpp"
#include "tests/tour/tour.hpp"

namespace tour {

// The status bar and the home screen as the root object lays them out
// (run.cpp; both programs' tours).
Core::Ref<Page::Home> Home(Stage& s);

// The tool box of an administrator over the home screen, three tools
// registered, in a working folder with a parameter backup of tool 1
// (operation_tour.cpp).
Core::Ref<Page::TopDownBox> PickerBox(Stage& s);

// The monitor as the home screen presents it, on the graph screen that fits
// the current tool (monitor_tour.cpp).
Core::Ref<Page::Monitor> MonitorScreen(Stage& s);

// The settings screen as the home screen presents it (settings_tour.cpp).
Core::Ref<Page::Setting> SettingsHub(Stage& s);

// The parameter screen on a simulated tool of this model type, its menu
// entry of keyword released (params_tour.cpp).
Core::Ref<Page::Parameters> ParamScreen(Stage& s, uint8_t type, const char* keyword = nullptr);

// ---- both programs' tours (shared_screens.cpp) ---------------------------------

// Registered tools (count of them, model types 1 to 6 in turn) and the
// available ones.
void ToolTables(int registered, int available);
// The tool-list editor over those tables, modal.
Core::Ref<Page::EditToolList> ToolListEditor(Stage& s, int registered, int available);
// Eight registered tools with names of 31 and 32 characters, the second chosen.
Core::Ref<Page::EditToolList> LongNamedToolList(Stage& s);
// The first of three tools renamed to name on the keypad (Enter tapped).
void RenameTyped(Stage& s, const char16_t* name);
// A tap on row of list at x.
void TapRow(Stage& s, Core::VerticalList& list, int row, int32_t x);
// The USB set-up form as the root object opens it over the home screen, with
// DHCP on or off, for the security choices or the countries.
Core::Ref<Page::Network> NetworkPage(Stage& s, uint16_t dhcp, bool security);

// A working folder of its own with the job folder, and two registered tools.
std::shared_ptr<test::TempDir> JobFolder();
// Jobs named as on a line, with steps.
void Jobs(int count);
// The job manager in dir, closed with its pop-ups when the shot ends.
Core::Ref<Page::JobManager> JobManagerScreen(Stage& s, std::shared_ptr<test::TempDir> dir);
// The job manager on jobs of these names, the second chosen, with 255 steps
// (the others 3).
Core::Ref<Page::JobManager> LongNamedJobs(Stage& s, const std::vector<Core::String>& names);
// The step editor on a job with one step of each kind, the step of kind shown.
Core::Ref<Page::StepEditor> StepScreen(Stage& s, int kind);

}  // namespace tour
