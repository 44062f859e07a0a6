// The level bar: one bounded number between a "-" and a "+" key over a fill
// showing where it lies in its range; touching the number opens the numpad.
// Hands the value to its owner through Outlet and, bound to a register,
// writes it to the current tool at once (only values inside Min..Max).
#pragma once

#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/numpad.hpp"

namespace Unit {

class LvBar : public Core::Group {
 public:
  ~LvBar() override;
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  void UpdateViewState(uint32_t state) override;
  virtual void OnSettheme(int32_t theme);

  void TouchHandler(Core::Object* sender);
  void HoldHandler(Core::Object* sender);
  void OpenNumpad();
  void CloseNumpad(Core::Object* sender);
  void OpenError(const Core::String& message);
  void CloseError(Core::Object* sender);
  void CloseConfirm(Core::Object* sender);

  // The register value for Value: CmdPrefix * 1000 + Value in command-prefix
  // mode, cut to 16 bits.
  uint16_t WrittenValue() const;

  Core::Ref<Unit::Numpad> Numpad;
  Core::Ref<Unit::ErrorPopup> Error;
  // "Are you sure?" before the tool-initialisation command, while it is asked.
  Core::Ref<Unit::ConfirmPopup> Confirm;
  Core::Slot OnChange;
  Core::Outlet<int32_t> Outlet;
  Core::String Suffix, Caption, Prefix;
  int32_t Value = 0;
  int32_t Min = 0, Max = 0;
  int32_t Precision = 0;
  int32_t MbusAddr = -1;
  int32_t theme = 0;
  uint16_t CmdPrefix = 0;
  bool CmdPrefixMode = false;
  // Asks first before it writes the tool-initialisation command (a Cancel
  // writes nothing and signals OnChange, so the owner shows the tool's value).
  bool ConfirmToolInit = false;
  // The result of the last register write (0: the tool took it).
  int32_t WriteResult = 0;

  Core::Ref<Core::SimpleTouchHandler> MinusTouch;
  Core::Ref<Core::SimpleTouchHandler> PlusTouch;
  Core::Ref<Core::SimpleTouchHandler> ValueTouch;
  Core::Ref<Views::Frame> Background;
  // The filled part, shown through FillArea as wide as the value: never
  // narrower than its rounded ends, so that a short fill is the start of the
  // bar's own shape and stays inside it.
  Core::Ref<Core::Group> FillArea;
  Core::Ref<Views::Frame> Fill;
  Core::Ref<Views::Frame> Border;
  Core::Ref<Views::Text> Text;
  Core::Ref<Views::Image> MinusIcon;
  Core::Ref<Views::Image> PlusIcon;

 private:
  // Outlet, then the register write and OnChange (or the tool's release).
  void Commit();
  void Write(uint16_t value);
  bool IsToolInit(uint16_t value) const;
  // A hold is counting the value on; it started from beforeHold_.
  bool holding_ = false;
  int32_t beforeHold_ = 0;
};

}  // namespace Unit
