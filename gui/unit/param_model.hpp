// The editor row of one model step (a register: kind in bits 12-15, data 1
// in bits 8-11, data 2 in bits 0-7): the step number, the kind's list box and
// two bars whose labels, ranges and visibility follow the kind. A change is
// written at once, read back and shown from what the tool holds.
#pragma once

#include "gui/unit/list_box.hpp"
#include "gui/unit/lv_bar.hpp"

namespace Unit {

class ParamModel : public Core::Group {
 public:
  void Init() override;

  void Refresh(int32_t type, int32_t group, int32_t item, int32_t column);
  void RefreshSlot(Core::Object* sender);
  int32_t OnGetData1Value() const { return Data1Value; }
  void OnSetData1Value(int32_t value);
  int32_t OnGetData2Value() const { return Data2Value; }
  void OnSetData2Value(int32_t value);

  // The register value of a kind and its two numbers.
  static uint16_t Pack(int32_t kind, int32_t data1, int32_t data2);

  Core::Ref<Views::Text> Number;
  Core::Ref<Unit::ListBox> Kind;
  Core::Ref<Unit::LvBar> Bar1;
  Core::Ref<Unit::LvBar> Bar2;
  int32_t Data1Value = 0, Data2Value = 0;
  int32_t MapType = -1, MapGroup = -1, MapItem = -1, Column = -1;

 private:
  int32_t Register() const;
  void Write();
};

}  // namespace Unit
