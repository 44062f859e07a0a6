/*
 * Lays out fifteen fixed registers starting at Base() as four headed sections, each section in its
 * own list. Refresh reads one block of 15 registers with their limits and reloads all four lists
 * when the read succeeds. Each list's load slot turns its row index into a parameter index through
 * its section's first parameter.
 */
#include "edition1/gui/page/params/param_advanced.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace ed1 {

namespace {

using Form = FixedRegisterPage::Form;
constexpr Form kSw = Form::ParamFormSwitch, kBar = Form::ParamFormLvbar;

// Parameter i (0 to 14), in section order.
const FixedRegisterPage::Row kRows[15] = {
    {u"Speed (rpm)", kBar, 0},
    {u"Angle (turn)", kBar, 1},
    {u"Min torque (unit)", kBar, 2},
    {u"Max torque (unit)", kBar, 2},
    {u"Speed (rpm)", kBar, 0},
    {u"Finish torque", kBar, 2},
    {u"Angle start from tapping", kSw},
    {u"Speed (rpm)", kBar, 0},
    {u"Torque (%%)", kBar, 1},
    {u"Angle limit (turn)", kBar, 1},
    {u"Time limit (sec)", kBar, 1},
    {u"Angle start from engaging", kSw},
    {u"Speed (rpm)", kBar, 0},
    {u"Angle (degree)", kBar, 0},
    {u"Direction", kSw, -1, u"Forward", u"Reverse"},
};

// Each section: heading, first parameter, rows, and where it goes.
struct Section {
  const char* heading;
  int32_t first, rows;
  int32_t x, y;
};
// The sections cover parameters 0 to 14 once and in order (0+2, 2+5, 7+5, 12+3). They sit in two
// columns, at x=20 and x=560; B starts at y=200, below A's end at 175 (10+45+2*60).
constexpr Section kSections[4] = {
    {"A. Free reverse rotation", 0, 2, 20, 10},
    {"B. Thread tapping", 2, 5, 20, 200},
    {"C. Engaging torque detection", 7, 5, 560, 10},
    {"D. Angle after torque-up", 12, 3, 560, 380},
};
constexpr int32_t kHeading = 45, kWidth = 510;

}  // namespace

void ParamAdvanced::Init() {
  FixedRegisterPage::Init();
  auto self = SelfAs<ParamAdvanced>();
  void (ParamAdvanced::*loads[4])(Core::Object*) = {&ParamAdvanced::OnLoadA, &ParamAdvanced::OnLoadB,
                                                    &ParamAdvanced::OnLoadC, &ParamAdvanced::OnLoadD};
  for (size_t s = 0; s < 4; s++) {
    const Section& sec = kSections[s];
    Headings[s] = Views::PutText(*Content, {sec.x + 10, sec.y, sec.x + kWidth, sec.y + kHeading}, "Heading",
                                 sec.heading, Resources::FontE25(), Palette::Ink,
                                 Views::AlignHorzLeft | Views::AlignVertCenter);
    int32_t top = sec.y + kHeading;
    // Each list is exactly rows*60 tall: for B, the top is 245 and the bottom 545.
    Lists[s] = MakeList({sec.x, top, sec.x + kWidth, top + sec.rows * kRowHeight}, Core::Slot(self, loads[s]));
  }
  Selector = Core::Put<Unit::PageNoSelector>(*this, {30, 680, 1050, 730}, "Selector");
  // A page number change goes through RefreshAction as well; its sender is no editor, so only a
  // read follows.
  Selector->OwnerSlot = RefreshSlot();
}

void ParamAdvanced::Refresh() {
  bool ok = ReadBlocks({{Base(), 15}});
  ShowRead(ok);
  if (!ok) return;
  for (size_t s = 0; s < 4; s++) Reload(*Lists[s], kSections[s].rows);
}

void ParamAdvanced::Load(int32_t section) {
  Core::VerticalList& list = *Lists[size_t(section)];
  auto row = std::dynamic_pointer_cast<Unit::ParamWrapper>(list.CurrentView);
  // For example, section C's fourth row (CurrentItem 3) gives i=10, "Time limit (sec)", at
  // register Base()+10; i is used only after the range check below.
  int32_t i = kSections[section].first + list.CurrentItem;
  if (!row || list.CurrentItem < 0 || list.CurrentItem >= kSections[section].rows) return;
  LoadRow(*row, kRows[i], kRows[i].title, Base() + i, kWidth);
}

void ParamAdvanced::OnLoadA(Core::Object*) { Load(0); }
void ParamAdvanced::OnLoadB(Core::Object*) { Load(1); }
void ParamAdvanced::OnLoadC(Core::Object*) { Load(2); }
void ParamAdvanced::OnLoadD(Core::Object*) { Load(3); }

}  // namespace ed1
