// Which screen each home menu tile opens, what is loaded before those screens
// read it, and the parameter areas of the tools (read from the maps).
#include "gui/application/current_device.hpp"
#include "gui/application/edition.hpp"
#include "gui/page/job/job_manager.hpp"
#include "gui/page/monitor/log_viewer.hpp"
#include "gui/page/monitor/monitor.hpp"
#include "gui/page/operation/current_policies.hpp"
#include "gui/page/operation/home.hpp"
#include "gui/page/operation/home_maker.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/page/operation/operation_without_job.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "gui/page/params/parameters.hpp"
#include "gui/page/settings/setting.hpp"
#include "gui/page/system/system.hpp"
#include "gui/page/tools/remote.hpp"
#include "gui/unit/browser.hpp"

namespace Page {

namespace {

// The file manager, day logs opening in the log viewer.
Core::Ref<Core::Group> MakeFileManager(const Core::Slot& onDismiss) {
  auto b = Unit::Browser::MakeManager(onDismiss);
  b->MakeLogViewer = [](const Core::String& path, const Core::String& root,
                        const Core::Slot& onClose) -> Core::Ref<Core::Group> {
    // The viewer takes its rows when it is made.
    Application::CurrentDevice()->OpenLogForViewer(path, root);
    auto viewer = Core::New<Page::LogViewer>();
    viewer->OnClose = onClose;
    return viewer;
  };
  return b;
}

}  // namespace

std::array<Home::Maker, Home::kScreens> HomeScreens() {
  std::array<Home::Maker, Home::kScreens> makers{};
  makers[Home::OperationWithJob] = [](const Core::Slot& onDismiss) -> Core::Ref<Core::Group> {
    auto page = Core::New<Page::OperationWithJob>(CurrentWithJobPolicy());
    page->OnDismiss = onDismiss;
    return page;
  };
  makers[Home::JobManager] = [](const Core::Slot& onDismiss) -> Core::Ref<Core::Group> {
    auto page = Core::New<Page::JobManager>();
    page->OnBack = onDismiss;
    return page;
  };
  // The parameter screen: the one the without-job screen opens (captured
  // below) leaves the fastening results to that screen; the home screen's own
  // is set after it.
  auto parameters = [](bool takeResults) {
    return [takeResults](const Core::Slot& onDismiss) -> Core::Ref<Core::Group> {
      auto page = Core::New<Page::Parameters>();
      page->OnClose = onDismiss;
      page->Barcode->TakeResults = takeResults;
      return page;
    };
  };
  makers[Home::Parameters] = parameters(false);
  // The without-job screen opens the parameter container itself, the maps parsed first.
  makers[Home::OperationWithoutJob] = [parameters = makers[Home::Parameters]](
                                          const Core::Slot& onDismiss) -> Core::Ref<Core::Group> {
    auto page = Core::New<Page::OperationWithoutJob>();
    page->OnDismiss = onDismiss;
    page->MakeParameters = [parameters](const Core::Slot& onClose) {
      Application::GuiEdition().prepareMaps();
      return parameters(onClose);
    };
    return page;
  };
  makers[Home::Parameters] = parameters(true);
  makers[Home::Remote] = [](const Core::Slot& onDismiss) -> Core::Ref<Core::Group> {
    auto page = Core::New<Page::Remote>();
    page->OnClose = onDismiss;
    return page;
  };
  makers[Home::Browser] = MakeFileManager;
  makers[Home::Monitor] = [](const Core::Slot& onDismiss) -> Core::Ref<Core::Group> {
    auto page = Core::New<Page::Monitor>();
    page->OnExit = onDismiss;
    return page;
  };
  makers[Home::System] = ScreenMaker<Page::System, &Page::System::OnClose>();
  makers[Home::Setting] = ScreenMaker<Page::Setting, &Page::Setting::OnExit>();
  return makers;
}

std::function<void()> HomeScreenData() { return Application::GuiEdition().prepareMaps; }

TopDownBox::ParamAreas TopDownBoxAreas() {
  TopDownBox::ParamAreas a;
  a.load = Application::GuiEdition().prepareMaps;
  a.version = [](int32_t type) { return Application::CurrentDevice()->XmapGet_Meta_Version(type); };
  a.backup = [](int32_t type) { return Application::CurrentDevice()->XmapGet_Meta_Backup(type); };
  a.restore = [](int32_t type) { return Application::CurrentDevice()->XmapGet_Meta_Restore(type); };
  return a;
}

}  // namespace Page
