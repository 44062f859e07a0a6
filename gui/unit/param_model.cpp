/*
 * Edits one packed model-step register through a list box for the kind and two bars for its
 * numbers. Refresh records the map coordinates, reads the register and lays out the bars from
 * kKinds. A change of kind re-runs Refresh through RefreshSlot, and a change on either bar goes
 * through Write. Write packs the current kind and bar values, writes them, asks for the register
 * again and refreshes the row.
 */
#include "gui/unit/param_model.hpp"

#include <iterator>

#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
// What each kind's bars mean: label and maximum (0 hides the bar).
struct KindBars {
  const char16_t* label1;
  int32_t max1;
  const char16_t* label2;
  int32_t max2;
};
// The table is indexed by kind, so its order must follow the kind numbers 0 to 5; any kind past
// its end has no bars.
constexpr KindBars kKinds[] = {
    {u"", 0, u"", 0},                             // None
    {u"Preset : ", 15, u"Count : ", 250},         // Fastening
    {u"", 0, u"Time(*100ms) : ", 250},            // Delay
    {u"Port : ", 15, u"No input : ", 4},          // Input
    {u"Port : ", 8, u"No output : ", 4},          // Output
    {u"", 0, u"Barcode : ", 30},                  // Barcode
};

// Bar values are not clamped here: data1 can be up to 15 and data2 up to 255 whatever max says.
void ShowBar(LvBar& bar, const char16_t* label, int32_t max, int32_t value) {
  bar.Prefix = label;
  bar.Min = 0;
  bar.Max = max;
  bar.Value = value;
  bar.UpdateViewState(0);
  bar.SetVisible(true);
  bar.SetEnabled(true);
}
}  // namespace

void ParamModel::Init() {
  auto self = SelfAs<ParamModel>();
  SetBounds({0, 0, 1030, 60});
  Number = Views::PutText(*this, {0, 0, 50, 60}, "Number", "No", Resources::FontN25(), Palette::Ink);
  Kind = Core::Put<Unit::ListBox>(*this, {50, 0, 370, 60}, "Kind");
  Kind->ModelMode = true;
  Kind->OnChange = Core::Slot(self, &ParamModel::RefreshSlot);
  Bar1 = Core::Put<Unit::LvBar>(*this, {370, 0, 690, 60}, "Bar1");
  Bar1->Outlet = Core::MakeOutlet<int32_t>(self, "Data1Value", &ParamModel::OnGetData1Value,
                                           &ParamModel::OnSetData1Value);
  Bar2 = Core::Put<Unit::LvBar>(*this, {690, 0, 1010, 60}, "Bar2");
  Bar2->Outlet = Core::MakeOutlet<int32_t>(self, "Data2Value", &ParamModel::OnGetData2Value,
                                           &ParamModel::OnSetData2Value);
  // The bars stay hidden and disabled until Refresh finds a kind that uses them.
  for (auto& b : {Bar1, Bar2}) {
    b->SetVisible(false);
    b->SetEnabled(false);
    for (auto& t : {b->MinusTouch, b->PlusTouch, b->ValueTouch}) t->RetargetCondition = Core::WipeUp | Core::WipeDown;
  }
  Kind->Touch->RetargetCondition = Core::WipeUp | Core::WipeDown;
}

uint16_t ParamModel::Pack(int32_t kind, int32_t data1, int32_t data2) {
  // data1 keeps its low 4 bits and data2 its low 8; kind is shifted unmasked, so the uint16_t cast
  // drops any kind bits above 15. Example: kind 1, data1 3, data2 10 gives 0x130A.
  return uint16_t(((data1 << 8) & 0x0F00) | (data2 & 0xFF) | (kind << 12));
}

int32_t ParamModel::Register() const {
  // A result of 0 or less means the map has no register here; Refresh then shows 0 and Write
  // writes nothing.
  return Application::CurrentDevice()->XmapGet_ParamGroupItem_Addr(MapType, MapGroup, MapItem, Column);
}

void ParamModel::Refresh(int32_t type, int32_t group, int32_t item, int32_t column) {
  MapType = type;
  MapGroup = group;
  MapItem = item;
  Column = column;
  Kind->Refresh(type, group, item, column);
  int32_t reg = Register();
  uint16_t v = reg > 0 ? Application::Device()->MbusGetData(reg) : 0;
  // Example: 0x130A gives kind 1 (Fastening), bar 1 "Preset : " at 3 of 15 and bar 2 "Count : " at
  // 10 of 250.
  int32_t kind = v >> 12, data1 = v >> 8 & 0x0F, data2 = v & 0xFF;
  // A kind without a label (6 and above) shows an empty box.
  if (kind >= int32_t(std::size(kKinds))) Kind->Text->SetString(u"");
  // Both bars are hidden first, so a bar that the new kind does not use disappears.
  for (auto& b : {Bar1, Bar2}) {
    b->SetVisible(false);
    b->SetEnabled(false);
  }
  if (kind >= int32_t(std::size(kKinds))) return;
  const KindBars& k = kKinds[kind];
  // A max of 0 leaves the bar hidden; a Delay step, for example, shows bar 2 alone.
  if (k.max1 > 0) ShowBar(*Bar1, k.label1, k.max1, data1);
  if (k.max2 > 0) ShowBar(*Bar2, k.label2, k.max2, data2);
}

void ParamModel::RefreshSlot(Core::Object*) { Refresh(MapType, MapGroup, MapItem, Column); }

void ParamModel::Write() {
  int32_t reg = Register();
  if (reg <= 0) return;
  auto dev = Application::Device();
  // The word is packed from the bars' own Value fields, not from Data1Value or Data2Value.
  dev->MbusWrite(reg, Pack(Kind->HighValue, Bar1->Value, Bar2->Value));
  dev->MbusRead(reg, 1);
  // The row is shown from what MbusGetData returns after the read, not from the packed word.
  RefreshSlot(nullptr);
}

void ParamModel::OnSetData1Value(int32_t value) {
  Data1Value = value;
  Write();
}

void ParamModel::OnSetData2Value(int32_t value) {
  Data2Value = value;
  Write();
}

}  // namespace Unit
