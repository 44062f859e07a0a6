/*
 * Builds the graph settings pop-up: a title, a rule, three dividers and four columns, each a
 * heading with its icon above a stack of radio buttons for one of the four numbers. All radio
 * buttons of a column share one outlet bound to that number's getter and setter, so choosing a
 * button hands its selector code to the setter, which stores it and notifies the property's
 * observers. Build's lnv flag trims the choices and leaves out the notice, and the base Init
 * builds the full form. Every radio release plays the tap sound; OK and Cancel get no handler
 * here.
 */
#include "gui/page/monitor/monitor_graph_setting.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

using Setter = void (MonitorGraphSetting::*)(int32_t);
using Getter = int32_t (MonitorGraphSetting::*)() const;

// One column of the pop-up: its heading text and place, the icon frame, the horizontal span of its
// radio buttons, and the property name with the getter and setter its outlet binds.
struct Column {
  const char* heading;
  Core::Rect headingAt;
  int32_t icon;       // frame of BitmapCommonIcons30 beside the heading
  int32_t x1, x2;     // of the radio buttons
  const char* property;
  Getter get;
  Setter set;
};

// One radio button: the code its selector writes into the column's number when chosen, and the
// label shown beside it.
struct Choice {
  int32_t code;
  const char* label;
};

// Radios start at y 150, one every 60 pixels and 50 high; the eighth of a column starts at 150 + 7
// × 60 = 570 and ends at 620, where the dividers end.
constexpr int32_t kTop = 150, kStep = 60, kRadioHeight = 50;

// The orange 35-pixel radio button with the narrow face: the longest
// labels fit their column.
class NarrowRadio : public OrangeWidgets::RadioButton35 {
 public:
  void Init() override {
    RadioButton35::Init();
    // Set after the base Init, so this face is the one the button keeps.
    LabelFont = MonitorGraphSetting::NarrowFont();
  }
};

}  // namespace

// The 19-pixel face, shared with the notice and the radio labels.
Core::Ref<Resources::Font> MonitorGraphSetting::NarrowFont() { return Resources::FontS19(); }

// The full form: Torque/Angle on channel 1, four sampling rates and the notice.
void MonitorGraphSetting::Init() { Build(false); }

void MonitorGraphSetting::Build(bool lnv) {
  // A shared reference to this pop-up, for the outlets and the release slots.
  auto self = SelfAs<MonitorGraphSetting>();
  SetBounds({0, 0, 1000, 700});
  Background = Views::PutFrame(*this, {0, 0, 1000, 700}, "Background", "BitmapRoundRect", Palette::Panel);
  Views::PutImage(*this, {25, 12, 75, 62}, "TitleIcon", "BitmapCommonIcons40", 4, Palette::Ink);
  Title = Views::PutText(*this, {80, 15, 280, 60}, "Title", "Graph settings", Resources::FontE26(), Palette::Ink,
                         Views::AlignHorzLeft | Views::AlignVertCenter);
  Views::PutRect(*this, {20, 75, 980, 76}, "Rule", Palette::Grey);
  // Dividers at x 295, 585 and 795 fall in the gaps between the radio spans 23–273, 313–563,
  // 603–773 and 813–983.
  for (int32_t x : {295, 585, 795}) Views::PutRect(*this, {x, 90, x + 1, 620}, "Divider", Palette::Grey);

  // Each heading starts 60 pixels right of its radios, leaving room for its icon, for example
  // channel 1's radios at x 23 and its heading at x 83.
  const Column columns[] = {
      {"Channel #1", {83, 90, 273, 140}, 39, 23, 273, "Channel1", &MonitorGraphSetting::OnGetChannel1,
       &MonitorGraphSetting::OnSetChannel1},
      {"Channel #2", {373, 90, 563, 140}, 39, 313, 563, "Channel2", &MonitorGraphSetting::OnGetChannel2,
       &MonitorGraphSetting::OnSetChannel2},
      {"Direction", {663, 90, 773, 140}, 11, 603, 773, "Direction", &MonitorGraphSetting::OnGetDirection,
       &MonitorGraphSetting::OnSetDirection},
      {"Sampling", {873, 90, 983, 140}, 16, 813, 983, "Sampling", &MonitorGraphSetting::OnGetSampling,
       &MonitorGraphSetting::OnSetSampling},
  };
  std::vector<Choice> channel1 = {{1, "   Torque"},
                                  {2, "   Current (mA)"},
                                  {3, "   Speed (rpm)"},
                                  {4, "   Angle (degree)"},
                                  {5, "   Speed command (rpm)"},
                                  {6, "   Current command (mA)"},
                                  {7, "   Snug angle (degree)"}};
  // Copied before either list grows, so code 8 (Torque/Angle) goes to channel 1 only, and only in
  // the full form, while code 0 (Disable) goes to channel 2 only.
  std::vector<Choice> channel2 = channel1;
  if (!lnv) channel1.push_back({8, "   Torque/Angle"});
  channel2.push_back({0, "   Disable"});
  const std::vector<Choice> direction = {{1, "   Fastening"}, {2, "   Loosening"}, {3, "   Both"}};
  // The LNV form offers one sampling choice, code 1, which MonitorGraphSettingLNV sets before
  // building.
  const std::vector<Choice> sampling =
      lnv ? std::vector<Choice>{{1, "   2 ms"}}
          : std::vector<Choice>{{1, "   5 ms"}, {2, "   10 ms"}, {3, "   15 ms"}, {4, "   30 ms"}};
  // Indexed like columns, so index c ties a heading to its choices and to the vector that keeps
  // its radio buttons.
  const std::vector<Choice>* choices[] = {&channel1, &channel2, &direction, &sampling};
  std::vector<Core::Ref<WidgetSet::RadioButton>>* radios[] = {&Channel1Radios, &Channel2Radios, &DirectionRadios,
                                                              &SamplingRadios};

  for (size_t c = 0; c < 4; c++) {
    const Column& col = columns[c];
    const Core::Rect& h = col.headingAt;
    // A 30 × 30 icon from 40 to 10 pixels left of the heading, vertically inside the 50-pixel
    // heading row; for channel 1 it spans {43, 100, 73, 130}.
    Views::PutImage(*this, {h.x1 - 40, h.y1 + 10, h.x1 - 10, h.y2 - 10}, std::string(col.heading) + "Icon",
                    "BitmapCommonIcons30", col.icon, Palette::Ink);
    Views::PutText(*this, h, col.heading, col.heading, Resources::FontN25(), Palette::Ink,
                   Views::AlignHorzLeft | Views::AlignVertCenter);
    // One outlet per column, shared by all its buttons, so the column shows one chosen code at a
    // time.
    auto outlet = Core::MakeOutlet<int32_t>(self, col.property, col.get, col.set);
    int32_t y = kTop;
    for (const Choice& ch : *choices[c]) {
      // Named by property and code, for example "Channel18" for Torque/Angle and "Channel20" for
      // Disable.
      auto r = Core::Put<WidgetSet::RadioButton>(*this, {col.x1, y, col.x2, y + kRadioHeight},
                                                 std::string(col.property) + std::to_string(ch.code));
      r->SetAppearance(Core::Auto<NarrowRadio>());
      r->SetLabel(ch.label);
      r->SetSelector(ch.code);
      r->SetOutlet(outlet);
      r->OnRelease = Core::Slot(self, &MonitorGraphSetting::OnRelease);
      radios[c]->push_back(r);
      y += kStep;
    }
  }

  // Without the notice in the LNV form, Notice stays null and OnSetChannel1 skips it.
  if (!lnv) {
    // Up to the buttons: the whole sentence in the narrow face.
    Notice = Views::PutText(*this, {20, 640, 710, 670}, "Notice",
                            "!!! When using Torque/Angle on channel 1, channel 2 is automatically disabled.",
                            NarrowFont(), Palette::DarkRed, Views::AlignHorzLeft | Views::AlignVertCenter);
    // Hidden until channel 1 is set to code 8.
    Notice->SetVisible(false);
  }
  // Only placed and labelled here; the opener binds their release handlers.
  CancelButton = Core::Put<WidgetSet::PushButton>(*this, {720, 630, 840, 675}, "CancelButton");
  OkButton = Core::Put<WidgetSet::PushButton>(*this, {860, 630, 980, 675}, "OkButton");
  CancelButton->SetLabel("Cancel");
  OkButton->SetLabel("OK");
  for (auto& b : {CancelButton, OkButton}) b->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
}

// The radio buttons of a column follow their number through its observers.
void MonitorGraphSetting::OnSetChannel1(int32_t value) {
  Channel1 = value;
  // Null in the LNV form, where no notice exists.
  if (Notice) Notice->SetVisible(value == 8);
  // The observers are the column's radio buttons, which then show the new code as chosen.
  Core::NotifyObservers(this, "Channel1");
}

void MonitorGraphSetting::OnSetChannel2(int32_t value) {
  Channel2 = value;
  Core::NotifyObservers(this, "Channel2");
}

void MonitorGraphSetting::OnSetDirection(int32_t value) {
  Direction = value;
  Core::NotifyObservers(this, "Direction");
}

void MonitorGraphSetting::OnSetSampling(int32_t value) {
  Sampling = value;
  Core::NotifyObservers(this, "Sampling");
}

// Tied to every radio button's release, whichever column it belongs to.
void MonitorGraphSetting::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

}  // namespace Page
