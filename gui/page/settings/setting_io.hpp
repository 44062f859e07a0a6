// The I/O assignment page: the function of each of the 16 inputs and 16
// outputs, one row each (a touched row opens its function selector and
// stores the choice), and "Clear All" for either side after a confirmation.
// Every change goes to the settings record at once; the settings screen
// saves the file when it closes.
#pragma once

#include <array>

#include "gui/unit/button_rect.hpp"
#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/setting_io.hpp"
#include "gui/unit/setting_io_no.hpp"
#include "kit/core/list.hpp"

namespace Page {

class SettingIo : public Core::Group {
 public:
  void Init() override;

  // Reads the 16 input and output functions again and reloads the rows.
  void Refresh();
  void OnLoadInput(Core::Object* sender);
  void OnLoadOutput(Core::Object* sender);
  virtual void OnLoadNo(Core::Object* sender);
  void ButtonOnAction(Core::Object* sender);
  void OpenConfirm(const Core::String& message, const Core::String& tag);
  void CloseConfirm(Core::Object* sender);

  std::array<int32_t, 16> SysInput{};
  std::array<int32_t, 16> SysOutput{};

  Core::Ref<Core::VerticalList> InputList;
  Core::Ref<Core::VerticalList> NoList;
  Core::Ref<Core::VerticalList> OutputList;
  Core::Ref<Unit::ButtonRect> InputClearButton;
  Core::Ref<Unit::ButtonRect> OutputClearButton;
  Core::Ref<Unit::ConfirmPopup> Confirm;

  static constexpr int32_t kItemHeight = 40;

 private:
  void LoadRow(Core::VerticalList& list, int32_t kind, const std::array<int32_t, 16>& funcs);
};

}  // namespace Page
