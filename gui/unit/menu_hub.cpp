#include "gui/unit/menu_hub.hpp"

#include "gui/application/device.hpp"
#include "gui/application/edition.hpp"

namespace Unit {

void MenuHub::BuildPages(const Core::Rect& content, const char* backgroundName, Graphics::Color background,
                         std::vector<PageSpec> pages) {
  if (backgroundName) Views::PutRect(*this, content, backgroundName, background);
  for (PageSpec& page : pages) {
    Core::Ref<Core::Group> view = page.make();
    // The view takes the spec's name, which ShowPage matches later.
    view->Name = page.name;
    view->SetBounds(content);
    Add(view);
    Conceal(*view);
    pages_.push_back({view, std::move(page)});
  }
}

void MenuHub::Reveal(Core::View& page) {
  page.SetVisible(true);
  page.SetEnabled(true);
}

void MenuHub::Conceal(Core::View& page) {
  page.SetVisible(false);
  page.SetEnabled(false);
}

void MenuHub::HideAllSubScreen() {
  for (Held& held : pages_) {
    if (held.page.hide)
      held.page.hide();
    else
      Conceal(*held.view);
  }
}

void MenuHub::ShowPage(const std::string& name) {
  for (Held& held : pages_) {
    // Only the first page with that name is shown; an unknown name shows nothing.
    if (held.page.name != name) continue;
    if (held.page.show)
      held.page.show();
    else
      Reveal(*held.view);
    return;
  }
}

void MenuHub::Open(int32_t entry) {
  if (entry < 0 || entry >= int32_t(Items().size())) return;
  Current = entry;
  const Item& item = Items()[size_t(entry)];
  // An entry with no page still becomes Current but shows nothing.
  if (item.page.empty()) return;
  const std::string standIn = item.needsTool ? StandIn() : std::string();
  ShowPage(standIn.empty() ? item.page : standIn);
}

std::string MenuHub::StandIn() const {
  auto dev = Application::Device();
  const int32_t tdx = dev->OnGetCurrTdx();
  // -1 means no tool is current.
  if (tdx == -1) return PlaceholderPage;
  auto serves = Application::GuiEdition().servesToolPages;
  // The unserved page applies only when it is named, the edition has a test, and that test rejects
  // the tool's type.
  if (!UnservedPage.empty() && serves && !serves(dev->GetToolType_ByTdx(tdx))) return UnservedPage;
  return {};
}

void MenuHub::Choose(int32_t entry) {
  Current = entry;
  const Item& item = Items()[size_t(entry)];
  if (item.action) {
    item.action();
    return;
  }
  HideAllSubScreen();
  Open(entry);
}

}  // namespace Unit
