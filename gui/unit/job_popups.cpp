/*
 * Opens and closes the job screens' pop-ups and holds the small builders their editors share. Each
 * Open method places its pop-up over the root of the view it is called from and fills in the text
 * and tag. It then sets the given handler as the release slot of both buttons, so the handler
 * tells OK from Cancel by sender. The Close methods hand the reference to ClosePopup.
 */
#include "gui/unit/job_popups.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/application/device.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "kit/widgets/default_looks.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
Core::Group& RootOf(Core::View& from) {
  Core::Root* root = from.GetRoot();
  // Falls back to from itself when it is not attached to a root; the reference dynamic_cast then
  // throws std::bad_cast if from is not a Group.
  return root ? static_cast<Core::Group&>(*root) : dynamic_cast<Core::Group&>(from);
}
}  // namespace

void JobPopups::OpenInputName(Core::View& from, const Core::String& title, const Core::String& prompt,
                              const Core::String& text, const Core::String& tag, const Core::Slot& handler) {
  OpenPopup(InputName, RootOf(from));
  InputName->SetTitle(title);
  InputName->SetMessage(prompt);
  InputName->TextBox->OnSetString(text);
  InputName->Tag = tag;
  // Only a rename keeps the starting text in OldName.
  if (tag == u"rename") InputName->OldName = text;
  InputName->OkButton->OnRelease = handler;
  InputName->CancelButton->OnRelease = handler;
}

void JobPopups::OpenConfirm(Core::View& from, const Core::String& text, const Core::String& tag,
                            const Core::Slot& handler) {
  OpenPopup(Confirm, RootOf(from), [&](ConfirmPopup& p) {
    p.SetMessage(text);
    p.Tag = tag;
    p.OkButton->OnRelease = handler;
    p.CancelButton->OnRelease = handler;
  });
}

void JobPopups::CloseInputName() { ClosePopup(InputName); }
void JobPopups::CloseConfirm() { ClosePopup(Confirm); }

void JobPopups::CloseAll() {
  // The error pop-up closes without a sound.
  CloseMessage(Error, Sound::None);
  CloseConfirm();
  CloseInputName();
}

Core::Ref<Unit::ButtonRect> PutBarButton(Core::Group& owner, const Core::Rect& r, const char* label, const char* bitmap,
                                         int frame, Graphics::Color tint, const Core::Slot& slot) {
  auto b = Core::Put<Unit::ButtonRect>(owner, r, label);
  b->OnSetButtonBorder(false);
  b->OnSetBitmap(Resources::GetBitmap(bitmap));
  b->OnSetFrameNo(frame);
  b->OnSetIconColor(tint);
  b->OnSetLabel(Core::S(label));
  b->UpdateLayout(r.Size());
  b->OnRelease = slot;
  return b;
}

void PutTitledBox(Core::Group& owner, const Core::Rect& r, const char* title) {
  Views::PutFrame(owner, r, std::string(title) + " box", "BitmapRoundBorderThin", Palette::Grey);
  // The title covers the border it sits on.
  auto text = Views::PutText(owner, {r.x1 + 20, r.y1 - 15, r.x1 + 40, r.y1 + 15}, title, title, Resources::FontN25(),
                             Palette::Ink);
  // The patch is the title's width plus 20 pixels: a 60-pixel title gives a face from r.x1 + 20 to
  // r.x1 + 100, 30 pixels tall and centred on the top border line; the title then takes these
  // bounds.
  auto w = int32_t(Resources::FontN25()->TextWidth(Core::S(title))) + 20;
  auto face = Views::PutRect(owner, {r.x1 + 20, r.y1 - 15, r.x1 + 20 + w, r.y1 + 15}, std::string(title) + " face",
                             Palette::Panel);
  owner.Restack(face, -1);
  text->SetBounds(face->Bounds());
}

Core::Ref<WidgetSet::RadioButton> PutRadio(Core::Group& owner, const Core::Rect& r, const char* label, int32_t selector,
                                           const Core::Outlet<int32_t>& outlet) {
  auto b = Core::Put<WidgetSet::RadioButton>(owner, r, label);
  b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
  b->SetLabel(label);
  b->SetSelector(selector);
  b->SetOutlet(outlet);
  b->OnRelease = Core::Slot::Function([](Core::Object*) { Application::Device()->SoundTap(); });
  return b;
}

void LayOutRadioRow(std::span<const Core::Ref<WidgetSet::RadioButton>> buttons, const Core::Rect& r) {
  if (buttons.empty()) return;
  std::vector<int32_t> widths;
  int32_t used = 0;
  for (auto& b : buttons) {
    const WidgetSet::ButtonConfig& c = b->Appearance() ? *b->Appearance() : *WidgetSet::DefaultRadioButton();
    Core::String label = b->GetLabel();
    // With hanging blanks, leading spaces take no width; an all-blank label is erased entirely,
    // because npos is clamped to the size.
    if (c.LabelBlanksHang) label.erase(0, std::min(label.find_first_not_of(u' '), label.size()));
    auto font = c.LabelFont ? c.LabelFont : Resources::FontN25();
    widths.push_back(c.LabelMarginLeft + int32_t(std::ceil(font->TextWidth(label))) + c.LabelMarginRight);
    used += widths.back();
  }
  // Leftover width goes to the gaps in equal integer shares, with any remainder left at the right.
  // Widths 150, 170 and 160 in 600 pixels give 120 spare, 60 per gap, and x at 0, 210 and 440. A
  // single button has no gap, and a row wider than r gets no spare and runs past r.x2.
  int32_t gaps = int32_t(buttons.size()) - 1, spare = std::max(0, r.W() - used);
  int32_t x = r.x1;
  for (size_t i = 0; i < buttons.size(); i++) {
    buttons[i]->SetBounds({x, r.y1, x + widths[i], r.y2});
    x += widths[i] + (gaps ? spare / gaps : 0);
  }
}

}  // namespace Unit
