// The live graph screens (1090 x 760): what the operator records (two
// channels, direction, sampling), Start/Stop of a capture on the current
// tool, the curves of the last fastening over a grid with each channel's
// peak, the fastening's result values, and the settings pop-up.
//
// The monitor container embeds one screen per tool family and uses only the
// running flag, StartStopProc and SetTracking: a shown screen tracks the
// current tool and takes the graph events; a hidden one does neither.
//
// A start writes the capture registers of the current tool (4101 channel 1,
// 4102 channel 2, 4103 sampling unless the family samples at a fixed rate,
// 4104 direction, then 4100 := 1), watches its command connection for graph
// frames and re-arms the trigger every 5 s. A start that fails anywhere
// leaves the screen idle and says so. A capture ends with "Stop", a change of
// the current tool, hiding the screen or its destruction; each writes
// 4100 := 0 to the tool that was capturing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/application/carriers.hpp"
#include "gui/page/monitor/monitor_graph_frame.hpp"
#include "gui/page/monitor/monitor_graph_setting.hpp"
#include "gui/unit/charts_graph.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/graph.hpp"
#include "kit/views/attr_text.hpp"
#include "kit/views/line.hpp"
#include "kit/views/views.hpp"

namespace Page {

class MonitorGraphPage : public Core::Group {
 public:
  ~MonitorGraphPage() override;

  // A capture is started.
  bool Running = false;
  // Starts a capture when none runs, stops the running one otherwise.
  virtual void StartStopProc();
  // The container tracks only the visible graph screen: on, the screen
  // follows the current tool and takes graph events; off, it stops its
  // capture and takes nothing.
  virtual void SetTracking(bool on);
  bool Tracking() const { return tracking_; }

  void UpdateLayout(Core::Point size) override;
  virtual void TouchOnRelease(Core::Object* sender);
  void TouchOnPress(Core::Object* sender);
  virtual void OnCurrTdxObs(Core::Object* sender);
  void GraphEventProc(Core::Object* sender);
  // Empties the display (curves, peaks, values, labels).
  virtual void ClearProc();
  void SettingProc();
  virtual void OpenSetting();
  void SettingHandler(Core::Object* sender);
  void UpdateCurrentSetting();
  void EnableTimerProc(Core::Object* sender);
  void OpenError(const Core::String& title, const Core::String& text);
  void CloseError(Core::Object* sender);

  // Codes of the capture: channels (0 disabled), direction, sampling.
  int32_t Channel1 = 1, Channel2 = 0, Direction = 1, Sampling = 2;
  // Largest absolute sample of each channel in what is shown.
  int32_t Peak1 = 0, Peak2 = 0;

  // Plot area and the capacity of the curves.
  static constexpr Core::Rect kPlot{30, 80, 1060, 530};
  static constexpr int32_t kMaxValues = 65535;

  struct Button {
    Core::Ref<Views::Frame> face, border;
    Core::Ref<Views::Image> icon;
    Core::Ref<Views::Text> label;
    Core::Ref<Core::SimpleTouchHandler> touch;
  };
  Core::Ref<Views::Text> Channel1Text, Channel2Text, DirectionText, SamplingText;
  Core::Ref<Views::AttrText> PeakLabel;
  Core::Ref<Charts::Graph> Grid;
  Core::Ref<Unit::Graph> Curve1, Curve2;
  Core::Ref<Views::Text> StartTimeLabel, TimeLabel;
  // The value row of the results table, left to right.
  std::vector<Core::Ref<Views::Text>> Values;
  Button SettingButton, ClearButton, StartButton;
  Core::Ref<Core::Timer> TriggerTimer;
  Core::Ref<Core::SystemEventHandler> GraphHandler;
  Core::Ref<Unit::ErrorPopup> Popup;
  Core::Ref<MonitorGraphSetting> Setting;

  // Texts by code.
  static const char* ChannelName(int32_t code);
  static const char* DirectionName(int32_t code);
  static const char* SamplingName(int32_t code);
  static const char* TorqueUnitName(int32_t unit);
  // Titles of the fourteen-value results table.
  static const std::vector<const char*>& FourteenTitles();
  // A value in hundredths with two decimals ("12.30").
  static Core::String Hundredths(int32_t value);
  // A channel's peak with the unit of its quantity code (1 and 8 torque in
  // hundredths, of that torque unit).
  static Core::String PeakText(int32_t code, int32_t peak, int32_t torqueUnit);
  // The peak label's markup for the screen's channel codes and peaks.
  Core::String PeakMarkup() const;

 protected:
  // What a family changes in the common screen.
  struct Look {
    Core::Rect timeLabel;                  // right-aligned under the plot
    Core::Rect table;                      // results table
    int32_t titleBottom, valueTop;         // its title row ends, its value row begins
    std::vector<int32_t> columns;          // left edges of the columns, then the right edge
    std::vector<const char*> titles;       // column titles
    std::vector<int32_t> torqueColumns;    // columns shown as hundredths
    // Puts the family's own curve views over the grid; null: Curve1 and
    // Curve2 (Unit::Graph).
    std::function<void()> putCurves;
    // A "0 ms" label under the plot's left end.
    bool startTime = true;
    // The time label before the first frame and after "Clear".
    const char* noTime = "- ms";
    // "Setting" while a capture runs says why nothing opens; false: nothing.
    bool tellSettingsLocked = true;
  };
  // Lays out the screen; the family's Init calls it once.
  void Build(const Look& look);
  // The look of a header frame's ten values, under these titles.
  static Look TenValues(std::vector<const char*> titles);
  // Left edges of n columns of a width from x, then the table's right edge.
  static std::vector<int32_t> EvenColumns(int32_t x, int32_t width, int32_t n, int32_t end);

  // Family hooks.
  // Registers and values a start writes, in order (4100 := 1 last).
  std::vector<std::pair<int32_t, int32_t>> StartWrites() const;
  // The proxy server keeps the family's graphs off.
  virtual bool RefusedByProxy() const { return true; }
  // The family samples at a fixed rate: no sampling code is chosen or written.
  virtual bool FixedSampling() const { return false; }
  // A graph event for this screen.
  virtual void TakeFrame(Unit::GraphEventContext& context) = 0;
  virtual Core::Ref<MonitorGraphSetting> NewSetting() const;

  // Shows a decoded header frame: values, time label, curves, scales, peaks.
  void ShowHeaderFrame(const MonitorGraphFrame& frame, std::initializer_list<int32_t> angles);
  void ShowValues(const MonitorGraphFrame& frame);
  // The fastening time, with the sum of the angle values for channel code 8.
  void ShowTime(const MonitorGraphFrame& frame, std::initializer_list<int32_t> angles);
  // The frame kept in tool tdx's record, decoded as one with a header of
  // header bytes; false (logged) when there is none or it is malformed.
  static bool ReadToolFrame(int32_t tdx, int32_t header, MonitorGraphFrame& frame, const char* who);
  // A capture runs on tool tdx.
  bool Capturing(int32_t tdx) const;
  // Appends samples to a curve, raising its peak; returns the curve's count.
  static int32_t AddSamples(Unit::Graph& curve, const std::array<int16_t, MonitorGraphFrame::kMaxSamples>& s,
                            int32_t count, int32_t& peak);
  static void ScaleToPeak(Unit::Graph& curve, int32_t peak);
  void ShowStart(bool running);
  // Ends a capture: watch removed, trigger 4100 := 0 on the capturing tool.
  void StopCapture();
  static void Log(const char* who, const char* what, int32_t tdx);

  bool tracking_ = false;
  Look look_;

 private:
  Button PutButton(Core::Rect r, const char* name, const char* label, int32_t frame, Graphics::Color tint);
  // The tool a capture runs on, by name: indexes move when a tool is released.
  std::string captureTool_;
  bool captureArmed_ = false;
};

}  // namespace Page
