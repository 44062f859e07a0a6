// One row of the backup data manager: number, name, the Backup / Clear choice,
// the tool's stored results ("3 ea"), a status-tinted tool icon and the
// progress bar the opening screen shows while the tool's results come in.
#pragma once

#include "kit/widgets/widgets.hpp"

namespace Unit {

class BackupDataToolItem : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;

  int32_t PP_index = 0;
  Core::String PP_tool_name;
  int32_t PP_tool_type = 0;
  int32_t PP_tool_status = 0;
  int32_t PP_no_data = 0;
  int32_t PP_backup = 0;  // 1 Backup, 0 Clear

  void OnSetPP_index(int32_t value);
  void OnSetPP_tool_name(const Core::String& value);
  void OnSetPP_tool_type(int32_t value);
  virtual void OnSetPP_tool_status(int32_t value);
  void OnSetPP_no_data(int32_t value);
  void OnSetPP_backup(int32_t value);
  int32_t OnGetPP_backup() const { return PP_backup; }
  void OnRelease(Core::Object* sender);

  // Shows or hides the two choices, enabled while shown.
  void ShowChoices(bool on);
  // The progress bar shown (enabled) or hidden.
  void ShowProgress(bool on);
  bool ProgressShown() const { return ValueBar->Visible(); }

  Core::Ref<Views::Text> IndexText;
  Core::Ref<Views::Text> NameText;
  Core::Ref<WidgetSet::RadioButton> BackupButton;
  Core::Ref<WidgetSet::RadioButton> ClearButton;
  Core::Ref<Views::Text> DataText;
  Core::Ref<Views::Image> ToolImage;
  Core::Ref<WidgetSet::HorizontalValueBar> ValueBar;
  Core::Ref<Views::Line> BottomLine;
};

}  // namespace Unit
