/*
 * Shared graph screen. Build lays out the setting captions, the peak line, a plot with two curves,
 * a results table and three buttons. It also creates a trigger timer and a graph event handler
 * that stays off until SetTracking turns it on. Start writes the channel, direction and sampling
 * registers, then the trigger, enables the native graph callback, and remembers the capturing tool
 * by name. Stop, a tool change, leaving the screen and destruction each go through StopCapture.
 * Each graph event goes to the subclass's TakeFrame, which decodes into a MonitorGraphFrame and
 * draws with the shared helpers. ClearProc resets the curves, the peaks and the table.
 */
#include "gui/page/monitor/monitor_graph_page.hpp"

#include <cstdio>
#include <cstdlib>

#include "gui/application/device.hpp"
#include "gui/unit/message_popups.hpp"
#include "kit/views/border.hpp"
#include "kit/views/put.hpp"
#include "native/graph.h"
#include "native/mbus.h"
#include "native/tools.h"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {

constexpr Graphics::Color kButtonFace = Palette::TileGrey, kButtonPressed = Hex(0xADADAD);
constexpr Graphics::Color kStartIcon = Palette::Green, kStopIcon = Palette::NgRed;
constexpr int32_t kStartFrame = 8, kStopFrame = 45;
constexpr Graphics::Color kTableLine = Hex(0xCACBD3), kTableTitle = Hex(0xF5F5F7);
// The trigger register: it is written with 1 as the last start write, and with 0 on stop or on a
// failed start.
constexpr int32_t kTrigger = 4100;

}  // namespace

// StopCapture uses only native calls, so it can run here while the views are being torn down.
MonitorGraphPage::~MonitorGraphPage() {
  // Destroyed while capturing: the tool must not keep sending graphs.
  if (captureArmed_) StopCapture();
}

// ---- texts --------------------------------------------------------------------------------------

const char* MonitorGraphPage::ChannelName(int32_t code) {
  static const char* const names[9] = {"Disable",
                                       "Torque",
                                       "Current (mA)",
                                       "Speed (rpm)",
                                       "Angle (degree)",
                                       "Speed command (rpm)",
                                       "Current commond (mA)",
                                       "Snug angle (degree)",
                                       "Torque/Angle"};
  // Any code maps into the table, negative ones included: −1 gives ((−1 % 9) + 9) % 9 = 8,
  // "Torque/Angle", and 10 gives 1, "Torque".
  return names[((code % 9) + 9) % 9];
}

const char* MonitorGraphPage::DirectionName(int32_t code) {
  static const char* const names[4] = {"Unknown", "Fastening", "Loosening", "Both"};
  return names[((code % 4) + 4) % 4];
}

const char* MonitorGraphPage::SamplingName(int32_t code) {
  static const char* const names[5] = {"Unknown", "5 ms", "10 ms", "15 ms", "30 ms"};
  return names[((code % 5) + 5) % 5];
}

const char* MonitorGraphPage::TorqueUnitName(int32_t unit) {
  static const char* const names[7] = {"Kgf.cm", "Kgf.m", "N.m", "cN.m", "Lbf.in", "Ozf.in", "Lbf.ft"};
  // A negative unit gives null, which PeakText treats as no unit. Other units wrap modulo 7, so 9
  // gives index 2, "N.m".
  return unit < 0 ? nullptr : names[unit % 7];
}

const std::vector<const char*>& MonitorGraphPage::FourteenTitles() {
  static const std::vector<const char*> titles = {
      "Time\n(ms)",  "Target\ntorque", "Converted\ntorque", "Seating\ntorque", "Clamp\ntorque",
      "Prevailing\ntorque", "Comp\ntorque", "Speed\n(rpm)", "Angle1", "Angle2", "Snug\nangle", "Error",
      "Count", "Status"};
  return titles;
}

Core::String MonitorGraphPage::Hundredths(int32_t value) {
  char buf[24];
  // The sign is written separately because −5 / 100 is 0: −5 gives "-0.05" and −1234 gives
  // "-12.34".
  std::snprintf(buf, sizeof buf, "%s%d.%02d", value < 0 ? "-" : "", std::abs(value) / 100, std::abs(value) % 100);
  return Core::S(buf);
}

Core::String MonitorGraphPage::PeakText(int32_t code, int32_t peak, int32_t torqueUnit) {
  // Codes 1 and 8 are torques in hundredths with the tool's unit; the other known codes are whole
  // numbers with a fixed unit.
  switch (code) {
    case 1:
    case 8: {
      // Without a unit (no tool) the number alone.
      const char* unit = TorqueUnitName(torqueUnit);
      return unit ? Hundredths(peak) + u" " + Core::S(unit) : Hundredths(peak);
    }
    case 2:
    case 6:
      return Core::FromInt(peak) + u" mA";
    case 3:
    case 5:
      return Core::FromInt(peak) + u" rpm";
    case 4:
    case 7:
      return Core::FromInt(peak) + u" degree";
    default:
      return Core::FromInt(peak);
  }
}

Core::String MonitorGraphPage::PeakMarkup() const {
  const int32_t unit = Application::Device()->GetTorqueUnit_ByTdx(Application::Device()->CurrTdx);
  // The markup uses the attributes set in Build: font 0, and colour 0 (channel 1's colour) for
  // channel 1's peak and the separator. Channel 2's part uses colour 2 and is added only when
  // channel 2 is not 0.
  Core::String s = u"{parl}{fnt0}{clr0}" + PeakText(Channel1, Peak1, unit);
  if (Channel2 != 0) s += u"{clr0} / {clr2}" + PeakText(Channel2, Peak2, unit);
  return s;
}

// ---- layout -------------------------------------------------------------------------------------

MonitorGraphPage::Button MonitorGraphPage::PutButton(Core::Rect r, const char* name, const char* label, int32_t frame,
                                                     Graphics::Color tint) {
  auto self = SelfAs<MonitorGraphPage>();
  const std::string n = name;
  Button b;
  // All five parts of a button share the rect r. frame chooses the icon's frame in the icon strip,
  // and the touch handler is kept aligned with the face by UpdateLayout.
  b.face = Views::PutFrame(*this, r, n + "Face", "BitmapRoundRect", kButtonFace);
  b.border = Views::PutFrame(*this, r, n + "Border", "BitmapRoundBorderThin", kButtonPressed);
  b.icon = Views::PutImage(*this, {r.x1 + 20, r.y1 + 5, r.x1 + 60, r.y1 + 45}, n + "Icon", "BitmapCommonIcons40",
                           frame, tint);
  b.label = Views::PutText(*this, {r.x1 + 60, r.y1, r.x2 - 10, r.y2}, n + "Label", label, Resources::FontN25(),
                           Palette::Ink);
  b.touch = Core::Put<Core::SimpleTouchHandler>(*this, r, n + "Touch");
  b.touch->MaxStrikeCount = 100;
  b.touch->OnPress = Core::Slot(self, &MonitorGraphPage::TouchOnPress);
  b.touch->OnRelease = Core::Slot(self, &MonitorGraphPage::TouchOnRelease);
  return b;
}

// Returns n + 1 edges. The last one is end, so the last column takes the remainder: 30 + 103 × 9 =
// 957 to 1061 gives 104 pixels in TenValues, and 992 to 1060 gives 68 in the LNV look.
std::vector<int32_t> MonitorGraphPage::EvenColumns(int32_t x, int32_t width, int32_t n, int32_t end) {
  std::vector<int32_t> edges;
  for (int32_t c = 0; c < n; c++) edges.push_back(x + width * c);
  edges.push_back(end);
  return edges;
}

// Ten columns, where only columns 1 and 2 (the two torques) are shown as hundredths.
MonitorGraphPage::Look MonitorGraphPage::TenValues(std::vector<const char*> titles) {
  return {.timeLabel = {751, 530, 1061, 560},
          .table = {30, 567, 1061, 675},
          .titleBottom = 627,
          .valueTop = 627,
          .columns = EvenColumns(30, 103, 10, 1061),
          .titles = std::move(titles),
          .torqueColumns = {1, 2}};
}

void MonitorGraphPage::Build(const Look& look) {
  auto self = SelfAs<MonitorGraphPage>();
  auto dev = Application::Device();
  // The look is kept for ClearProc, ShowValues and SettingProc after Build returns.
  look_ = look;
  SetBounds({0, 0, 1090, 760});
  Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);

  // Top row: what is recorded.
  const uint32_t left = Views::AlignHorzLeft | Views::AlignVertCenter;
  auto font = Resources::FontN19();
  // The channel captions need a little more than their 100 pixels.
  Views::PutText(*this, {30, 10, 140, 50}, "Channel1Caption", "Channel #1 :", font, Palette::Channel1, left);
  Channel1Text = Views::PutText(*this, {140, 10, 340, 50}, "Channel1", "Torque", font, Palette::Ink, left);
  Views::PutText(*this, {355, 10, 465, 50}, "Channel2Caption", "Channel #2 :", font, Palette::Channel2, left);
  Channel2Text = Views::PutText(*this, {465, 10, 665, 50}, "Channel2", "Disabled", font, Palette::Ink, left);
  Views::PutText(*this, {690, 10, 790, 50}, "DirectionCaption", "Direction :", font, Palette::Ink, left);
  DirectionText = Views::PutText(*this, {790, 10, 890, 50}, "Direction", "Fastening", font, Palette::Ink, left);
  Views::PutText(*this, {910, 10, 1006, 50}, "SamplingCaption", "Sampling :", font, Palette::Ink, left);
  SamplingText = Views::PutText(*this, {1006, 10, 1076, 50}, "Sampling", "10ms", font, Palette::Ink, left);

  PeakLabel = Core::Put<Views::AttrText>(*this, {40, 50, 1060, 80}, "PeakLabel");
  PeakLabel->SetWrapText(false);
  PeakLabel->SetAttrFont(0, Resources::FontN23());
  PeakLabel->SetAttrColor(0, Palette::Channel1);
  PeakLabel->SetAttrColor(1, Palette::Ink);
  PeakLabel->SetAttrColor(2, Palette::Channel2);

  // Plot: grid, channel 2 behind channel 1, axes.
  Grid = Core::Put<Charts::Graph>(*this, kPlot, "Grid");
  Grid->OnSetBackColor(Graphics::Transparent);
  Grid->OnSetHorzGridColor(Hex(0xE0E0E0));
  Grid->OnSetVertGridColor(Hex(0xE0E0E0));
  Grid->OnSetGridDistance({10, 10});
  // Without a curve hook, Curve2 is added before Curve1, so channel 1 is drawn over channel 2.
  if (look.putCurves) {
    look.putCurves();
  } else {
    Curve2 = Core::Put<Unit::Graph>(*this, kPlot, "Curve2");
    Curve1 = Core::Put<Unit::Graph>(*this, kPlot, "Curve1");
    for (auto& [curve, color] : {std::pair{Curve1, Palette::Channel1}, std::pair{Curve2, Palette::Channel2}}) {
      curve->OnSetOrientation(0);
      curve->OnSetLineWidth(1);
      curve->OnSetLineColor(color);
      curve->OnSetMaxNoOfValues(kMaxValues);
    }
  }
  auto axis = [&](Core::Point a, Core::Point b, const char* name) {
    auto l = Core::Put<Views::Line>(*this, {}, name);
    l->SetPoints(a, b);
    l->SetColor(Palette::Grey);
  };
  axis({kPlot.x1, kPlot.y2}, {kPlot.x2, kPlot.y2}, "XAxis");
  axis({kPlot.x1, kPlot.y1}, {kPlot.x1, kPlot.y2}, "YAxis");
  // The start-time label exists only for looks that ask for it; ClearProc does not touch it.
  if (look.startTime)
    StartTimeLabel = Views::PutText(*this, {30, 530, 326, 560}, "StartTime", "0 ms", font, Palette::Ink, left);
  TimeLabel = Views::PutText(*this, look.timeLabel, "Time", look.noTime, font, Palette::Ink,
                             Views::AlignHorzRight | Views::AlignVertCenter);

  // Results table: a title row and a value row.
  const Core::Rect& t = look.table;
  Views::PutRect(*this, {t.x1, t.y1, t.x2, look.titleBottom}, "TableTitles", kTableTitle);
  Views::PutRect(*this, {t.x1, look.valueTop, t.x2, t.y2}, "TableValues", Palette::White);
  Views::PutRect(*this, {t.x1, look.titleBottom, t.x2, look.titleBottom + 1}, "TableRule", kTableLine);
  // Dividers go only at the interior edges; the outer edges lie under the table border.
  for (size_t c = 1; c + 1 < look.columns.size(); c++)
    Views::PutRect(*this, {look.columns[c], t.y1, look.columns[c] + 1, t.y2}, "TableDivider", kTableLine);
  auto frame = Core::Put<Views::Border>(*this, t, "TableBorder");
  frame->SetColor(kTableLine);
  auto narrow = MonitorGraphSetting::NarrowFont();
  // One title and one value text per column, so Values[i] is column i, which ShowValues relies on.
  // look.titles needs at least columns.size() − 1 entries.
  for (size_t c = 0; c + 1 < look.columns.size(); c++) {
    const int32_t x1 = look.columns[c], x2 = look.columns[c + 1];
    Views::PutText(*this, {x1, t.y1, x2, look.titleBottom}, "Title" + std::to_string(c), look.titles[c], narrow,
                   Palette::Ink);
    Values.push_back(
        Views::PutText(*this, {x1, look.valueTop, x2, t.y2}, "Value" + std::to_string(c), "", narrow, Palette::Ink));
  }

  // Buttons.
  SettingButton = PutButton({500, 690, 670, 740}, "Setting", "Setting", 4, Palette::BusyOrange);
  ClearButton = PutButton({690, 690, 860, 740}, "Clear", "Clear", 12, Palette::NgRed);
  StartButton = PutButton({880, 690, 1060, 740}, "Start", "Start", kStartFrame, kStartIcon);
  for (int32_t x : {680, 870}) Views::PutRect(*this, {x, 695, x + 1, 735}, "ButtonDivider", Palette::Grey);

  // The timer runs only while a capture is running; each tick calls TriggerEventEnable.
  TriggerTimer = Core::New<Core::Timer>();
  TriggerTimer->SetPeriod(5000);
  TriggerTimer->OnTrigger = Core::Slot(self, &MonitorGraphPage::EnableTimerProc);
  GraphHandler = Core::New<Core::SystemEventHandler>();
  GraphHandler->OnEvent = Core::Slot(self, &MonitorGraphPage::GraphEventProc);
  GraphHandler->SetEvent(dev->GraphEvent);
  // Graph events are ignored until SetTracking(true).
  GraphHandler->Enabled = false;
}

void MonitorGraphPage::UpdateLayout(Core::Point) {
  for (Button* b : {&SettingButton, &ClearButton, &StartButton})
    if (b->touch) b->touch->SetBounds(b->face->Bounds());
}

// ---- tracking -----------------------------------------------------------------------------------

void MonitorGraphPage::SetTracking(bool on) {
  auto dev = Application::Device();
  // The observer is attached only on an off-to-on change and detached only on an on-to-off change,
  // so repeated calls never stack observers.
  const Core::Slot obs(SelfAs<MonitorGraphPage>(), &MonitorGraphPage::OnCurrTdxObs);
  if (on && !tracking_) Core::AttachObserver(obs, dev.get(), "CurrTdx");
  if (!on && tracking_) Core::DetachObserver(obs, dev.get(), "CurrTdx");
  tracking_ = on;
  if (GraphHandler) GraphHandler->Enabled = on;
  // Leaving the screen ends its capture.
  if (!on && Running) StartStopProc();
}

// ---- start and stop ---------------------------------------------------------------------------

std::vector<std::pair<int32_t, int32_t>> MonitorGraphPage::StartWrites() const {
  // The trigger is always the last write, so it is set only after every setting register has been
  // accepted; fixed sampling skips register 4103.
  if (FixedSampling()) return {{4101, Channel1}, {4102, Channel2}, {4104, Direction}, {kTrigger, 1}};
  return {{4101, Channel1}, {4102, Channel2}, {4103, Sampling}, {4104, Direction}, {kTrigger, 1}};
}

void MonitorGraphPage::ShowStart(bool running) {
  StartButton.icon->SetFrameNumber(running ? kStopFrame : kStartFrame);
  StartButton.icon->SetColor(running ? kStopIcon : kStartIcon);
  StartButton.label->SetString(running ? "Stop" : "Start");
}

void MonitorGraphPage::Log(const char* who, const char* what, int32_t tdx) {
  std::printf("%s : %s (tdx.%d)\n", who, what, tdx);
}

void MonitorGraphPage::StopCapture() {
  // Native calls only: this also runs while the screen is destroyed.
  const int32_t tdx = captureTool_.empty() ? -1 : ToolManager_FindTdx_ByName(captureTool_.c_str());
  captureArmed_ = false;
  captureTool_.clear();
  if (TriggerTimer) TriggerTimer->SetEnabled(false);
  if (tdx < 0) return;
  Graph_DisableCB_ByTdx(tdx);
  Modbus_Write(tdx, kTrigger, 0, 1);  // not looked at
}

void MonitorGraphPage::StartStopProc() {
  auto dev = Application::Device();
  if (Running) {
    Running = false;
    ShowStart(false);
    StopCapture();
    return;
  }
  // Subclasses whose RefusedByProxy returns false start even when the proxy is enabled.
  if (RefusedByProxy() && dev->OnGetModbusProxyEnable()) {
    OpenError(u"Message", u"Graphs are not available\nwhen a proxy server is enabled.");
    return;
  }
  // The screen is cleared before any write, so a failed start leaves an empty screen.
  ClearProc();
  const int32_t tdx = dev->CurrTdx;
  bool started = tdx >= 0;
  bool triggered = false;
  // Writing stops at the first failure. triggered records whether the trigger itself took, so that
  // a later failure (enabling the callback) writes 0 back to it.
  for (const auto& [reg, value] : StartWrites()) {
    if (!started) break;
    started = dev->MbusWrite(reg, uint16_t(value)) == 0;
    triggered |= started && reg == kTrigger;
  }
  if (started) {
    dev->OnSetTriggerEventEnableResCnt(0);
    started = Graph_EnableCB_ByTdx(ToolManager_GetCurrTdx()) == 0;
  }
  if (!started) {
    // Nothing armed stays armed: the screen stays idle and says why.
    if (triggered) dev->MbusWrite(kTrigger, 0);
    Log((ClassName() + ".StartStopProc").c_str(), "start failed", tdx);
    OpenError(u"Message", u"The graph could not be started:\nthe tool did not take the settings.");
    return;
  }
  Running = true;
  captureArmed_ = true;
  // Capturing and StopCapture identify the tool by this converted name.
  captureTool_ = Core::ToNative(dev->GetTdxToolName(tdx), 33);
  ShowStart(true);
  TriggerTimer->SetEnabled(true);
}

void MonitorGraphPage::EnableTimerProc(Core::Object*) { Application::Device()->TriggerEventEnable(); }

// A tool change stops the tool that was armed, turns off every graph callback and leaves the
// screen idle and empty.
void MonitorGraphPage::OnCurrTdxObs(Core::Object*) {
  ShowStart(false);
  // The tool that was capturing stops too, whichever tool is current now.
  if (captureArmed_) StopCapture();
  Graph_DisableCB_All();
  TriggerTimer->SetEnabled(false);
  ClearProc();
  Running = false;
}

// ---- display ------------------------------------------------------------------------------------

void MonitorGraphPage::ClearProc() {
  // Either curve may be missing, so each one is checked before use.
  for (auto& c : {Curve1, Curve2}) {
    if (!c) continue;
    c->Clear();
    c->OnSetScrollOffset({0, 0});
  }
  Peak1 = Peak2 = 0;
  for (auto& v : Values) v->SetString(u"");
  TimeLabel->SetString(look_.noTime);
  PeakLabel->SetString(u"");
}

void MonitorGraphPage::GraphEventProc(Core::Object*) {
  // The event carries either a copied frame (GraphEventContext) or just a tool (TdxData). In the
  // second case TakeFrame gets a fresh context with only Tdx set.
  if (auto context = std::dynamic_pointer_cast<Unit::GraphEventContext>(GraphHandler->Context)) {
    TakeFrame(*context);
  } else if (auto tool = std::dynamic_pointer_cast<Unit::TdxData>(GraphHandler->Context)) {
    // The frame stays in the tool's record: the event names the tool alone.
    auto context = Core::New<Unit::GraphEventContext>();
    context->Tdx = tool->Tdx;
    TakeFrame(*context);
  }
}

bool MonitorGraphPage::ReadToolFrame(int32_t tdx, int32_t header, MonitorGraphFrame& frame, const char* who) {
  // Large enough for the largest header frame: 48 + 4 × 512 = 2096 bytes.
  uint8_t buf[MonitorGraphFrame::kHeaderKJV + 4 * MonitorGraphFrame::kMaxSamples];
  uint8_t type = 0;
  uint16_t fw = 0;
  // Copied under the tool-table mutex; decoded from the copy.
  const int len = Application::Device()->nativeTools.recvFrame(tdx, buf, sizeof buf, &type, &fw);
  const char* why = "no frame kept for the tool";
  // A negative length, or one larger than the buffer, is refused without decoding, and why stays
  // "no frame kept for the tool".
  if (len >= 0 && len <= int(sizeof buf) && frame.DecodeHeaderFrame(buf, len, header, why)) return true;
  std::printf("Page::%s.GraphEventProc : graph frame of tdx.%d dropped: %s (%d bytes)\n", who, tdx, why, len);
  return false;
}

bool MonitorGraphPage::Capturing(int32_t tdx) const {
  return captureArmed_ && tdx >= 0 && Core::ToNative(Application::Device()->GetTdxToolName(tdx), 33) == captureTool_;
}

int32_t MonitorGraphPage::AddSamples(Unit::Graph& curve, const std::array<int16_t, MonitorGraphFrame::kMaxSamples>& s,
                                     int32_t count, int32_t& peak) {
  for (int32_t i = 0; i < count; i++) {
    // Magnitudes are plotted, so −300 is drawn as 300. peak keeps the largest magnitude across
    // calls until ClearProc sets it back to 0.
    const int32_t a = std::abs(int32_t(s[size_t(i)]));
    curve.AddValue(float(a));
    if (a > peak) peak = a;
  }
  // Returns the curve's total count, not the number of samples in this frame.
  return curve.GetNoOfValues();
}

void MonitorGraphPage::ScaleToPeak(Unit::Graph& curve, int32_t peak) {
  // A channel of zeros keeps a finite scale: its line lies on the base.
  curve.OnSetScaleY(float(kPlot.H() - 10) / float(peak > 0 ? peak : 1));
}

void MonitorGraphPage::ShowValues(const MonitorGraphFrame& frame) {
  // Bounded both by noOfValues and by the number of columns: 14 values in a 10-column table show
  // only the first 10.
  for (int32_t i = 0; i < frame.noOfValues && i < int32_t(Values.size()); i++) {
    bool torque = false;
    // A torque column shows hundredths (1234 as "12.34"); every other column shows the plain
    // integer.
    for (int32_t c : look_.torqueColumns) torque |= c == i;
    const int32_t v = frame.values[size_t(i)];
    Values[size_t(i)]->SetString(torque ? Hundredths(v) : Core::FromInt(v));
  }
}

void MonitorGraphPage::ShowTime(const MonitorGraphFrame& frame, std::initializer_list<int32_t> angles) {
  Core::String time = Core::FromInt(frame.values[0]) + u" ms";
  // For a torque/angle capture the chosen angle values are added: values 30 and 15 give "… ms / 45
  // degree".
  if (frame.channel1Code == 8) {
    int32_t sum = 0;
    for (int32_t i : angles) sum += frame.values[size_t(i)];
    time += u" / " + Core::FromInt(sum) + u" degree";
  }
  TimeLabel->SetString(time);
}

void MonitorGraphPage::ShowHeaderFrame(const MonitorGraphFrame& frame, std::initializer_list<int32_t> angles) {
  // A header frame replaces the whole capture, so everything is cleared first.
  ClearProc();
  ShowValues(frame);
  ShowTime(frame, angles);
  AddSamples(*Curve1, frame.ch1, frame.n, Peak1);
  AddSamples(*Curve2, frame.ch2, frame.m, Peak2);
  // Each curve over the whole width, its peak 10 pixels below the top.
  if (frame.n > 0) {
    // Each channel is stretched over the full width: 512 samples are drawn W/512 px apart.
    Curve1->OnSetScaleX(float(kPlot.W()) / float(frame.n));
    ScaleToPeak(*Curve1, Peak1);
  }
  if (frame.m > 0) {
    Curve2->OnSetScaleX(float(kPlot.W()) / float(frame.m));
    ScaleToPeak(*Curve2, Peak2);
  }
  PeakLabel->SetString(PeakMarkup());
}

// ---- settings -----------------------------------------------------------------------------------

void MonitorGraphPage::SettingProc() {
  // While a capture is running the dialog is never opened; a message is shown only if the look
  // asks for one.
  if (Running) {
    if (look_.tellSettingsLocked) OpenError(u"Message", u"Settings cannot be changed\nin the Start state");
    return;
  }
  OpenSetting();
}

Core::Ref<MonitorGraphSetting> MonitorGraphPage::NewSetting() const { return Core::New<MonitorGraphSetting>(); }

void MonitorGraphPage::OpenSetting() {
  Core::Root* root = GetRoot();
  // Only one settings dialog can be open at a time, and it needs a root to present on.
  if (Setting || !root) return;
  auto self = SelfAs<MonitorGraphPage>();
  auto scrim = Core::New<Unit::Scrim>();
  Setting = NewSetting();
  Setting->Scrim = scrim;
  Setting->OkButton->OnActivate = Core::Slot(self, &MonitorGraphPage::SettingHandler);
  Setting->CancelButton->OnActivate = Core::Slot(self, &MonitorGraphPage::SettingHandler);
  Setting->OnSetChannel1(Channel1);
  Setting->OnSetChannel2(Channel2);
  Setting->OnSetDirection(Direction);
  // Screens with fixed sampling never pass a sampling value to the dialog.
  if (!FixedSampling()) Setting->OnSetSampling(Sampling);
  root->PresentDialog(scrim);
  root->PresentDialog(Setting, nullptr, nullptr, true);
}

void MonitorGraphPage::SettingHandler(Core::Object* sender) {
  Application::Device()->SoundTap();
  // The local reference keeps the dialog alive after Setting is reset, and the reset lets
  // OpenSetting open a new one later.
  auto dialog = Setting;
  if (!dialog) return;
  Setting.reset();
  // Only OK copies the dialog's choices; Cancel just closes it.
  if (sender == dialog->OkButton.get()) {
    Channel1 = dialog->Channel1;
    Channel2 = dialog->Channel2;
    Direction = dialog->Direction;
    if (!FixedSampling()) Sampling = dialog->Sampling;
    UpdateCurrentSetting();
  }
  // The dialog and its scrim are dismissed by the group that presented them.
  if (Core::Group* host = dialog->Owner()) {
    auto h = host->SelfAs<Core::Group>();
    h->DismissDialog(dialog);
    if (dialog->Scrim) h->DismissDialog(dialog->Scrim);
  }
}

void MonitorGraphPage::UpdateCurrentSetting() {
  Channel1Text->SetString(ChannelName(Channel1));
  Channel2Text->SetString(ChannelName(Channel2));
  DirectionText->SetString(DirectionName(Direction));
  if (!FixedSampling()) SamplingText->SetString(SamplingName(Sampling));
}

// ---- buttons and pop-up -----------------------------------------------------------------------

void MonitorGraphPage::TouchOnPress(Core::Object* sender) {
  // A press darkens only the face of the button that was pressed; a release restores all three
  // faces.
  for (Button* b : {&SettingButton, &ClearButton, &StartButton})
    if (sender == b->touch.get()) b->face->SetColor(kButtonPressed);
}

void MonitorGraphPage::TouchOnRelease(Core::Object* sender) {
  for (Button* b : {&SettingButton, &ClearButton, &StartButton}) b->face->SetColor(kButtonFace);
  // When Core::ReleasedOver(sender) is false, the release only restores the faces and no action
  // runs.
  if (!Core::ReleasedOver(sender)) return;
  Application::Device()->SoundTap();
  if (sender == SettingButton.touch.get())
    SettingProc();
  else if (sender == ClearButton.touch.get())
    ClearProc();
  else if (sender == StartButton.touch.get())
    StartStopProc();
}

void MonitorGraphPage::OpenError(const Core::String& title, const Core::String& text) {
  // The message is shown on the root without a sound, and its OK button closes it through
  // CloseError.
  Unit::OpenMessage(*this, Popup, title, text, {},
                    Core::Slot(SelfAs<MonitorGraphPage>(), &MonitorGraphPage::CloseError),
                    {.host = Unit::MessageHost::Root, .sound = Unit::Sound::None, .okOnActivate = true});
}

void MonitorGraphPage::CloseError(Core::Object*) { Unit::CloseMessage(Popup); }

}  // namespace Page
