// The editor of an IPv4 parameter: four registers, one octet each, shown as
// a.b.c.d; the numpad's accepted entry is written at once.
#pragma once

#include <array>

#include "gui/unit/param_editor.hpp"
#include "gui/unit/text_box_round.hpp"

namespace Unit {

class ParamIpv4 : public ParamEditor {
 public:
  void Init() override;

  // The packed address a << 24 | b << 16 | c << 8 | d.
  void OnSetValue(int32_t value) override;
  int32_t OnGetOutlet() const { return Outlet; }
  void OnSetOutlet(int32_t value);

  static Core::String Dotted(uint32_t value);

  int32_t Value = 0;
  int32_t Outlet = 0;
  // The octets' registers (a, b, c, d); 0 or less: none.
  std::array<int32_t, 4> Addrs{};
  Core::Ref<Unit::TextBoxRound> Box;
};

}  // namespace Unit
