#include "gui/page/params/parameters.hpp"

#include <functional>

#include "gui/application/device.hpp"
#include "native/model.h"

namespace Page {

namespace {
constexpr Core::Rect kSubPage{190, 40, 1280, 800};
}  // namespace

void Parameters::Init() {
  SetBounds({0, 0, 1280, 800});
  Menu = Core::Put<Unit::ParamMenuWrapper>(*this, {0, 40, 190, 800}, "Menu");
  Fastening = Core::Put<Page::ParamFastening>(*this, kSubPage, "Fastening");
  Io = Core::Put<Page::ParamIo>(*this, kSubPage, "Io");
  ScrewCount = Core::Put<Page::ParamScrewCount>(*this, kSubPage, "ScrewCount");
  Advanced = Core::Put<Page::ParamAdvanced>(*this, kSubPage, "Advanced");
  Controller = Core::Put<Page::ParamController>(*this, kSubPage, "Controller");
  Multiseq = Core::Put<Page::ParamMultiseq>(*this, kSubPage, "Multiseq");
  Model = Core::Put<Page::ParamModel>(*this, kSubPage, "Model");
  Network = Core::Put<Page::ParamNetwork>(*this, kSubPage, "Network");
  Barcode = Core::Put<Page::ParamBarcode>(*this, kSubPage, "Barcode");
  Placeholder = Core::Put<Page::PleaseSelectTool>(*this, kSubPage, "Placeholder");
  for (Core::View* v : std::initializer_list<Core::View*>{Fastening.get(), Io.get(), ScrewCount.get(), Advanced.get(),
                                                          Controller.get(), Multiseq.get(), Model.get(),
                                                          Network.get(), Placeholder.get()})
    ShowPage(*v, false);
  ShowPage(*Barcode, false);  // its handlers stay off until it is shown
  Core::AttachObserver(Core::Slot(SelfAs<Parameters>(), &Parameters::OnCurrTdxObs), Application::Device().get(),
                       "CurrTdx");
  Setup();
}

void Parameters::ShowPage(Core::View& page, bool on) {
  page.SetVisible(on);
  page.SetEnabled(on);
}

Unit::ParamMenuWrapper::Menu Parameters::MenuOf(int32_t type) {
  using M = Unit::ParamMenuWrapper::Menu;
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
    ShowPage(*Placeholder, true);
  } else {
    Menu->OnSetClassType(MenuOf(dev->GetToolType_ByTdx(tdx)));
    if (resetPresets) {
      // Each setter reloads its page from the new tool.
      Fastening->Selector->OnSetNo(1);
      Advanced->Selector->OnSetNo(1);
      Multiseq->Selector->OnSetAB(1);
      Model->Selector->OnSetNo(1);
    }
    Fastening->Refresh();
    ShowPage(*Fastening, true);
  }
  // The menu is a new one.
  BindOutlet();
}

void Parameters::OnSetLeftTabOutlet(Core::String keyword) {
  LeftTabOutlet = keyword;
  HideAllSubScreen();
  struct Tab {
    const char16_t* keyword;
    std::function<void()> refresh;
    Core::View* page;
  };
  const Tab tabs[] = {
      {u"fastening", [this] { Fastening->Refresh(); }, Fastening.get()},
      {u"io", [this] { Io->Refresh(); }, Io.get()},
      {u"screw count", [this] { ScrewCount->Refresh(); }, ScrewCount.get()},
      {u"advanced", [this] { Advanced->Refresh(); }, Advanced.get()},
      {u"controller", [this] { Controller->Refresh(); }, Controller.get()},
      {u"multi seq", [this] { Multiseq->Refresh(); }, Multiseq.get()},
      {u"model", [this] { Model->Refresh(); }, Model.get()},
      {u"network", [this] { Network->Refresh(); }, Network.get()},
  };
  if (keyword == u"home") {
    Core::signal(OnClose, this);
    return;
  }
  for (const Tab& t : tabs)
    if (keyword == t.keyword) {
      t.refresh();
      ShowPage(*t.page, true);
      return;
    }
  // The barcode page reads the tool's table behind its please-wait pop-up.
  if (keyword == u"barcode") Barcode->Show();
}

void Parameters::HideAllSubScreen() {
  for (Core::View* v : std::initializer_list<Core::View*>{Fastening.get(), Io.get(), ScrewCount.get(), Advanced.get(),
                                                          Controller.get(), Multiseq.get(), Model.get(),
                                                          Network.get()})
    ShowPage(*v, false);
  if (Barcode->Visible()) Barcode->Hide();
  ShowPage(*Placeholder, false);
}

}  // namespace Page
