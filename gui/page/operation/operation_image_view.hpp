// The work-image panel: the running fastening step's picture with up to 99
// numbered screw circles. The current circle blinks; a tap on the picture
// switches the owner's full-screen mode off.
#pragma once

#include <array>

#include "kit/core/touch.hpp"
#include "kit/graphics/arc_path.hpp"
#include "kit/views/stroke_path.hpp"
#include "kit/views/views.hpp"

namespace Page {

class OperationImageView : public Core::Group {
 public:
  static constexpr int32_t kCircles = 99;
  static constexpr int32_t kBlinkFirstMs = 100, kBlinkMs = 500;

  void Init() override;
  void UpdateLayout(Core::Point size) override;

  // Lays out the circles of the current fastening step, all hidden.
  void DrawCircleAll();
  // Circle k (0..98) becomes the current one, shown in its colour 1 and blinking.
  void OnSetCdx(int32_t k);
  // The current circle takes colour 3 and stays shown; the next becomes current.
  void NextScrew();
  // The current circle takes colour 1 and is hidden; the previous becomes current.
  void PrevScrew();
  // Paints circle k and its number in colour 1, 2 or 3 (k outside 0..98: nothing).
  void PaintCircle(int32_t k, int32_t colour, bool shown);
  void ClearCircle();
  void OnSetPrintStepResult(int32_t value);
  void BlinkTimerProc(Core::Object* sender);
  void TouchProc(Core::Object* sender);
  // Wipes over the whole view to the right and to the left signal onRight
  // and onLeft (off until this is called).
  void EnableWipes(const Core::Slot& onRight, const Core::Slot& onLeft);
  void WipeProc(Core::Object* sender);
  bool CircleShown(int32_t k) const;

  int32_t Cdx = 0;
  int32_t PrintStepResult = -1;
  // The owner's full-screen mode and current step.
  Core::Outlet<bool> FullScreenOutlet;
  Core::Outlet<int32_t> StepOutlet;

  struct Circle {
    Core::Ref<Graphics::ArcPath> Arc;
    Core::Ref<Views::StrokePath> Stroke;
    Core::Ref<Views::Text> Number;
    std::array<Graphics::Color, 3> Colors{};
  };
  std::array<Circle, kCircles> Circles;
  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Image> Picture;
  Core::Ref<Core::SimpleTouchHandler> Touch;
  Core::Ref<Core::WipeTouchHandler> Wipe;
  Core::Slot OnRight, OnLeft;
  Core::Ref<Views::Rectangle> ResultBand;
  Core::Ref<Views::Text> ResultText;
  Core::Ref<Core::Timer> BlinkTimer;
};

}  // namespace Page
