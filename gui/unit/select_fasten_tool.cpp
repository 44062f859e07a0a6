/*
 * Builds the tool chooser on the ListSelector base and fills its rows from the device's registered
 * tools. It keeps chosen_ as the chosen tool's name, not its row. RefreshTools runs at Init and on
 * each regtools update event, and finds the selected row again by that name. TouchHandler records
 * the name before calling SelectTouched. ChosenName checks that the name is still registered
 * before handing it out.
 */
#include "gui/unit/select_fasten_tool.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/select_fasten_tool_item.hpp"

namespace Unit {

void SelectFastenTool::Init() {
  auto self = SelfAs<SelectFastenTool>();
  // Columns as the row places them: icon, number, name, serial, model.
  const double w = 880, icon = 60.0 / w, rest = 1 - icon;
  // Column edges are fractions of the 880-wide area. The icon takes 60/880 ≈ 0.068, and at()
  // places a fraction of the remaining 0.932 after it. For example, at(0.42) = 0.068 + 0.42 ×
  // 0.932 ≈ 0.460.
  auto at = [&](double p) { return icon + p * rest; };
  Build(920, 640, "Select tool", 3,
        {{"No", 0, at(0.08)}, {"Name", at(0.08), at(0.42)}, {"Serial", at(0.42), at(0.68)}, {"Model", at(0.68), at(0.88)}},
        135, 6);
  List->SetItemClass<SelectFastenToolItem>();
  List->OnLoadItem = Core::Slot(self, &SelectFastenTool::OnLoadTools);
  TouchArea->OnRelease = Core::Slot(self, &SelectFastenTool::TouchHandler);
  ToolEventHandler = Core::New<Core::SystemEventHandler>();
  ToolEventHandler->OnEvent = Core::Slot(self, &SelectFastenTool::UpdateRegtoolsProc);
  ToolEventHandler->SetEvent(Application::Device()->UpdateRegtoolsEvent);
  RefreshTools(nullptr);
}

void SelectFastenTool::RefreshTools(Core::Object*) {
  auto dev = Application::Device();
  SetRows(dev->GetRegtoolsLen());
  // The chosen tool keeps its mark when rows come or go above it.
  if (List->SelectedItem() >= 0) List->SetSelectedItem(chosen_.empty() ? -1 : dev->FindRegTdxByName(chosen_));
  List->InvalidateAll();
}

void SelectFastenTool::UpdateRegtoolsProc(Core::Object* sender) { RefreshTools(sender); }

void SelectFastenTool::OnLoadTools(Core::Object*) {
  auto row = std::dynamic_pointer_cast<SelectFastenToolItem>(List->CurrentView);
  int32_t i = List->CurrentItem;
  if (!row || i < 0) return;
  auto tool = Application::Device()->GetRegToolInfo(i);
  // A missing tool record is drawn as a default RegToolInfo, so the row is still filled.
  if (!tool) tool = Core::New<RegToolInfo>();
  row->ShowTool(i, *tool);
  row->SetSize({List->Bounds().W(), List->ItemHeight()});
}

void SelectFastenTool::TouchHandler(Core::Object*) {
  int32_t row = RowAtTouch();
  if (row < 0) return;
  // The name is read at touch time, so a later reordering of the tool list does not change which
  // tool was chosen.
  chosen_ = Application::Device()->GetTdxToolName(row);
  SelectTouched();
}

void SelectFastenTool::Preselect(const Core::String& name) {
  int32_t tdx = Application::Device()->FindRegTdxByName(name);
  // Only a registered name is kept; otherwise chosen_ is cleared and the index from the failed
  // lookup is passed on as the selection.
  chosen_ = tdx >= 0 ? name : Core::String();
  List->SetSelectedItem(tdx);
}

bool SelectFastenTool::ChosenName(Core::String& name) {
  if (chosen_.empty()) return false;
  if (Application::Device()->FindRegTdxByName(chosen_) < 0) {
    Application::Device()->SoundNg();
    auto error = Core::New<ErrorPopup>();
    error->SetMessage(u"The chosen tool is no longer registered.");
    Core::WeakRef<ErrorPopup> weak = error;
    // The OK slot holds only a weak reference, so the slot stored in the pop-up's own button does
    // not keep the pop-up alive. If the pop-up is already gone, the tap does nothing.
    error->OkButton->OnRelease = Core::Slot::Function([weak](Core::Object*) {
      if (auto e = weak.lock()) {
        Application::Device()->SoundTap();
        e->Close();
      }
    });
    // Without a host the error pop-up is built but never shown; false is returned either way.
    if (auto host = Host()) error->Open(*host);
    return false;
  }
  name = chosen_;
  return true;
}

}  // namespace Unit
