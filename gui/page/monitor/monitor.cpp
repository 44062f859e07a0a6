#include "gui/page/monitor/monitor.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "native/model.h"
#include "resources/palette.hpp"

namespace Page {

namespace {

constexpr Core::Rect kContent = {190, 40, 1280, 800};
constexpr uint16_t kAutoLockReg = 283;

struct TabSpec {
  const char* name;
  const char* label;
  Core::Rect touch;
  int32_t labelY;
  int32_t icon;  // frame of BitmapCommonIcons50
};
const TabSpec kTabSpecs[Monitor::kTabs] = {
    {"BackHome", "Back Home", {10, 50, 180, 160}, 122, 57},
    {"Graph", "Graph", {10, 182, 180, 292}, 252, 39},
    {"IO", "I/O", {10, 313, 180, 423}, 382, 59},
    {"Error", "Error", {10, 442, 180, 552}, 512, 40},
};
constexpr int32_t kSeparatorY[Monitor::kTabs] = {172, 302, 432, 562};

}  // namespace

void Monitor::Init() {
  SetBounds({0, 0, 1280, 800});
  auto self = SelfAs<Monitor>();
  auto dev = Application::Device();

  for (int t = 0; t < kTabs; t++) {
    Tabs[t] = Core::Put<Core::SimpleTouchHandler>(*this, kTabSpecs[t].touch, std::string(kTabSpecs[t].name) + "Tab");
    Tabs[t]->OnPress = Core::Slot(self, &Monitor::TouchOnPress);
    Tabs[t]->OnRelease = Core::Slot(self, &Monitor::TouchOnRelease);
  }
  TabColumn = Views::PutFrame(*this, {0, 40, 190, 800}, "TabColumn", "BitmapRoundRectTopRight", Palette::Ink);
  Highlight = Views::PutFrame(*this, kTabSpecs[GraphTab].touch, "Highlight", "BitmapRoundRect",
                              Graphics::Hex(0x008A00));
  for (int t = 0; t < kTabs; t++) {
    const auto& s = kTabSpecs[t];
    int32_t cx = (s.touch.x1 + s.touch.x2) / 2;
    TabIcons[t] = Views::PutImage(*this, {cx - 25, s.labelY - 58, cx + 25, s.labelY - 8},
                                  std::string(s.name) + "Icon", "BitmapCommonIcons50", s.icon, Graphics::White);
    TabLines[t] = Core::New<Views::Line>();
    TabLines[t]->SetPoints({10, kSeparatorY[t]}, {180, kSeparatorY[t]});
    TabLines[t]->SetColor(Palette::Grey);
    Add(TabLines[t]);
    TabLabels[t] = Views::PutText(*this, {10, s.labelY, 180, s.labelY + 50}, std::string(s.name) + "Label", s.label,
                                  Resources::FontN25(), Graphics::White);
  }

  ContentBackground = Views::PutRect(*this, kContent, "ContentBackground", Palette::Panel);
  Error = Core::Put<MonitorError>(*this, kContent, "MonitorError");
  Io = Core::Put<MonitorIo>(*this, kContent, "MonitorIo");
  Graph = Core::Put<MonitorGraph>(*this, kContent, "MonitorGraph");
  GraphLNV = Core::Put<MonitorGraphLNV>(*this, kContent, "MonitorGraphLNV");
  GraphKJV = Core::Put<MonitorGraphKJV>(*this, kContent, "MonitorGraphKJV");
  for (Core::Group* page : {(Core::Group*)Error.get(), (Core::Group*)Io.get(), (Core::Group*)Graph.get(),
                            (Core::Group*)GraphLNV.get(), (Core::Group*)GraphKJV.get()}) {
    page->SetVisible(false);
    page->SetEnabled(false);
  }
  for (MonitorGraphPage* g : {(MonitorGraphPage*)Graph.get(), (MonitorGraphPage*)GraphLNV.get(),
                              (MonitorGraphPage*)GraphKJV.get()})
    g->SetTracking(false);
  SelectTool = Core::Put<PleaseSelectTool>(*this, kContent, "PleaseSelectTool");
  SelectTool->SetVisible(false);

  Core::AttachObserver(Core::Slot(self, &Monitor::OnCurrTdxObs), dev.get(), "CurrTdx");
  Core::AttachObserver(Core::Slot(self, &Monitor::EmergencyLockProc), dev.get(), "EmergencyLock");

  Enter();
}

void Monitor::Enter() {
  auto dev = Application::Device();
  int32_t lock = dev->OnGetEmergencyLock() ? 1 : 0;
  SavedAutoLock.clear();
  for (int32_t i = 0; i < dev->GetRegtoolsLen(); i++) {
    // Kept so that leaving gives the tool its auto-lock back.
    if (dev->MbusReadTdx(i, kAutoLockReg, 1) == 0)
      SavedAutoLock.push_back({dev->GetTdxToolName(i), dev->MbusGetDataTdx(i, kAutoLockReg)});
    dev->SetToolLock(i, lock);
    dev->SetAutoLock(i, 0);
  }
  Highlight->SetBounds(kTabSpecs[GraphTab].touch);
  if (dev->OnGetCurrTdx() == -1)
    ShowPage(*SelectTool);
  else
    ShowGraph();
}

void Monitor::RestoreAutoLock() {
  auto dev = Application::Device();
  for (const auto& saved : SavedAutoLock) {
    if (saved.value == 0) continue;  // cleared on entry already
    int32_t tdx = dev->FindRegTdxByName(saved.name);
    if (tdx >= 0) dev->SetAutoLock(tdx, saved.value);
  }
  SavedAutoLock.clear();
}

Monitor::Tab Monitor::SelectedTab() const {
  for (int t = 0; t < kTabs; t++)
    if (Highlight->Bounds() == kTabSpecs[t].touch) return (Tab)t;
  return GraphTab;
}

void Monitor::ShowPage(Core::Group& page) {
  page.SetVisible(true);
  page.SetEnabled(true);
}

void Monitor::ShowGraph() {
  auto dev = Application::Device();
  const ToolModel_t* model = ToolModel_Get(dev->GetToolType());
  uint16_t fw = (uint16_t)dev->GetToolFwver();
  MonitorGraphPage* page = Graph.get();
  if (model->chunkedGraph)
    page = GraphLNV.get();
  else if (ToolModel_ExtendedFrame(model, fw))
    page = GraphKJV.get();
  ShowPage(*page);
  page->SetTracking(true);
}

void Monitor::ShowIo() {
  Io->Refresh();
  Io->EnableEvent();
  ShowPage(*Io);
}

void Monitor::ShowError() {
  Error->Refresh();
  ShowPage(*Error);
}

void Monitor::HideAllSubScreen() {
  for (MonitorGraphPage* g : {(MonitorGraphPage*)Graph.get(), (MonitorGraphPage*)GraphLNV.get(),
                              (MonitorGraphPage*)GraphKJV.get()}) {
    g->SetVisible(false);
    g->SetEnabled(false);
    g->SetTracking(false);
    if (g->Running) g->StartStopProc();
  }
  if (Io->Visible()) Io->DisableEvent();
  Io->SetVisible(false);
  Io->SetEnabled(false);
  Error->SetVisible(false);
  Error->SetEnabled(false);
  SelectTool->SetVisible(false);
  SelectTool->SetEnabled(false);
}

void Monitor::TouchOnPress(Core::Object* sender) {
  for (int t = 0; t < kTabs; t++)
    if (sender == Tabs[t].get()) Highlight->SetBounds(kTabSpecs[t].touch);
}

void Monitor::TouchOnRelease(Core::Object* sender) {
  int tab = -1;
  for (int t = 0; t < kTabs; t++)
    if (sender == Tabs[t].get()) tab = t;
  if (tab < 0) return;
  auto dev = Application::Device();
  dev->SoundTap();
  HideAllSubScreen();
  switch (tab) {
    case BackHomeTab:
      dev->ToolLockAll();
      RestoreAutoLock();
      Core::signal(OnExit, this);
      return;
    case IoTab:
      ShowIo();
      return;
    default:
      break;
  }
  HideAllSubScreen();
  if (dev->OnGetCurrTdx() == -1) {
    ShowPage(*SelectTool);
    return;
  }
  if (tab == GraphTab)
    ShowGraph();
  else
    ShowError();
}

void Monitor::OnCurrTdxObs(Core::Object*) {
  HideAllSubScreen();
  if (Application::Device()->OnGetCurrTdx() == -1) {
    ShowPage(*SelectTool);
    return;
  }
  switch (SelectedTab()) {
    case GraphTab: ShowGraph(); break;
    case IoTab: ShowIo(); break;
    case ErrorTab: ShowError(); break;
    default: break;
  }
}

void Monitor::EmergencyLockProc(Core::Object*) {
  auto dev = Application::Device();
  if (!dev->OnGetEmergencyLock()) dev->ToolUnlockAll();
}

}  // namespace Page
