// The barcode table a KJ or KJV tool keeps in its own memory: 30 entries read
// from the current tool one at a time through its barcode window (registers
// 5000 to 5038), written the same way and cleared as a whole. The controller
// keeps no copy; each write or clear is read back behind the please-wait
// pop-up.
//
// The parameter screen embeds it (1090 x 760) as its barcode tab:
//   Barcode = Core::Put<Page::ParamBarcode>(*this, {x, y, x + 1090, y + 760}, "Barcode");
//   Barcode->Show();   // the tab chosen: visible, the table read from the tool
//   Barcode->Hide();   // the tab left: hidden, event connections of the tools off
// Its event handlers work only while it is shown. A screen that takes the
// results itself sets TakeResults to false before showing it.
#pragma once

#include <array>
#include <functional>

#include "gui/page/job/barcode_editor_preset.hpp"
#include "gui/page/job/barcode_screen.hpp"
#include "gui/unit/please_wait.hpp"
#include "kit/core/list.hpp"

namespace Page {

class ParamBarcode : public BarcodeScreen {
 public:
  static constexpr int32_t kEntries = 30;
  static constexpr int32_t kCodeMax = 32;
  // The tool's barcode window.
  enum : int32_t {
    RegIndex = 5000,
    RegPreset = 5001,
    RegFrom = 5002,
    RegTo = 5003,
    RegClear = 5005,  // 2 clears the table
    RegStore = 5006,  // 1 stores the window under the index
    RegCode = 5007,   // 32 registers, one character each
  };
  struct Entry {
    Core::String code;
    uint16_t preset = 0, from = 0, to = 0;
    bool Range() const { return !code.empty() && to != 0 && to >= from; }
  };

  void Init() override;

  void Show();
  void Hide();
  void PresentWait();
  void DismissWait();
  // The please-wait pop-up and a read 300 ms later.
  void Refresh();
  void TimerProc(Core::Object* sender);
  void CheckBackupEvent();
  void PresentBarcodeEditor(int32_t i);
  void DismissBarcodeEditor(Core::Object* sender);
  void OnRelease(Core::Object* sender);
  void OnLocalScan(Core::Object* sender);
  void OnBackupEvent(Core::Object* sender);
  void RegToolEventProc(Core::Object* sender);
  void TouchHandler(Core::Object* sender);
  void OnScroll(Core::Object* sender);
  void OnUpdate(Core::Object* sender);
  void OnLoadItem(Core::Object* sender);

  std::array<Entry, kEntries> Entries;
  // Whether the fastening event handler is switched on when shown.
  bool TakeResults = true;

  Core::Ref<Unit::PleaseWait> Wait;
  Core::Ref<Core::Timer> ReadTimer;
  Core::Ref<Core::SlideTouchHandler> SlideHandler;
  Core::Ref<Core::SimpleTouchHandler> Touch;
  Core::Ref<Core::VerticalList> List;
  Core::Ref<WidgetSet::VerticalScrollbar> Scrollbar;
  Core::Ref<WidgetSet::PushButton> ClearButton;
  Core::Ref<Core::SystemEventHandler> BcodeHandler;
  Core::Ref<Core::SystemEventHandler> FastenHandler;
  Core::Ref<Core::SystemEventHandler> RegToolHandler;

 protected:
  void ConfirmAnswered(const Core::String& tag, bool ok) override;

 private:
  // Entry i written through write(register, value): index, preset, range,
  // the code's characters and zeros to the end, then the store command.
  static void WriteEntry(const std::function<void(int32_t, int32_t)>& write, int32_t i, const Core::String& code,
                         int32_t preset, int32_t from, int32_t to);
};

}  // namespace Page
