// The job barcode table: the ordered rules by which a scanned code chooses the
// job to load. Entries are added and changed in the job barcode editor; all
// changes stay in memory until the opener saves the table when "Back" closes
// the screen.
//
// Opened by the job manager, which presents it as a dialog over itself:
//   Barcode = Core::New<Page::Barcode>();
//   Barcode->BackButton->OnRelease = Core::Slot(self, &JobManager::DismissBarcode);
//   Owner()->PresentDialog(Barcode);
// and on "Back": BarcodeSave(8), DisableDataBackup of every registered tool,
// DismissDialog, forget it. While it is open the job manager leaves live
// results to it (it still takes the stored ones).
#pragma once

#include "gui/page/job/barcode_editor_job.hpp"
#include "gui/page/job/barcode_table.hpp"

namespace Page {

class Barcode : public BarcodeTable {
 public:
  void Init() override;

  void PresentBarcodeEditor(const Core::String& code, int32_t index) override;
  void DismissBarcodeEditor(Core::Object* sender) override;
  void OnLoadItem(Core::Object* sender);
  // The fastening event: live results of the tools.
  void BackupEventProc(Core::Object* sender);
  int32_t Table() const override { return 8; }

  Core::Ref<Unit::ButtonRect> BackButton;
  Core::Ref<Core::SystemEventHandler> FastenHandler;

 private:
  // The group the editor is presented on: the one that presented this screen.
  Core::Group& Host();
};

}  // namespace Page
