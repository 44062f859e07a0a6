/*
 * Builds the 760 x 680 editor for a delay step: three framed boxes (time, message and barcode)
 * whose titles are radio buttons on the DelayType outlet. OnSetDelayType dims and disables the
 * boxes not chosen and resets their contents, so only the chosen kind keeps values. OnSetSdx loads
 * a step's delay data into the fields, and Save writes every field back to the same Sdx. In the
 * barcode box the All and Range radios drive the From and To bars, which are kept From ≤ To and
 * marked on the code box.
 */
#include "gui/page/job/step_delay.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/job_popups.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {

// Opacity of inactive views, out of 255.
constexpr int kDimmed = 100;
const uint32_t kLeft = Views::AlignHorzLeft | Views::AlignVertCenter;

// The label's text also serves as its view name.
Core::Ref<Views::Text> Label(Core::Group& owner, const Core::Rect& r, const char* text) {
  return Views::PutText(owner, r, text, text, Resources::FontN25(), Palette::Ink, kLeft);
}

}  // namespace

void StepDelay::Init() {
  SetBounds({0, 0, 760, 680});
  auto self = SelfAs<StepDelay>();
  Views::PutRect(*this, {0, 0, 760, 680}, "Background", Palette::Panel);
  auto kinds = Core::MakeOutlet<int32_t>(self, "DelayType", &StepDelay::OnGetDelayType, &StepDelay::OnSetDelayType);
  // A framed box whose title is the radio button choosing its kind.
  auto box = [&](Core::Rect r, const char* title, int32_t kind) {
    Views::PutFrame(*this, r, std::string(title) + "Box", "BitmapRoundBorderThin", Palette::Grey);
    // The patch in the panel colour is the title's width plus 80 and hides the frame line behind
    // the radio: a title 60 pixels wide gives a 140-pixel patch starting at x1 + 15.
    int32_t w = int32_t(Resources::FontN25()->TextWidth(Core::S(title))) + 80;
    Views::PutRect(*this, {r.x1 + 15, r.y1 - 20, r.x1 + 15 + w, r.y1 + 20}, std::string(title) + "Face",
                   Palette::Panel);
    Unit::PutRadio(*this, {r.x1 + 20, r.y1 - 20, r.x1 + 15 + w, r.y1 + 20}, title, kind, kinds);
  };

  // Kinds 0, 1 and 2 are the values OnSetDelayType and OnSetSdx compare against.
  box({10, 30, 750, 160}, "Time", 0);
  timeViews_.push_back(Label(*this, {30, 65, 170, 125}, "Value     :"));
  TimeBar = Core::Put<Unit::LvBar>(*this, {180, 70, 480, 120}, "TimeBar");
  TimeBar->OnSettheme(1);
  TimeBar->Min = 0;
  // Time runs 0 to 999 in the unit chosen by the radios below: 0 for sec, 1 for ms.
  TimeBar->Max = 999;
  TimeBar->Value = 1;
  TimeBar->Outlet = Core::MakeOutlet<int32_t>(self, "Time", &StepDelay::OnGetTime, &StepDelay::OnSetTime);
  timeViews_.push_back(TimeBar);
  auto units = Core::MakeOutlet<int32_t>(self, "Unit", &StepDelay::OnGetUnit, &StepDelay::OnSetUnit);
  timeViews_.push_back(Unit::PutRadio(*this, {510, 70, 610, 120}, "sec", 0, units));
  timeViews_.push_back(Unit::PutRadio(*this, {620, 70, 720, 120}, "ms", 1, units));

  box({10, 200, 750, 450}, "Message", 1);
  const char* const lineLabels[3] = {"Line.1   :", "Line.2   :", "Line3   :"};
  for (int i = 0; i < 3; i++) {
    int32_t y = 230 + i * 70;
    messageViews_.push_back(Label(*this, {30, y, 170, y + 60}, lineLabels[i]));
    Lines[(size_t)i] = Core::Put<Unit::TextBoxRound>(*this, {170, y + 5, 730, y + 55}, lineLabels[i]);
    messageViews_.push_back(Lines[(size_t)i]);
  }

  box({10, 480, 750, 670}, "Barcode", 2);
  codeViews_.push_back(Label(*this, {30, 505, 150, 565}, "Code   :"));
  CodeBox = Core::Put<Unit::TextBoxRound>(*this, {160, 510, 730, 560}, "CodeBox");
  CodeBox->Barcode = true;
  CodeBox->BarcodeFont = 1;
  CodeBox->OnSetShrink(true);  // a code of 32 characters on the box's line
  CodeBox->OnSetOutlet(
      Core::MakeOutlet<Core::String>(self, "CodeOutlet", &StepDelay::OnGetCodeOutlet, &StepDelay::OnSetCodeOutlet));
  codeViews_.push_back(CodeBox);
  auto ranges =
      Core::MakeOutlet<int32_t>(self, "BarcodeRange", &StepDelay::OnGetBarcodeRange, &StepDelay::OnSetBarcodeRange);
  codeViews_.push_back(Unit::PutRadio(*this, {30, 590, 130, 640}, "All", 0, ranges));
  codeViews_.push_back(Unit::PutRadio(*this, {140, 590, 275, 640}, "Range", 1, ranges));
  FromBar = Core::Put<Unit::LvBar>(*this, {280, 590, 490, 640}, "FromBar");
  rangeViews_.push_back(FromBar);
  rangeViews_.push_back(Views::PutText(*this, {490, 590, 520, 640}, "Tilde", "%~", Resources::FontN25(), Palette::Ink));
  ToBar = Core::Put<Unit::LvBar>(*this, {520, 590, 730, 640}, "ToBar");
  rangeViews_.push_back(ToBar);
  FromBar->Outlet = Core::MakeOutlet<int32_t>(self, "CodeSdx", &StepDelay::OnGetCodeSdx, &StepDelay::OnSetCodeSdx);
  ToBar->Outlet = Core::MakeOutlet<int32_t>(self, "CodeEdx", &StepDelay::OnGetCodeEdx, &StepDelay::OnSetCodeEdx);
  for (auto& b : {FromBar, ToBar}) b->OnSettheme(1);
  // The bar starts at 1; OnSetDelayType(0) does not run ResetTime, so the 1 stays.
  SetBar(TimeBar, 1);
  OnSetDelayType(0);
}

void StepDelay::Activate(const std::vector<Core::Ref<Core::View>>& views, bool on) {
  for (auto& v : views) {
    // Dimmed views are also disabled, so they take no touches.
    v->SetOpacity(on ? 255 : kDimmed);
    v->SetEnabled(on);
  }
}

void StepDelay::SetBar(const Core::Ref<Unit::LvBar>& bar, int32_t value) {
  bar->Value = value;
  bar->UpdateViewState(0);
}

void StepDelay::SetUnitNotify(int32_t unit) {
  // The notify makes the sec and ms radios show the new unit.
  Unit = unit;
  Core::NotifyObservers(this, "Unit");
}

void StepDelay::SetMarks(int32_t from, int32_t to) {
  CodeBox->From = from;
  CodeBox->To = to;
  // The code box redraws its text with the new From and To positions.
  CodeBox->UpdateBarcodeText();
}

void StepDelay::ResetTime() {
  SetBar(TimeBar, 0);
  Time = 0;
  SetUnitNotify(0);
}

void StepDelay::ResetMessage() {
  for (auto& l : Lines) l->OnSetString(u"");
}

void StepDelay::ResetBarcode() {
  CodeBox->OnSetString(u"");
  OnSetBarcodeRange(0);
  SetBar(FromBar, 0);
  SetBar(ToBar, 0);
}

void StepDelay::OnSetDelayType(int32_t kind) {
  DelayType = kind;
  // DelayType is stored even when out of range, but the views are left untouched then.
  if (kind < 0 || kind > 2) return;
  Activate(timeViews_, kind == 0);
  Activate(messageViews_, kind == 1);
  Activate(codeViews_, kind == 2);
  // Leaving the time kind resets the bar, Time and the unit to 0.
  if (kind != 0) ResetTime();
  if (kind == 1) {
    Lines[0]->OnSetString(u"");
    // A message line is kit text; the step name is kept as typed.
    Lines[1]->OnSetString(Views::Literal(Application::Device()->GetStepName(Sdx)));
    Lines[2]->OnSetString(u"");
  } else {
    ResetMessage();
  }
  // ResetBarcode calls OnSetBarcodeRange(0), which dims the range views; the next line sets them
  // from the kind and the range mode.
  if (kind != 2) ResetBarcode();
  // The range bars follow the range mode; dimmed with the barcode box.
  Activate(rangeViews_, kind == 2 && BarcodeRange == 1);
}

void StepDelay::OnSetSdx(int32_t sdx) {
  Sdx = sdx;
  auto d = Application::Device()->GetDelayData(sdx);
  // OnSetDelayType clears the other kinds first, the notify updates the kind radios, and the
  // switch then fills in the loaded kind.
  OnSetDelayType(d->Kind);
  Core::NotifyObservers(this, "DelayType");
  switch (d->Kind) {
    case 0:
      SetBar(TimeBar, d->Time);
      Time = d->Time;
      SetUnitNotify(d->Unit);
      break;
    case 1:
      Lines[0]->OnSetString(d->Line1);
      Lines[1]->OnSetString(d->Line2);
      Lines[2]->OnSetString(d->Line3);
      break;
    case 2:
      CodeBox->OnSetString(d->Code);
      CodeOutlet = d->Code;
      OnSetBarcodeRange(d->Range);
      // OnSetBarcodeRange(1) has just set the bars to 1..len; the stored From and To then replace
      // them.
      if (d->Range == 1) {
        CodeSdx = d->From;
        CodeEdx = d->To;
        SetBar(FromBar, d->From);
        SetBar(ToBar, d->To);
        SetMarks(d->From, d->To);
      } else {
        SetBar(FromBar, 0);
        SetBar(ToBar, 0);
        SetMarks(0, 0);
      }
      break;
    default:
      break;
  }
}

void StepDelay::OnSetBarcodeRange(int32_t mode) {
  BarcodeRange = mode;
  if (mode == 0) {
    Activate(rangeViews_, false);
    SetMarks(0, 0);
  } else if (mode == 1) {
    Activate(rangeViews_, true);
    // The bars are limited to the code's length: an 8-character code gives 1..8 with From at 1 and
    // To at 8 when 8 ≥ CodeSdx, and the marks become (1, 8).
    auto len = int32_t(CodeBox->OnGetString().size());
    if (len >= 1) {
      FromBar->Min = ToBar->Min = 1;
      FromBar->Max = ToBar->Max = len;
      SetBar(FromBar, 1);
      if (len >= CodeSdx) {
        CodeEdx = len;
        SetBar(ToBar, len);
      }
      CodeSdx = 1;
    } else {
      // An empty code collapses both bars to 0..0 and marks nothing.
      FromBar->Min = FromBar->Max = ToBar->Min = ToBar->Max = 0;
      SetBar(FromBar, 0);
      SetBar(ToBar, 0);
      CodeSdx = CodeEdx = 0;
    }
    SetMarks(CodeSdx, CodeEdx);
  }
  Core::NotifyObservers(this, "BarcodeRange");
}

void StepDelay::OnSetCodeSdx(int32_t v) {
  // A From beyond To is refused and the bar snaps back: moving From to 5 while To is 3 resets
  // FromBar to the old CodeSdx.
  if (v <= CodeEdx) {
    CodeSdx = v;
    SetMarks(v, CodeEdx);
  } else {
    SetBar(FromBar, CodeSdx);
  }
}

void StepDelay::OnSetCodeEdx(int32_t v) {
  if (v >= CodeSdx) {
    CodeEdx = v;
    SetMarks(CodeSdx, v);
  } else {
    SetBar(ToBar, CodeEdx);
  }
}

void StepDelay::OnSetCodeOutlet(const Core::String& text) {
  // Any change to the code text sets the range back to All.
  CodeOutlet = text;
  OnSetBarcodeRange(0);
}

void StepDelay::Save() {
  // Every field is written whatever the kind; the resets in OnSetDelayType keep the other kinds'
  // fields at empty or zero.
  Unit::StepDelayData d;
  d.Kind = DelayType;
  d.Line1 = Lines[0]->OnGetString();
  d.Line2 = Lines[1]->OnGetString();
  d.Line3 = Lines[2]->OnGetString();
  d.Code = CodeBox->OnGetString();
  d.Range = BarcodeRange;
  // From and To are taken from the bars' values, not from CodeSdx and CodeEdx.
  d.From = FromBar->Value;
  d.To = ToBar->Value;
  d.Time = TimeBar->Value;
  d.Unit = Unit;
  Application::Device()->SetDelayData(Sdx, d);
}

}  // namespace Page
