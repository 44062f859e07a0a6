/*
 * Shared part of the monitor: the tab geometry and look, and the steps for building, entering and
 * leaving. Build lays out the tab column and the pages: error, I/O, the graph pages the program
 * passes in, and the select-tool prompt, which is the placeholder. Enter saves each registered
 * tool's auto-lock by name, sets its lock to follow the emergency lock, turns auto-lock off and
 * opens the Graph tab. Leave reverses that and signals OnExit. The observers of the current tool
 * and of the emergency lock redraw the page or unlock the tools.
 */
#include "gui/page/monitor/monitor.hpp"

#include "gui/application/device.hpp"
#include "native/model.h"
#include "resources/palette.hpp"

namespace Page {

namespace {


// The tabs' touch areas and the tops of their labels; a tab's separator runs
// under its label.
struct TabPlace {
  Core::Rect touch;
  int32_t labelY;
};
// There is one entry per Tab, in enum order.
constexpr TabPlace kTabPlaces[Monitor::kTabs] = {
    {{10, 50, 180, 160}, 122},
    {{10, 182, 180, 292}, 252},
    {{10, 313, 180, 423}, 382},
    {{10, 442, 180, 552}, 512},
};

// The icon is 50×50, centred on the tab and ending 8 px above its 50 px label band; the separator
// runs under the band. For example, tab 0 gets cx 95, icon {70,64,120,114}, label {10,122,180,172}
// and separator y 172.
Unit::MenuColumn::Place PlaceTab(int32_t i, int32_t) {
  const TabPlace& t = kTabPlaces[i];
  int32_t cx = (t.touch.x1 + t.touch.x2) / 2;
  return {t.touch,
          t.touch,
          {cx - 25, t.labelY - 58, cx + 25, t.labelY - 8},
          {10, t.labelY, 180, t.labelY + 50},
          t.labelY + 50};
}

const Unit::MenuColumn::Look kLook = {
    .backgroundName = "TabColumn",
    .backgroundBitmap = "BitmapRoundRectTopRight",
    .backgroundColor = Palette::Ink,
    .highlightColor = Palette::Green,
    .iconBitmap = "BitmapCommonIcons50",
    .separatorColor = Palette::Grey,
    .place = PlaceTab,
};

}  // namespace

Monitor::~Monitor() = default;

const Unit::MenuColumn::Look& Monitor::ColumnLook() { return kLook; }

void Monitor::Build(std::vector<PageSpec> graphPages) {
  SetBounds({0, 0, 1280, 800});
  // Label and frame of BitmapCommonIcons50 of each tab, and its page.
  BuildColumn(ColumnLook(),
              {
                  {.label = "Back Home", .name = "BackHome", .frame = 57, .action = [this] { Leave(); }},
                  {.label = "Graph", .name = "Graph", .frame = 39, .page = "MonitorGraph", .needsTool = true},
                  {.label = "I/O", .name = "IO", .frame = 59, .page = "MonitorIo"},
                  {.label = "Error", .name = "Error", .frame = 40, .page = "MonitorError", .needsTool = true},
              },
              GraphTab);
  // Order of the pages: error, I/O, the program's graph pages, and the prompt last.
  std::vector<PageSpec> pages = {
      {"MonitorError", MakeInto(Error), ShowRefreshed(Error)},
      {"MonitorIo", MakeInto(Io), [this] { ShowIo(); }, [this] { HideIo(); }},
  };
  for (PageSpec& page : graphPages) pages.push_back(std::move(page));
  pages.push_back({"PleaseSelectTool", MakeInto(SelectTool)});
  BuildPages(kContent, "ContentBackground", Palette::Panel, std::move(pages));
  PlaceholderPage = "PleaseSelectTool";
}

void Monitor::Enter() {
  auto dev = Application::Device();
  // Each tool's lock is 1 while the emergency lock is on and 0 otherwise.
  int32_t lock = dev->OnGetEmergencyLock() ? 1 : 0;
  SavedAutoLock.clear();
  for (int32_t i = 0; i < dev->GetRegtoolsLen(); i++) {
    // Kept so that leaving gives the tool its auto-lock back.
    uint16_t autoLock = ToolModel_Get(dev->GetToolType_ByTdx(i))->regs.autoLock;
    // Only a read that returns 0 stores the value; any other result leaves the tool out of
    // SavedAutoLock.
    if (dev->MbusReadTdx(i, autoLock, 1) == 0)
      SavedAutoLock.push_back({dev->GetTdxToolName(i), dev->MbusGetDataTdx(i, autoLock)});
    dev->SetToolLock(i, lock);
    dev->SetAutoLock(i, 0);
  }
  Open(GraphTab);
}

void Monitor::Leave() {
  HideAllSubScreen();
  Application::Device()->ToolLockAll();
  RestoreAutoLock();
  Core::signal(OnExit, this);
}

void Monitor::RestoreAutoLock() {
  auto dev = Application::Device();
  for (const auto& saved : SavedAutoLock) {
    // A zero needs no restoring, since Enter already set every tool's auto-lock to 0.
    if (saved.value == 0) continue;  // cleared on entry already
    // Tools are found again by name; a tool that is no longer registered is skipped.
    int32_t tdx = dev->FindRegTdxByName(saved.name);
    if (tdx >= 0) dev->SetAutoLock(tdx, saved.value);
  }
  // Cleared so that the saved values are restored only once.
  SavedAutoLock.clear();
}

// With no tab marked, the Graph tab counts as selected.
Monitor::Tab Monitor::SelectedTab() const { return Marked() < 0 ? GraphTab : Tab(Marked()); }

void Monitor::ShowIo() {
  // The page is refreshed before its events are enabled and it is shown.
  Io->Refresh();
  Io->EnableEvent();
  Reveal(*Io);
}

void Monitor::HideIo() {
  // Events are disabled only if the page was showing.
  if (Io->Visible()) Io->DisableEvent();
  Conceal(*Io);
}

void Monitor::HideGraph(MonitorGraphPage& page) {
  Conceal(page);
  page.SetTracking(false);
  // A graph still running is stopped through its own start/stop handler.
  if (page.Running) page.StartStopProc();
}

void Monitor::OnCurrTdxObs(Core::Object*) {
  // Every sub-page is hidden first, so only the page chosen below is left showing.
  HideAllSubScreen();
  // Without a tool, or with one whose pages are not served, whatever the tab.
  const std::string standIn = StandIn();
  if (!standIn.empty()) {
    ShowPage(standIn);
    return;
  }
  Open(SelectedTab());  // nothing on Back Home
}

void Monitor::EmergencyLockProc(Core::Object*) {
  auto dev = Application::Device();
  // Only a released emergency lock unlocks the tools; when the lock engages, nothing happens here.
  if (!dev->OnGetEmergencyLock()) dev->ToolUnlockAll();
}

}  // namespace Page
