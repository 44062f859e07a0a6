#include "gui/page/tools/remote.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/job_popups.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {

struct TabLook {
  const char* label;
  Core::Rect area;
  const char* bitmap;
  int frame;
};
const TabLook kTabLooks[Remote::kTabs] = {{"Back Home", {10, 50, 180, 170}, "BitmapSettingIcons70", 0},
                                          {"Output", {10, 190, 180, 300}, "BitmapCommonIcons70", 30},
                                          {"Tool", {10, 320, 180, 430}, "BitmapCommonIcons70", 3}};
constexpr Core::Rect kContent{190, 40, 1280, 800};

}  // namespace

void Remote::Init() {
  SetBounds({0, 0, 1280, 800});
  auto self = SelfAs<Remote>();

  Views::PutFrame(*this, {0, 40, 190, 800}, "TabBar", "BitmapRoundRectTopRight", Palette::Ink);
  SelectionFrame = Views::PutFrame(*this, kTabLooks[Output].area, "SelectionFrame", "BitmapRoundRect", Hex(0x647687));
  for (int t = 0; t < kTabs; t++) {
    const TabLook& look = kTabLooks[t];
    Core::Rect a = look.area;
    Views::PutImage(*this, {a.x1, a.y1 + 5, a.x2, a.y2 - 35}, look.label, look.bitmap, look.frame, Palette::White);
    Views::PutText(*this, {a.x1, a.y2 - 35, a.x2, a.y2 - 5}, look.label, look.label, Resources::FontN22(),
                   Palette::White);
    auto touch = Core::Put<Core::SimpleTouchHandler>(*this, a, look.label);
    touch->OnPress = Core::Slot(self, &Remote::TouchOnPress);
    touch->OnRelease = Core::Slot(self, &Remote::TouchOnRelease);
    Tabs[t] = touch;
  }
  for (int32_t y : {180, 310, 440}) PutLine(*this, {20, y}, {170, y}, Palette::Grey);

  ToolPage = Core::Put<RemoteTool>(*this, kContent, "RemoteTool");
  OutputPage = Core::Put<RemoteOutput>(*this, kContent, "RemoteOutput");
  SelectToolPage = Core::Put<PleaseSelectTool>(*this, kContent, "PleaseSelectTool");

  Core::AttachObserver(Core::Slot(self, &Remote::OnCurrTdxObs), Application::Device().get(), "CurrTdx");
  InitTabs();
}

void Remote::InitTabs() {
  Select(Output);
  Show(OutputPage);
}

void Remote::Select(Tab tab) {
  Selected = tab;
  SelectionFrame->SetBounds(kTabLooks[tab].area);
}

void Remote::HideAllSubScreen() {
  for (Core::Ref<Core::Group> page : {Core::Ref<Core::Group>(ToolPage), Core::Ref<Core::Group>(OutputPage),
                                      Core::Ref<Core::Group>(SelectToolPage)}) {
    page->SetVisible(false);
    page->SetEnabled(false);
  }
}

void Remote::Show(const Core::Ref<Core::Group>& page) {
  HideAllSubScreen();
  page->SetVisible(true);
  page->SetEnabled(true);
}

void Remote::ShowToolTab() {
  HideAllSubScreen();
  if (Application::Device()->OnGetCurrTdx() != -1) {
    ToolPage->Refresh();
    Show(ToolPage);
  } else {
    Show(SelectToolPage);
  }
}

void Remote::TouchOnPress(Core::Object* sender) {
  for (int t = 0; t < kTabs; t++)
    if (sender == Tabs[t].get()) SelectionFrame->SetBounds(kTabLooks[t].area);
}

void Remote::TouchOnRelease(Core::Object* sender) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (sender == Tabs[BackHome].get()) {
    Select(BackHome);
    // Leaving always ends the run, also when the tool no longer answers.
    ToolPage->EndRun();
    for (int32_t no = 0; no < RemoteOutput::kOutputs; no++) dev->SetGpioOutVal(no, 0);
    dev->ToolLockAll();
    Core::signal(OnClose, this);
  } else if (sender == Tabs[Output].get()) {
    Select(Output);
    ToolPage->EndRun();
    Show(OutputPage);
  } else if (sender == Tabs[Tool].get()) {
    Select(Tool);
    ShowToolTab();
  }
}

void Remote::OnCurrTdxObs(Core::Object*) {
  if (Selected != Tool) return;
  ToolPage->CurrentToolChanged();
  ShowToolTab();
}

}  // namespace Page
