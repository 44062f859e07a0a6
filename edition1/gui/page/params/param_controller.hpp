// The controller parameters: registers 238 to 266 (16 rows on the left, 13 on
// the right) and, for a KJV tool (type 3), 355 to 359 (five more on the right).
// Six rows open a picker whose result the page writes; a new model or torque
// unit makes the tool restart, so the page then drops it.
#pragma once

#include <array>

#include "edition1/gui/page/params/fixed_register_page.hpp"
#include "kit/core/touch.hpp"
#include "kit/widgets/scrollbar.hpp"

namespace ed1 {

class ParamController : public FixedRegisterPage {
 public:
  // The pickers, in the order of their table.
  enum Picker : int32_t { SelectPreset, DriverModel, ButtonLock, TorqueUnit, ScrewType, BackupDataType, kPickers };
  static constexpr int32_t kLeftRows = 16, kRightRows = 18, kRightRowsBasic = 13;
  // KJV tools: the crow-foot rows, five more on the right, and none of the
  // first two driver models.
  static constexpr int32_t kKjvType = 3;
  static constexpr Block kCrowFoot{355, 5};

  void Init() override;
  void Refresh() override;
  void OnLoadL(Core::Object* sender);
  void OnLoadR(Core::Object* sender);

  void OpenSelectPreset(Core::Object*) { Open(SelectPreset); }
  void OpenDriverModel(Core::Object*) { Open(DriverModel); }
  void OpenButtonLock(Core::Object*) { Open(ButtonLock); }
  void OpenTorqueUnit(Core::Object*) { Open(TorqueUnit); }
  void OpenScrewType(Core::Object*) { Open(ScrewType); }
  void OpenBackupDataType(Core::Object*) { Open(BackupDataType); }
  void CloseSelectPreset(Core::Object* sender) { Close(SelectPreset, sender); }
  void CloseDriverModel(Core::Object* sender) { Close(DriverModel, sender); }
  void CloseButtonLock(Core::Object* sender) { Close(ButtonLock, sender); }
  void CloseTorqueUnit(Core::Object* sender) { Close(TorqueUnit, sender); }
  void CloseScrewType(Core::Object* sender) { Close(ScrewType, sender); }
  void CloseBackupDataType(Core::Object* sender) { Close(BackupDataType, sender); }
  // Closes every open picker without a write (the page is left or its tool changed).
  void ClosePickers();

  // The register of parameter k (0 to 33).
  static int32_t Register(int32_t k) { return k <= 28 ? 238 + k : 326 + k; }

  Core::Ref<Core::VerticalList> LeftList, RightList;
  Core::Ref<Core::SlideTouchHandler> LeftSlide, RightSlide;
  Core::Ref<WidgetSet::VerticalScrollbar> LeftBar, RightBar;
  // The open pickers (null while closed).
  std::array<Core::Ref<Core::Group>, kPickers> Pickers;

 private:
  void Open(Picker which);
  void Close(Picker which, Core::Object* sender);
  void Dismiss(Picker which);
  void Load(Core::VerticalList& list, int32_t first);
  Core::Ref<Core::VerticalList> MakeScrolledList(const Core::Rect& r, const Core::Slot& load,
                                                 Core::Ref<Core::SlideTouchHandler>& slide,
                                                 Core::Ref<WidgetSet::VerticalScrollbar>& bar, Core::Rect barArea);
};

}  // namespace ed1
