// The screw-position tuner: the control panel of the screw-position screen
// with which the screw circles of one fastening step are placed on its
// picture: picture choice, screw index with append, insert and delete, circle
// radius, line width and the three colours, a blinking current circle, and
// saving into the loaded job's step.
#pragma once

#include <array>

#include "gui/application/carriers.hpp"
#include "gui/unit/browser.hpp"
#include "gui/unit/lv_bar.hpp"
#include "gui/unit/rgb.hpp"
#include "gui/unit/text_box_round.hpp"
#include "kit/graphics/arc_path.hpp"
#include "kit/views/stroke_path.hpp"
#include "resources/palette.hpp"

namespace Unit {

// What the screw-position screen keeps for the tuner: the step being edited
// and one marker per screw (slot = screw number - 1). The screen derives from
// this; the tuner works on the markers of the screen that owns it.
// The default, OK and NG circle colours last chosen in the tuner, kept for
// the run (an auto object).
class ScrewColors : public Core::Object {
 public:
  std::array<Color, 3> Colors{Palette::Yellow, RGBA(0, 255, 0), Palette::Red};
};

class PosTunnerHost : public Core::Group {
 public:
  static constexpr int kSlots = 99;
  int32_t StepIdx = -1;
  std::array<Core::Ref<Views::StrokePath>, kSlots> Circles;
  std::array<Core::Ref<Views::Text>, kSlots> Numbers;
  std::array<Core::Ref<Graphics::ArcPath>, kSlots> Arcs;
  std::array<Color, kSlots> DefaultColors{}, OkColors{}, NgColors{};
};

class PosTunner : public Core::Group {
 public:
  void Init() override;

  void ButtonOnRelease(Core::Object* sender);
  void OnSetScrewIdx(int32_t n);
  int32_t OnGetScrewIdx() const { return ScrewIdx; }
  void OnSetCircleSize(int32_t r);
  int32_t OnGetCircleSize() const { return CircleSize; }
  void OnSetCircleThickness(int32_t w);
  int32_t OnGetCircleThickness() const { return CircleThickness; }
  void OnSetViewColor(int32_t set);
  int32_t OnGetViewColor() const { return ViewColor; }
  void BlinkTimerProc(Core::Object* sender);
  void Save();
  void OpenRGB(Color color, const Core::String& tag);
  void CloseRGB(Core::Object* sender);
  void OpenBrowser();
  void CloseBrowser(Core::Object* sender);
  void AppendScrew();
  void InsertScrew();
  void DeleteScrew();
  void ResetColors();

  // The number font of a circle radius; null above 100 (left as it is).
  static Core::Ref<Resources::Font> NumberFont(int32_t radius);
  // "R255, G255, B0".
  static Core::String ColorLabel(Color color);
  // Whether a marker's square lies parked off the screen (left edge at -1000 or less).
  static bool Unplaced(const Core::View& circle) { return circle.Bounds().x1 <= -1000; }
  // Sets a marker's radius and line width around its centre (number font by radius).
  static void Reshape(PosTunnerHost& host, int slot, int32_t radius, int32_t width);
  // Colours a marker's circle and number.
  static void Paint(PosTunnerHost& host, int slot, Color color);

  int32_t ScrewIdx = 0;
  int32_t CircleSize = 25;
  int32_t CircleThickness = 5;
  int32_t ViewColor = 0;

  Core::Ref<Core::SimpleTouchHandler> PanelTouch;
  Core::Ref<Views::Rectangle> Background;
  Core::Ref<TextBoxRound> ImageBox;
  Core::Ref<WidgetSet::PushButton> ImageButton;
  Core::Ref<LvBar> ScrewBar;
  Core::Ref<WidgetSet::PushButton> DeleteButton, InsertButton, AppendButton;
  Core::Ref<WidgetSet::HorizontalSlider> RadiusSlider, WidthSlider;
  Core::Ref<TextBoxRound> RadiusBox, WidthBox;
  Core::Ref<WidgetSet::PushButton> RadiusReset, WidthReset, ColorReset;
  std::array<Core::Ref<WidgetSet::RadioButton>, 3> ColorRadios;
  std::array<Core::Ref<Views::Rectangle>, 3> Swatches;
  std::array<Core::Ref<Views::Text>, 3> SwatchLabels;
  std::array<Core::Ref<WidgetSet::PushButton>, 3> ColorButtons;
  Core::Ref<Views::Image> Pointer;
  // Handled by the host: moves by one pixel, the two side buttons, the fold
  // button, OK and Cancel.
  Core::Ref<WidgetSet::PushButton> UpButton, DownButton, LeftButton, RightButton;
  Core::Ref<Views::Text> SideCaption;
  Core::Ref<WidgetSet::PushButton> SideLeftButton, SideRightButton, FoldButton;
  Core::Ref<WidgetSet::PushButton> OkButton, CancelButton;
  Core::Ref<Core::Timer> BlinkTimer;

  Core::Ref<Unit::RGB> Rgb;
  Core::Ref<Unit::Browser> Browser;

 private:
  PosTunnerHost* Host() const;
  // Makes the marker of a new screw in slot with the current settings.
  void MakeMarker(PosTunnerHost& host, int slot);
  // Moves markers and colours of slot from to slot to, renumbering the text.
  static void MoveSlot(PosTunnerHost& host, int from, int to);
  void SetScrewCount(int32_t count);
};

}  // namespace Unit
