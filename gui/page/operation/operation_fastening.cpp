/*
 * Builds the fastening step panel and does two jobs on it: fitting the torque line and timing the
 * OK/NG sign. Init places the rows at fixed coordinates, titles the counter once from the device
 * settings, and prepares a coloured overlay and a timer over the counter and total boxes.
 * OnSetSign shows or hides that overlay and starts the timer, and SignTimerProc hides it again, so
 * Sign and SignTimer are the state these calls share.
 */
#include "gui/page/operation/operation_fastening.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {

constexpr int kToolIcon = 3, kBarcodeIcon = 58, kCountIcon = 74;
constexpr Graphics::Color kSignOk = Hex(0x00B131, 0xA0), kSignNg = Hex(0xE20000, 0xA0);

// A framed row on the light background.
void Row(Core::Group& g, Core::Rect r, const std::string& name) {
  Views::PutFrame(g, r, name + "Face", "BitmapRoundRect", Palette::White);
  Views::PutFrame(g, r, name + "Border", "BitmapRoundBorderThin", Palette::BorderGrey);
}

}  // namespace

void OperationFastening::Init() {
  auto self = SelfAs<OperationFastening>();
  auto dev = Application::Device();
  SetBounds({0, 0, 870, 560});
  const uint32_t left = Views::AlignHorzLeft | Views::AlignVertCenter;

  Row(*this, {0, 0, 870, 70}, "ToolRow");
  Views::PutImage(*this, {15, 10, 65, 60}, "ToolIcon", "BitmapCommonIcons50", kToolIcon, Palette::Ink);
  ToolText = Views::PutText(*this, {80, 0, 860, 70}, "Tool", "", Resources::FontE30(), Palette::Ink, left);
  ToolText->SetEllipsis(true);

  Row(*this, {0, 80, 870, 150}, "BarcodeRow");
  Views::PutImage(*this, {15, 90, 65, 140}, "BarcodeIcon", "BitmapCommonIcons50", kBarcodeIcon, Palette::Ink);
  BarcodeText = Views::PutText(*this, {80, 80, 860, 150}, "Barcode", "", Resources::FontN25(), Palette::Ink, left);
  BarcodeText->SetEllipsis(true);

  // Counter and total side by side; the counter's title follows the settings, read once.
  Row(*this, {0, 160, 430, 360}, "CounterRow");
  Views::PutImage(*this, {15, 168, 55, 208}, "CounterIcon", "BitmapCommonIcons40", kCountIcon, Palette::Ink);
  // These settings are read only here, so a change of counting direction or unit reaches the title
  // only when the panel is built again; for example, direction 1 and unit 0 gives "Remaining of
  // step".
  bool down = dev->OnGetScrewCountDir() != 0, perJob = dev->OnGetScrewCountUnit() != 0;
  const char* title = down ? (perJob ? "Remaining of job" : "Remaining of step")
                           : (perJob ? "Current of job" : "Current of step");
  CounterTitle = Views::PutText(*this, {65, 160, 420, 215}, "CounterTitle", title, Resources::FontN25(), Palette::Ink,
                                left);
  CounterText = Views::PutText(*this, {0, 215, 430, 355}, "Counter", "", Resources::FontE100(), Palette::Ink);
  Row(*this, {440, 160, 870, 360}, "TotalRow");
  Views::PutImage(*this, {455, 168, 495, 208}, "TotalIcon", "BitmapCommonIcons40", kCountIcon, Palette::Ink);
  TotalTitle = Views::PutText(*this, {505, 160, 860, 215}, "TotalTitle", "Total of step", Resources::FontN25(),
                              Palette::Ink, left);
  TotalText = Views::PutText(*this, {440, 215, 870, 355}, "Total", "", Resources::FontE100(), Palette::Ink);

  Row(*this, {0, 370, 870, 560}, "TorqueRow");
  TorqueTitle = Views::PutText(*this, {20, 372, 860, 412}, "TorqueTitle", "Torque ( Current / Target )",
                               Resources::FontN25(), Palette::Ink, left);
  TorqueText = Core::Put<Views::AttrText>(*this, {5, 405, 865, 515}, "Torque");
  TorqueText->SetWrapText(false);  // the unit stays on the torque's line
  // Font 0 is the face of the values, which ShowTorque may swap for a smaller one, and font 1 is
  // the unit's face; colours 0, 1 and 2 are the clr values that ShowTorque takes.
  TorqueText->SetAttrFont(0, Resources::FontE100());
  TorqueText->SetAttrFont(1, Resources::FontE50());
  TorqueText->SetAttrColor(0, Palette::ValueGreen);
  TorqueText->SetAttrColor(1, Palette::WarnRed);
  TorqueText->SetAttrColor(2, Palette::Ink);
  ErrorText = Views::PutText(*this, {20, 515, 860, 555}, "Error", "", Resources::FontN25(), Palette::NgRed, left);
  ErrorText->SetEllipsis(true);

  // The sign is put after the counter and total rows and covers exactly their area from y 160 to
  // 360, so it sits on top of both until OnSetSign hides it.
  SignFrame = Views::PutRect(*this, {0, 160, 870, 360}, "SignFrame", kSignOk);
  SignText = Views::PutText(*this, {0, 160, 870, 360}, "Sign", "", Resources::FontE100(), Palette::White);
  SignFrame->SetVisible(false);
  SignText->SetVisible(false);
  // The timer fires 2000 ms after OnSetSign enables it, and SignTimerProc disables it again on
  // that first trigger.
  SignTimer = Core::New<Core::Timer>();
  SignTimer->SetPeriod(kSignMs);
  SignTimer->OnTrigger = Core::Slot(self, &OperationFastening::SignTimerProc);
}

void OperationFastening::ShowTorque(int32_t clr, const Core::String& current, const Core::String& target,
                                    const Core::String& unit) {
  const Core::String values = current + u" / " + target, tail = u"   " + unit;
  const double room = TorqueText->Bounds().W();
  const double unitWidth = Resources::FontE50()->TextWidth(tail);
  Core::Ref<Resources::Font> face;
  // The loop tries E100, E80 and E60 in turn and stops at the first face in which the values plus
  // the E50 unit tail fit the text's width; if none fits, face is left at E60.
  for (const auto& f : {Resources::FontE100(), Resources::FontE80(), Resources::FontE60()}) {
    face = f;
    if (f->TextWidth(values) + unitWidth <= room) break;
  }
  TorqueText->SetAttrFont(0, face);
  // When clr is 0 or 1, {clr2} switches back to ink after the current value, so only that value is
  // coloured. Example: clr 1 with "12.3", "10.0" and "Nm" gives "{parc}{fnt0}{clr1}12.3{clr2} /
  // 10.0{fnt1}   Nm".
  TorqueText->SetString(u"{parc}{fnt0}{clr" + Core::FromInt(clr) + u"}" + current + (clr == 2 ? u"" : u"{clr2}") +
                        u" / " + target + u"{fnt1}" + tail);
}

void OperationFastening::ShowNoTorque() {
  // Font 0 goes back to E100 here, because an earlier ShowTorque may have left a smaller face in
  // that slot.
  TorqueText->SetAttrFont(0, Resources::FontE100());
  TorqueText->SetString(u"{parc}{fnt0}{clr2} -");
}

void OperationFastening::OnSetSign(int32_t value) {
  Sign = value;
  // The timer is stopped first so that a new sign gets its full 2 s, instead of being hidden by
  // the countdown of an earlier one.
  SignTimer->SetEnabled(false);
  if (value != 1 && value != 2) {
    SignFrame->SetVisible(false);
    SignText->SetVisible(false);
    return;
  }
  SignFrame->SetColor(value == 1 ? kSignOk : kSignNg);
  SignText->SetString(value == 1 ? "OK" : "NG");
  SignFrame->SetVisible(true);
  SignText->SetVisible(true);
  SignTimer->SetEnabled(true);
}

void OperationFastening::SignTimerProc(Core::Object*) {
  SignTimer->SetEnabled(false);
  // Going through OnSetSign also resets Sign to -1, so OnGetSign reports no sign once the overlay
  // is hidden.
  OnSetSign(-1);
}

}  // namespace Page
