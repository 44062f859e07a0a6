/*
 * Hosts the parameter pages beside a side menu and follows the device's current tool. ShowTool
 * sets the menu for the tool's family and opens the fastening page, or shows the placeholder when
 * the current index is -1. A tool change first hides every page and puts each preset tab back on
 * its first preset. After that the menu's keyword outlet switches pages, and "home" closes the
 * screen.
 */
#include "gui/page/params/parameters.hpp"

#include "gui/application/device.hpp"
#include "native/model.h"

namespace Page {

namespace {
// Every sub-page sits right of the 190-wide menu and below the 40-high top strip.
constexpr Core::Rect kSubPage{190, 40, 1280, 800};

// The page of each menu keyword but "home".
struct Tab {
  const char16_t* keyword;
  const char* page;
};
constexpr Tab kTabs[] = {
    {u"fastening", "Fastening"},
    {u"io", "Io"},
    {u"screw count", "ScrewCount"},
    {u"advanced", "Advanced"},
    {u"controller", "Controller"},
    {u"multi seq", "Multiseq"},
    {u"model", "Model"},
    {u"network", "Network"},
    {u"barcode", "Barcode"},
};
}  // namespace

void Parameters::Init() {
  SetBounds({0, 0, 1280, 800});
  Menu = Core::Put<Unit::ParamMenuWrapper>(*this, {0, 40, 190, 800}, "Menu");
  BuildPages(kSubPage, nullptr, Graphics::Transparent,
             {
                 {"Fastening", MakeInto(Fastening), ShowRefreshed(Fastening)},
                 {"Io", MakeInto(Io), ShowRefreshed(Io)},
                 {"ScrewCount", MakeInto(ScrewCount), ShowRefreshed(ScrewCount)},
                 {"Advanced", MakeInto(Advanced), ShowRefreshed(Advanced)},
                 {"Controller", MakeInto(Controller), ShowRefreshed(Controller)},
                 {"Multiseq", MakeInto(Multiseq), ShowRefreshed(Multiseq)},
                 {"Model", MakeInto(Model), ShowRefreshed(Model)},
                 {"Network", MakeInto(Network), ShowRefreshed(Network)},
                 // Reads the tool's table behind its please-wait pop-up; its
                 // handlers stay off until it is shown.
                 {"Barcode", MakeInto(Barcode), ShowItself(Barcode), HideItself(Barcode)},
                 {"Placeholder", MakeInto(Placeholder)},
             });
  // Each change of the device's CurrTdx runs OnCurrTdxObs for the new tool.
  Core::AttachObserver(Core::Slot(SelfAs<Parameters>(), &Parameters::OnCurrTdxObs), Application::Device().get(),
                       "CurrTdx");
  Setup();
}

Unit::ParamMenuWrapper::Menu Parameters::MenuOf(int32_t type) {
  using M = Unit::ParamMenuWrapper::Menu;
  // Families without a menu of their own get the empty one.
  switch (ToolModel_Get(type)->family) {
    case TOOL_FAMILY_LN: return M::LN;
    case TOOL_FAMILY_KJ: return M::KJ;
    case TOOL_FAMILY_KW: return M::KW;
    default: return M::None;
  }
}

void Parameters::BindOutlet() {
  Menu->OnSetOutlet(Core::MakeOutlet<Core::String>(SelfAs<Parameters>(), "LeftTabOutlet",
                                                   &Parameters::OnGetLeftTabOutlet, &Parameters::OnSetLeftTabOutlet));
}

void Parameters::Setup() { ShowTool(false); }

void Parameters::OnCurrTdxObs(Core::Object*) {
  HideAllSubScreen();
  ShowTool(true);
}

void Parameters::ShowTool(bool resetPresets) {
  auto dev = Application::Device();
  int32_t tdx = dev->OnGetCurrTdx();
  if (tdx == -1) {
    Menu->OnSetClassType(Unit::ParamMenuWrapper::Menu::None);
    Reveal(*Placeholder);
  } else {
    Menu->OnSetClassType(MenuOf(dev->GetToolType_ByTdx(tdx)));
    // Only a tool change resets the presets; the first Setup keeps what the tabs hold.
    if (resetPresets) {
      // Each setter reloads its page from the new tool.
      Fastening->Selector->OnSetNo(1);
      Advanced->Selector->OnSetNo(1);
      Multiseq->Selector->OnSetAB(1);
      Model->Selector->OnSetNo(1);
    }
    ShowPage("Fastening");
  }
  // The menu is a new one.
  BindOutlet();
}

void Parameters::OnSetLeftTabOutlet(Core::String keyword) {
  LeftTabOutlet = keyword;
  HideAllSubScreen();
  // "home" leaves every page hidden and signals the close slot.
  if (keyword == u"home") {
    Core::signal(OnClose, this);
    return;
  }
  // A keyword missing from kTabs leaves every page hidden.
  for (const Tab& t : kTabs)
    if (keyword == t.keyword) {
      ShowPage(t.page);
      return;
    }
}

}  // namespace Page
