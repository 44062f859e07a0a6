// The delay step editor: a time, a message of three lines, or a barcode
// (whole, or a From..To range of it). The box of the chosen kind is active,
// the others dimmed. Changes stay here until Save writes the step.
#pragma once

#include <vector>

#include "gui/unit/lv_bar.hpp"
#include "gui/unit/text_box_round.hpp"

namespace Page {

class StepDelay : public Core::Group {
 public:
  void Init() override;

  void OnSetSdx(int32_t sdx);
  void Save();
  void OnSetDelayType(int32_t kind);
  int32_t OnGetDelayType() const { return DelayType; }
  void OnSetBarcodeRange(int32_t mode);
  int32_t OnGetBarcodeRange() const { return BarcodeRange; }
  void OnSetCodeOutlet(const Core::String& text);
  Core::String OnGetCodeOutlet() const { return CodeOutlet; }
  void OnSetCodeSdx(int32_t v);
  int32_t OnGetCodeSdx() const { return CodeSdx; }
  void OnSetCodeEdx(int32_t v);
  int32_t OnGetCodeEdx() const { return CodeEdx; }
  void OnSetUnit(int32_t unit) { Unit = unit; }
  int32_t OnGetUnit() const { return Unit; }
  void OnSetTime(int32_t t) { Time = t; }
  int32_t OnGetTime() const { return Time; }

  Core::String CodeOutlet;
  int32_t Unit = 0;
  int32_t Sdx = -1;
  int32_t Time = 0;
  int32_t DelayType = 0;
  int32_t BarcodeRange = 0;
  int32_t CodeSdx = 0;
  int32_t CodeEdx = 0;

  Core::Ref<Unit::LvBar> TimeBar, FromBar, ToBar;
  std::array<Core::Ref<Unit::TextBoxRound>, 3> Lines;
  Core::Ref<Unit::TextBoxRound> CodeBox;

 private:
  void SetBar(const Core::Ref<Unit::LvBar>& bar, int32_t value);
  void SetUnitNotify(int32_t unit);
  // Time, message and barcode boxes: their controls dimmed or active.
  static void Activate(const std::vector<Core::Ref<Core::View>>& views, bool on);
  void ResetTime();
  void ResetMessage();
  void ResetBarcode();
  void SetMarks(int32_t from, int32_t to);
  std::vector<Core::Ref<Core::View>> timeViews_, messageViews_, codeViews_, rangeViews_;
};

}  // namespace Page
