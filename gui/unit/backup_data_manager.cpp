/*
 * Builds the backup data manager panel: title, subtitle, a separator line, a list of tool rows,
 * and OK and Cancel buttons whose actions the opener sets. OnLoadTools fills each row from the
 * device's registered-tool info and the PendingResults count at that index. A 500 ms timer
 * refreshes only the result counts of the rows the list currently shows.
 */
#include "gui/unit/backup_data_manager.hpp"

#include <algorithm>

#include "gui/application/device.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "gui/unit/tool_text.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void BackupDataManager::Init() {
  auto self = SelfAs<BackupDataManager>();
  SetBounds({0, 0, 900, 640});
  Background = Views::PutFrame(*this, {0, 0, 900, 640}, "Frame", "BitmapRoundRect", Palette::Panel);
  Title = Views::PutText(*this, {20, 15, 880, 70}, "Title", "Backup data manager", Resources::FontE30(), Palette::Ink);
  Subtitle = Views::PutText(*this, {20, 70, 880, 105}, "Subtitle",
                            "Please select whether backup data is received or not.", Resources::FontN22(),
                            Palette::Ink);
  Separator = Core::New<Views::Line>();
  Separator->SetPoints({20, 115}, {880, 115});
  Separator->SetColor(Palette::FaceGrey);
  Add(Separator);
  // Room for the eight tools one can register.
  List = Core::Put<Core::VerticalList>(*this, {20, 125, 880, 525}, "List");
  List->SetItemHeight(50);
  List->SetItemClass<BackupDataToolItem>();
  List->OnLoadItem = Core::Slot(self, &BackupDataManager::OnLoadTools);
  auto button = [&](Core::Rect r, const char* label, const char* name) {
    auto b = Core::Put<WidgetSet::PushButton>(*this, r, name);
    b->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
    b->SetLabel(label);
    return b;
  };
  OkButton = button({290, 560, 440, 610}, "OK", "OkButton");
  CancelButton = button({460, 560, 610, 610}, "Cancel", "CancelButton");
  Timer500ms = Core::New<Core::Timer>();
  Timer500ms->SetPeriod(500);
  Timer500ms->OnTrigger = Core::Slot(self, &BackupDataManager::OnTimer500ms);
}

void BackupDataManager::OnLoadTools(Core::Object*) {
  auto row = std::dynamic_pointer_cast<BackupDataToolItem>(List->CurrentView);
  int32_t k = List->CurrentItem;
  if (!row || k < 0) return;
  auto dev = Application::Device();
  auto tool = dev->GetRegToolInfo(k);
  // An index with no registered tool still gets a row, filled from a default RegToolInfo.
  if (!tool) tool = Core::New<RegToolInfo>();
  row->OnSetPP_tool_type(tool->ModelType);
  row->OnSetPP_tool_status(ToolStatusOfState(tool->State));
  row->OnSetPP_index(k + 1);
  row->OnSetPP_tool_name(tool->Name);
  // A tool index past the end of PendingResults shows 0 results.
  row->OnSetPP_no_data(k < (int32_t)dev->PendingResults.size() ? dev->PendingResults[(size_t)k] : 0);
  // Each load resets the choice to Clear (0).
  row->OnSetPP_backup(0);
  // With no results, both the choices and the progress bar are hidden. Otherwise, the choices show
  // unless the row already shows progress, because the bar sits in the same place.
  if (row->PP_no_data == 0) {
    row->ShowChoices(false);
    row->ShowProgress(false);
  } else {
    row->ShowChoices(!row->ProgressShown());
  }
  row->SetSize({List->Bounds().W(), List->ItemHeight()});
}

void BackupDataManager::OnTimer500ms(Core::Object*) {
  auto dev = Application::Device();
  // Only indexes covered by both the registered tools and PendingResults are updated; Row returns
  // null for rows not shown, and those are skipped.
  int32_t n = std::min<int32_t>(dev->GetRegtoolsLen(), (int32_t)dev->PendingResults.size());
  for (int32_t k = 0; k < n; k++)
    if (auto row = Row(k)) row->OnSetPP_no_data(dev->PendingResults[(size_t)k]);
}

Core::Ref<BackupDataToolItem> BackupDataManager::Row(int32_t tdx) const {
  return std::dynamic_pointer_cast<BackupDataToolItem>(List->ViewForItem(tdx));
}

}  // namespace Unit
