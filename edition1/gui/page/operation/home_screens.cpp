// The screens the home menus open in the earlier edition.
#include "edition1/gui/page/monitor/monitor_entries.hpp"
#include "edition1/gui/page/operation/operation_policies.hpp"
#include "edition1/gui/page/params/parameters.hpp"
#include "edition1/gui/page/tools/remote_entries.hpp"
#include "gui/page/job/job_manager.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/home_maker.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/page/system/system.hpp"
#include "gui/unit/browser.hpp"

namespace Page {

std::array<Home::Maker, Home::kScreens> HomeScreens() {
  std::array<Home::Maker, Home::kScreens> makers{};
  makers[Home::Setting] = ScreenMaker<Page::Setting, &Page::Setting::OnExit>();
  makers[Home::System] = ScreenMaker<Page::System, &Page::System::OnClose>();
  makers[Home::JobManager] = ScreenMaker<Page::JobManager, &Page::JobManager::OnBack>();
  makers[Home::OperationWithJob] = ed1::MakeOperationWithJob;
  makers[Home::OperationWithoutJob] = ed1::MakeOperationWithoutJob;
  makers[Home::Parameters] = ScreenMaker<ed1::Parameters, &ed1::Parameters::OnClose>();
  makers[Home::Monitor] = ed1::MakeMonitor;
  makers[Home::Remote] = ed1::MakeRemote;
  // The file manager; this program has no log viewer.
  makers[Home::Browser] = [](const Core::Slot& onDismiss) -> Core::Ref<Core::Group> {
    return Unit::Browser::MakeManager(onDismiss);
  };
  return makers;
}

// No parameter maps to parse.
std::function<void()> HomeScreenData() { return {}; }

// The fixed register blocks of KJ and KJV tools; a backup's name is refused
// only when empty or holding "/".
TopDownBox::ParamAreas TopDownBoxAreas() {
  TopDownBox::ParamAreas a;
  a.fixed = ed1::BackupBlocks;
  a.plainNames = true;
  return a;
}

}  // namespace Page
