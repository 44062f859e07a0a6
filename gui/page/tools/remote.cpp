/*
 * Assembles the remote screen from a MenuHub: a three-tab column on the left and a content area on
 * the right that holds the tool page, the output page, the tool-select prompt and, when the
 * edition supplies one, a notice page. Back Home runs Leave, which stops any run, drives every
 * output low, locks all tools and signals OnClose. Switching to Output ends a tool run first. The
 * screen observes the device's "CurrTdx" and, while the Tool tab is open, reopens that tab for the
 * new tool.
 */
#include "gui/page/tools/remote.hpp"

#include "gui/application/device.hpp"
#include "gui/application/edition.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

constexpr Core::Rect kTabAreas[Remote::kTabs] = {{10, 50, 180, 170}, {10, 190, 180, 300}, {10, 320, 180, 430}};
constexpr Core::Rect kContent{190, 40, 1280, 800};

// The icon over the label; a separator under each tab.
Unit::MenuColumn::Place PlaceTab(int32_t i, int32_t) {
  const Core::Rect& a = kTabAreas[i];
  // For tab 1 (y 190..300), the icon takes y 195..265, the label y 265..295, and the separator
  // sits at y 310.
  return {a, a, {a.x1, a.y1 + 5, a.x2, a.y2 - 35}, {a.x1, a.y2 - 35, a.x2, a.y2 - 5}, a.y2 + 10};
}

const Unit::MenuColumn::Look kLook = {
    .backgroundName = "TabBar",
    .backgroundBitmap = "BitmapRoundRectTopRight",
    .backgroundColor = Palette::Ink,
    .highlightName = "SelectionFrame",
    .highlightColor = Graphics::Hex(0x647687),
    .iconBitmap = "BitmapCommonIcons70",
    .font = Resources::FontN22,
    .separatorX1 = 20,
    .separatorX2 = 170,
    .separatorColor = Palette::Grey,
    .place = PlaceTab,
};

}  // namespace

void Remote::Init() {
  SetBounds({0, 0, 1280, 800});
  auto self = SelfAs<Remote>();

  BuildColumn(kLook,
              {
                  {.label = "Back Home",
                   .name = "BackHome",
                   .frame = 0,
                   .bitmap = "BitmapSettingIcons70",
                   .action = [this] { Leave(); }},
                  {.label = "Output", .name = "Output", .frame = 30, .page = "RemoteOutput"},
                  {.label = "Tool", .name = "Tool", .frame = 3, .page = "RemoteTool", .needsTool = true},
              },
              Output);
  std::vector<PageSpec> pages = {
      {"RemoteTool", MakeInto(ToolPage), ShowRefreshed(ToolPage)},
      // Leaving the tool page for the outputs ends a run.
      {"RemoteOutput", MakeInto(OutputPage),
       [this] {
         ToolPage->EndRun();
         Reveal(*OutputPage);
       }},
      {"PleaseSelectTool", MakeInto(SelectToolPage)},
  };
  // Tools whose pages the program does not serve get its notice instead.
  if (auto make = Application::GuiEdition().makeNoticePage) {
    pages.push_back({"DoNotSupport", [this, make] { return NoticePage = make(); }});
    UnservedPage = "DoNotSupport";
  }
  // Pages are built in the kContent area with no background bitmap and a transparent fill.
  BuildPages(kContent, nullptr, Palette::Transparent, std::move(pages));
  PlaceholderPage = "PleaseSelectTool";

  Core::AttachObserver(Core::Slot(self, &Remote::OnCurrTdxObs), Application::Device().get(), "CurrTdx");
  Open(Output);
}

void Remote::Leave() {
  auto dev = Application::Device();
  // Leaving always ends the run, also when the tool no longer answers.
  ToolPage->EndRun();
  // Outputs 0..15 are each driven to 0, so nothing stays switched on after the screen closes.
  for (int32_t no = 0; no < RemoteOutput::kOutputs; no++) dev->SetGpioOutVal(no, 0);
  dev->ToolLockAll();
  Core::signal(OnClose, this);
}

void Remote::OnCurrTdxObs(Core::Object*) {
  // Only an open Tool tab reacts to a changed current tool.
  if (Current != Tool) return;
  ToolPage->CurrentToolChanged();
  // CurrentToolChanged runs first so that a run of the old tool ends before the Tool tab is
  // reopened for the new one.
  HideAllSubScreen();
  Open(Tool);
}

}  // namespace Page
