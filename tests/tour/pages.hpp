// Screens that shots of other files open their pop-ups over, each opened as
// the shots of its own file open it (and defined there).
#pragma once

#include <cstdint>

#include "gui/page/monitor/monitor.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "gui/page/params/parameters.hpp"
#include "gui/page/settings/setting.hpp"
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

}  // namespace tour
