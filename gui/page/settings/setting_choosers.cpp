#include "gui/page/settings/setting_choosers.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"

namespace Page {

void SettingChoosers::PutChoosers(Core::Rect jobRow, Core::Rect toolRow, int32_t boxX1, int32_t boxX2,
                                  int32_t buttonX1, int32_t buttonX2) {
  auto self = SelfAs<SettingChoosers>();
  auto at = [](Core::Rect row, int32_t x1, int32_t x2) { return Core::Rect{x1, row.y1, x2, row.y2}; };
  JobBox = Core::Put<Unit::TextBoxRound>(*this, at(jobRow, boxX1, boxX2), "JobBox");
  JobButton = Core::Put<Unit::ButtonRect>(*this, at(jobRow, buttonX1, buttonX2), "JobButton");
  JobButton->OnSetLabel(u"...");
  JobButton->OnRelease = Core::Slot(self, &SettingChoosers::OpenSelectJob);

  ToolBox = Core::Put<Unit::TextBoxRound>(*this, at(toolRow, boxX1, boxX2), "ToolBox");
  ToolBox->OnSetDisplayOnly();  // the tray tool is chosen with "..."
  ToolBox->AsIs = true;
  ToolButton = Core::Put<Unit::ButtonRect>(*this, at(toolRow, buttonX1, buttonX2), "ToolButton");
  ToolButton->OnSetLabel(u"...");
  ToolButton->OnRelease = Core::Slot(self, &SettingChoosers::OpenSelectTool);
}

void SettingChoosers::ShowJobChooser(bool on) {
  if (on) JobBox->OnSetString(Application::Device()->GetDefaultJobName());
  JobBox->SetVisible(on);
  JobButton->SetVisible(on);
  JobButton->SetEnabled(on);
}

void SettingChoosers::ShowToolChooser(bool on) {
  if (on) ToolBox->OnSetString(Application::Device()->GetBstToolName());
  ToolBox->SetVisible(on);
  ToolButton->SetVisible(on);
  ToolButton->SetEnabled(on);
}

// ---- default job ------------------------------------------------------------------------

void SettingChoosers::OpenSelectJob(Core::Object*) {
  if (SelectJob) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  auto self = SelfAs<SettingChoosers>();
  SelectJob = Core::New<Unit::SelectJob>();
  SelectJob->OnSelect = Core::Slot(self, &SettingChoosers::CloseSelectJob);
  SelectJob->CancelButton->OnRelease = Core::Slot(self, &SettingChoosers::CloseSelectJob);
  SelectJob->Open(*root);
}

void SettingChoosers::CloseSelectJob(Core::Object* sender) {
  Application::Device()->SoundTap();
  if (!SelectJob) return;
  auto chooser = SelectJob;
  SelectJob.reset();
  if (sender != chooser->CancelButton.get() && chooser->List->SelectedItem() >= 0) {
    Core::String name = chooser->ChosenName();
    JobBox->OnSetString(name);
    Application::Device()->SetDefaultJobName(name);
  }
  chooser->Close();
}

// ---- tray tool ------------------------------------------------------------------------

void SettingChoosers::OpenSelectTool(Core::Object*) {
  if (SelectTool) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  auto self = SelfAs<SettingChoosers>();
  SelectTool = Core::New<Unit::SelectFastenTool>();
  SelectTool->OnSelect = Core::Slot(self, &SettingChoosers::CloseSelectTool);
  SelectTool->CancelButton->OnRelease = Core::Slot(self, &SettingChoosers::CloseSelectTool);
  SelectTool->Preselect(ToolBox->String);
  SelectTool->Open(*root);
}

void SettingChoosers::CloseSelectTool(Core::Object* sender) {
  if (!SelectTool) return;
  Application::Device()->SoundTap();
  auto chooser = SelectTool;
  SelectTool.reset();
  Core::String name;
  if (sender != chooser->CancelButton.get() && chooser->ChosenName(name)) {
    ToolBox->OnSetString(name);
    Application::Device()->SetBstToolName(name);
  }
  chooser->Close();
}

}  // namespace Page
