// The backup data manager: a modal panel listing every registered tool with
// its stored results and a Backup / Clear choice per tool. It only shows the
// list and the choices; its opener sets what "OK" and "Cancel" do and carries
// out the choice (see Unit::PendingResults).
#pragma once

#include "gui/unit/backup_data_tool_item.hpp"
#include "gui/unit/scrim.hpp"

namespace Unit {

class BackupDataManager : public Core::Group {
 public:
  void Init() override;

  void OnLoadTools(Core::Object* sender);
  void OnTimer500ms(Core::Object* sender);
  // The row of tool tdx, null when the list shows none for it.
  Core::Ref<BackupDataToolItem> Row(int32_t tdx) const;

  Core::Ref<Views::Frame> Background;
  Core::Ref<Views::Line> Separator;
  Core::Ref<Views::Text> Title;
  Core::Ref<Views::Text> Subtitle;
  Core::Ref<WidgetSet::PushButton> OkButton;
  Core::Ref<WidgetSet::PushButton> CancelButton;
  Core::Ref<Core::VerticalList> List;
  Core::Ref<Core::Timer> Timer500ms;
  // The scrim presented beneath the panel (set by the opener).
  Core::Ref<Unit::Scrim> Scrim;
};

}  // namespace Unit
