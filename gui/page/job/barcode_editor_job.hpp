// The job barcode rule editor: code, area and range, and the job the code
// selects, chosen from the stored jobs. The opener reads JobBox->String too.
#pragma once

#include "gui/page/job/barcode_editor.hpp"
#include "gui/unit/button_rect.hpp"
#include "gui/unit/select_job.hpp"

namespace Page {

class BarcodeEditorJob : public BarcodeEditor {
 public:
  void Init() override;

  void OpenSelectJob(Core::Object* sender);
  void CloseSelectJob(Core::Object* sender);

  Core::Ref<Unit::TextBoxRound> JobBox;
  Core::Ref<Unit::ButtonRect> JobButton;
  Core::Ref<Unit::SelectJob> SelectJob;
};

}  // namespace Page
