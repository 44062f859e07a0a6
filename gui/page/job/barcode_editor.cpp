/*
 * Lays out the shared rule editor and keeps the code box's range in step with the area and the
 * From and To bars. Build places the views and binds the bars, the radio buttons and the code box
 * to the getter and setter pairs through outlets. Subclasses call Build from their Init and then
 * add their own second box. OnSetArea resets the range whenever the area is set. OnSetSdx and
 * OnSetEdx refuse a value that would cross the other end, so Sdx <= Edx holds. CheckStorable is
 * the gate an opener calls before it writes a rule.
 */
#include "gui/page/job/barcode_editor.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/message_popups.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {
// These are the opacities of dimmed and fully shown views, on a 0 to 255 scale.
constexpr int kDim = 100, kFull = 255;
}  // namespace

void BarcodeEditor::Build(int32_t w, int32_t h, int32_t boxBottom, Core::Rect ok, Core::Rect cancel) {
  auto self = SelfAs<BarcodeEditor>();
  SetBounds({0, 0, w, h});
  Background = Views::PutFrame(*this, {0, 0, w, h}, "Background", "BitmapRoundRect", Palette::Panel);
  Views::PutFrame(*this, {25, 210, 965, 370}, "AreaBox", "BitmapRoundBorderThin", Palette::Grey);
  Views::PutFrame(*this, {25, 380, 965, boxBottom}, "TargetBox", "BitmapRoundBorderThin", Palette::Grey);
  Views::PutImage(*this, {20, 10, 70, 60}, "TitleIcon", "BitmapCommonIcons50", 58, Palette::Ink);
  Title = Views::PutText(*this, {80, 10, 980, 60}, "Title", "Edit barcode data", Resources::FontE26(), Palette::Ink,
                         Views::AlignHorzLeft | Views::AlignVertCenter);
  FromLabel = Views::PutText(*this, {190, 290, 270, 350}, "FromLabel", "From : ", Resources::FontN25(), Palette::Ink);
  ToLabel = Views::PutText(*this, {520, 290, 605, 350}, "ToLabel", "  To : ", Resources::FontN25(), Palette::Ink);

  // Each bar is bound to an outlet named after its property, so moving the bar calls the matching
  // setter.
  auto bar = [&](Core::Rect r, const char* name, int32_t (BarcodeEditor::*get)(), void (BarcodeEditor::*set)(int32_t)) {
    auto b = Core::Put<Unit::LvBar>(*this, r, name);
    b->OnSettheme(1);
    b->Outlet = Core::MakeOutlet<int32_t>(self, name, get, set);
    return b;
  };
  FromBar = bar({270, 290, 520, 350}, "Sdx", &BarcodeEditor::OnGetSdx, &BarcodeEditor::OnSetSdx);
  ToBar = bar({605, 290, 855, 350}, "Edx", &BarcodeEditor::OnGetEdx, &BarcodeEditor::OnSetEdx);

  // One outlet is shared by both radio buttons, and each button's selector is its area (0 All, 1
  // Range). Choosing one calls OnSetArea, and the "Area" notification moves the selection back
  // when code sets the area.
  auto area = Core::MakeOutlet<int32_t>(self, "Area", &BarcodeEditor::OnGetArea, &BarcodeEditor::OnSetArea);
  auto radio = [&](Core::Rect r, const char* label, int32_t value) {
    auto b = Core::Put<WidgetSet::RadioButton>(*this, r, label);
    b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
    b->SetLabel(label);
    b->SetSelector(value);
    b->SetOutlet(area);
    // Released radio buttons only play the tap sound.
    b->OnRelease = Core::Slot(self, &BarcodeEditor::OnRelease);
    return b;
  };
  AllButton = radio({40, 230, 190, 290}, "   All", 0);
  RangeButton = radio({40, 290, 190, 350}, "   Range", 1);

  CodeBox = Core::Put<Unit::TextBoxRound>(*this, {20, 80, 970, 190}, "CodeBox");
  // The box is in barcode mode and is redrawn from its From and To, which the area and range
  // setters keep updated.
  CodeBox->Barcode = true;
  CodeBox->UpdateBarcodeText();
  CodeBox->OnSetFont(Resources::FontE60());
  CodeBox->CenterText();
  // Through this outlet, a confirmed edit of the code calls OnSetCodeOutlet, which returns the
  // area to "All".
  CodeBox->OnSetOutlet(Core::MakeOutlet<Core::String>(self, "CodeOutlet", &BarcodeEditor::OnGetCodeOutlet,
                                                      &BarcodeEditor::OnSetCodeOutlet));

  auto push = [&](Core::Rect r, const char* label) {
    auto b = Core::Put<WidgetSet::PushButton>(*this, r, label);
    b->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
    b->SetLabel(label);
    return b;
  };
  OkButton = push(ok, "OK");
  CancelButton = push(cancel, "Cancel");
  // The editor starts in "All": bars dimmed and disabled, limits 0..0.
  ShowBars(false, 0, 0);
}

void BarcodeEditor::ShowBars(bool active, int32_t min, int32_t max) {
  // The labels are dimmed together with their bars.
  for (auto v : {std::static_pointer_cast<Core::View>(FromLabel), std::static_pointer_cast<Core::View>(ToLabel),
                 std::static_pointer_cast<Core::View>(FromBar), std::static_pointer_cast<Core::View>(ToBar)})
    v->SetOpacity(active ? kFull : kDim);
  for (auto& b : {FromBar, ToBar}) {
    b->SetEnabled(active);
    // The limits are set before the values, so From shows min and To shows max.
    b->Min = min;
    b->Max = max;
  }
  FromBar->Value = min;
  ToBar->Value = max;
  // The values were written directly rather than through the outlets, so the bars are told to
  // update their view.
  FromBar->UpdateViewState(0);
  ToBar->UpdateViewState(0);
}

void BarcodeEditor::OnSetArea(int32_t a) {
  Area = a;
  int32_t len = int32_t(CodeBox->String.size());
  // "All", or an empty code, gives no range (0..0). "Range" with an empty code still shows the
  // bars fully, since a != 0, but with limits 0..0.
  if (a == 0 || len == 0) {
    ShowBars(a != 0, 0, 0);
    Sdx = Edx = 0;
  } else {
    // "Range" proposes the whole code, counting positions from 1. For a 5-character code the bars
    // go from 1 to 5, with From 1 and To 5.
    ShowBars(true, 1, len);
    Edx = len;
    Sdx = 1;
  }
  CodeBox->From = Sdx;
  CodeBox->To = Edx;
  CodeBox->UpdateBarcodeText();
  // The notification makes the radio buttons follow when the area is set from code, as TakeCode
  // and ShowRule do.
  Core::NotifyObservers(this, "Area");
}

void BarcodeEditor::OnSetSdx(int32_t v) {
  // A From past To is refused. With To at 4, moving From to 5 puts the bar back on the old From.
  if (v > Edx) {
    FromBar->Value = Sdx;  // refused: the bar shows the old From again
    FromBar->UpdateViewState(0);
    return;
  }
  Sdx = v;
  CodeBox->From = v;
  CodeBox->UpdateBarcodeText();
}

void BarcodeEditor::OnSetEdx(int32_t v) {
  // A To below From is refused in the same way, and the bar returns to the old To.
  if (v < Sdx) {
    ToBar->Value = Edx;
    ToBar->UpdateViewState(0);
    return;
  }
  Edx = v;
  CodeBox->To = v;
  CodeBox->UpdateBarcodeText();
}

void BarcodeEditor::OnSetCodeOutlet(Core::String s) {
  CodeOutlet = std::move(s);
  // A new code can be shorter than the old range, so the area goes back to "All".
  OnSetArea(0);
}

void BarcodeEditor::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

void BarcodeEditor::TakeCode(const Core::String& code) {
  CodeBox->OnSetString(code);
  OnSetArea(0);
}

void BarcodeEditor::ShowRule(const Core::String& code, int32_t area, int32_t from, int32_t to) {
  CodeBox->OnSetString(code);
  // The area comes first and sets the range to the whole code. To is set before From, so From is
  // checked against the rule's own To. From "All", where Edx is 0, setting From first would be
  // refused for any from above 0.
  OnSetArea(area);
  OnSetEdx(to);
  OnSetSdx(from);
  // The setters move only the code box, so the accepted values are written back onto the bars.
  FromBar->Value = Sdx;
  ToBar->Value = Edx;
  FromBar->UpdateViewState(0);
  ToBar->UpdateViewState(0);
}

bool BarcodeEditor::CheckStorable(const Core::String& text, const char16_t* what, size_t max) {
  Core::String why;
  // Any "~", carriage return or line feed makes the text unstorable.
  if (text.find_first_of(u"~\r\n") != Core::String::npos)
    why = Core::String(what) + u" cannot hold \"%~\" or a line break.";
  else if (text.size() > max)
    why = Core::String(what) + u" can be up to " + Core::FromInt(int32_t(max)) + u" characters.";
  else
    return true;
  // The message opens over the root with the NG sound, and its OK runs CloseError.
  Unit::OpenMessage(*this, Error, u"Error", why, {}, Core::Slot(SelfAs<BarcodeEditor>(), &BarcodeEditor::CloseError),
                    {.host = Unit::MessageHost::Root, .sound = Unit::Sound::Ng, .okOnActivate = true});
  return false;
}

void BarcodeEditor::CloseError(Core::Object*) {
  // The guard makes a second close do nothing.
  if (Error) Unit::CloseMessage(Error);
}

}  // namespace Page
