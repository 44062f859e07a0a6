// The editor of a text parameter: up to 32 characters, two to a register
// (high byte first) over the item's registers. The keypad's entry is written
// at once; a longer text is refused with an error and writes nothing.
#pragma once

#include <array>

#include "gui/unit/error_popup.hpp"
#include "gui/unit/param_editor.hpp"
#include "gui/unit/text_box_round.hpp"

namespace Unit {

class ParamText : public ParamEditor {
 public:
  void Init() override;

  void OnSetValue(const Core::String& text);
  Core::String OnGetOutlet() const { return Outlet; }
  void OnSetOutlet(Core::String text);
  // The item's registers in order (the first 16 hold the text).
  void SetAddrs(const int32_t* addrs, int32_t count);
  void OpenError(const Core::String& message);
  void CloseError(Core::Object* sender);

  // The register values that hold text (16 registers, zeros after it).
  static std::array<uint16_t, 16> Pack(const Core::String& text);
  // The text of register values, two characters each, high byte first;
  // zero bytes add nothing.
  static Core::String Unpack(const uint16_t* regs, int32_t count);

  static constexpr int32_t kMaxChars = 32, kRegisters = 16;
  Core::String Value;
  Core::String Outlet;
  std::array<int32_t, 99> Addrs{};
  int32_t NoAddrs = 0;
  Core::Ref<Unit::TextBoxRound> Box;
  Core::Ref<Unit::ErrorPopup> Error;
};

}  // namespace Unit
