// The fastening step editor: the step's tool (by name), its preset and its
// number of screws, and the work-piece picture, which opens the screw
// positions. Every choice goes into the loaded job at once.
#pragma once

#include "gui/page/job/screw_position.hpp"
#include "gui/unit/list_box.hpp"
#include "gui/unit/lv_bar.hpp"
#include "gui/unit/select_fasten_tool.hpp"
#include "gui/unit/select_preset.hpp"

namespace Page {

class StepFastening : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;

  // Loads step sdx of the loaded job.
  void OnSetSdx(int32_t sdx);
  void OnSetToolName(const Core::String& name);
  void OnSetScrewCount(int32_t n);
  int32_t OnGetScrewCount() const { return ScrewCount; }
  void OnSetSelectedPreset(int32_t p);

  void OpenSelectTool(Core::Object* sender);
  void CloseSelectTool(Core::Object* sender);
  void OpenSelectPreset(Core::Object* sender);
  void CloseSelectPreset(Core::Object* sender);
  void TouchHandler(Core::Object* sender);
  void OpenScrewPosition(int32_t sdx);
  void CloseScrewPosition(Core::Object* sender);

  // The preset box's text of a stored preset; empty above 16.
  static Core::String PresetText(int32_t p);

  Core::String ToolName;
  int32_t ScrewCount = 0;
  int32_t SelectedPreset = 0;
  int32_t Sdx = -1;

  Core::Ref<Unit::ListBox> ToolBox;
  Core::Ref<Unit::LvBar> ScrewBar;
  Core::Ref<Unit::ListBox> PresetBox;
  Core::Ref<Views::Image> Picture;
  Core::Ref<Views::Text> Hint;
  Core::Ref<Core::SimpleTouchHandler> PictureTouch;

  Core::Ref<Unit::SelectFastenTool> SelectTool;
  Core::Ref<Unit::SelectPreset> SelectPreset;
  Core::Ref<Page::ScrewPosition> ScrewPosition;
};

}  // namespace Page
