/*
 * Shows the 15 fastening registers of the preset chosen by Selector in two lists, rows k 0 to 9 on
 * the left and 10 to 14 on the right, each filled on demand from kRows. Refresh reads the preset's
 * block, sets TitlesB from its first register and reloads both lists, so the titles follow the
 * value just read. A selector change calls Refresh through RefreshSlot.
 */
#include "edition1/gui/page/params/param_fastening.hpp"

#include "gui/application/device.hpp"

namespace ed1 {

namespace {

using Form = FixedRegisterPage::Form;
constexpr Form kSw = Form::ParamFormSwitch, kBar = Form::ParamFormLvbar;

// Parameter k (1 to 15) is row k - 1; set B's title where it differs.
struct Fastening {
  FixedRegisterPage::Row row;
  const char16_t* titleB;
};
// Row k is register Base() + k: for preset 2, k = 3 is 15 * 1 + 1 + 3 = 19, titled "Target angle
// (degree)" while TitlesB is set.
const Fastening kRows[15] = {
    {{u"Type", kSw, -1, u"TC/AM", u"AC/TM"}, nullptr},
    {{u"Target torque", kBar, 2}, u"Max torque"},
    {{u"Torque limit (%%)", kBar, 2}, u"Min torque"},
    {{u"Target angle (not use)", kBar, 0}, u"Target angle (degree)"},
    {{u"Min angle (degree)", kBar, 0}, nullptr},
    {{u"Max angle (degree)", kBar, 0}, nullptr},
    {{u"Snug torque", kBar, 2}, nullptr},
    {{u"Speed (rpm)", kBar, 0}, nullptr},
    {{u"Free angle (degree)", kBar, 0}, nullptr},
    {{u"Free speed (rpm)", kBar, 0}, nullptr},
    {{u"Soft start (ms)", kBar, 0}, nullptr},
    {{u"Seating point from\nTarget torque (%%)", kBar, 0}, u"Seating point from\nMax torque (%%)"},
    {{u"Torque rising time (ms)", kBar, 0}, nullptr},
    {{u"Ramp-up speed (rpm)", kBar, 0}, nullptr},
    {{u"Torque compensation (%%)", kBar, 0}, nullptr},
};

}  // namespace

void ParamFastening::Init() {
  FixedRegisterPage::Init();
  auto self = SelfAs<ParamFastening>();
  LeftList = MakeList({20, 20, 530, 620}, Core::Slot(self, &ParamFastening::OnLoadLeft));
  RightList = MakeList({560, 20, 1070, 320}, Core::Slot(self, &ParamFastening::OnLoadRight));
  Selector = Core::Put<Unit::PageNoSelector>(*this, {30, 680, 1050, 730}, "Selector");
  Selector->OwnerSlot = RefreshSlot();
}

// A failed read leaves TitlesB and both lists as they were.
void ParamFastening::Refresh() {
  bool ok = ReadBlocks({{Base(), 15}});
  ShowRead(ok);
  if (!ok) return;
  // The control type picks the titles of the rows loaded with it.
  TitlesB = Application::Device()->MbusGetData(Base()) != 0;
  Reload(*LeftList, 10);
  Reload(*RightList, 5);
}

// The left list gives k 0 to 9 and the right 10 to 14. A row without a set-B title keeps its own
// title even while TitlesB is set.
void ParamFastening::Load(Core::VerticalList& list, int32_t first) {
  auto row = std::dynamic_pointer_cast<Unit::ParamWrapper>(list.CurrentView);
  int32_t k = first + list.CurrentItem;
  if (!row || k < 0 || k >= 15) return;
  const Fastening& f = kRows[k];
  LoadRow(*row, f.row, TitlesB && f.titleB ? f.titleB : f.row.title, Base() + k, list.Bounds().W());
}

void ParamFastening::OnLoadLeft(Core::Object*) { Load(*LeftList, 0); }
void ParamFastening::OnLoadRight(Core::Object*) { Load(*RightList, 10); }

}  // namespace ed1
