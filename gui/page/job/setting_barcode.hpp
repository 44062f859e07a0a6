// The preset barcode table of the current tool: its barcode switch and the
// ordered rules that choose the tool's preset from a code it reads. Every
// change is saved to the tool's file at once; the switch goes into the
// settings record, saved when the settings screens close.
//
// The settings hub embeds it (1090 x 760) and only shows and hides it:
//   Barcode = Core::Put<Page::SettingBarcode>(*this, {x, y, x + 1090, y + 760}, "Barcode");
//   Barcode->Show();   // entry check of stored results, refresh, visible
//   Barcode->Hide();   // hidden, event connections of the tools off
// While shown it follows the current tool by itself; its event handlers work
// only while it is shown.
#pragma once

#include "gui/page/job/barcode_editor_preset.hpp"
#include "gui/page/job/barcode_table.hpp"

namespace Page {

class SettingBarcode : public BarcodeTable {
 public:
  void Init() override;

  void Show();
  void Hide();
  // The entry check of stored results (the backup data manager).
  void CheckBackupEvent();
  void RefreshBarcodes() override;
  void PresentBarcodeEditor(const Core::String& code, int32_t index) override;
  void DismissBarcodeEditor(Core::Object* sender) override;
  void OnLoad(Core::Object* sender);
  bool OnGetEnableOutlet() { return EnableOutlet; }
  void OnSetEnableOutlet(bool on);
  void OnRelease(Core::Object* sender);
  void BackupEventProc(Core::Object* sender);
  void RegToolEventProc(Core::Object* sender);
  void OnCurrTdx(Core::Object* sender);
  int32_t Table() const override;

  bool EnableOutlet = false;
  // A code a tool other than the current one read, kept while the operator
  // decides whether to switch to that tool.
  Core::String PendingCode;
  int32_t PendingTdx = -1;

  Core::Ref<Views::Text> CountText;
  Core::Ref<Views::Image> NoToolImage;
  Core::Ref<Views::Text> NoToolText;
  Core::Ref<WidgetSet::ToggleButton> Switch;
  Core::Ref<Core::SystemEventHandler> FastenHandler;
  Core::Ref<Core::SystemEventHandler> RegToolHandler;

 protected:
  void Save() override;
  void ConfirmAnswered(const Core::String& tag, bool ok) override;

 private:
  bool shown_ = false;
};

}  // namespace Page
