/*
 * Builds the selector panel once from its size, captions and choices. The radios all share one
 * int32 outlet on Selected, each carrying its index as selector, so a tap writes that index
 * through OnSetSelected, which notifies the observers of Selected. The two buttons only get their
 * labels and look here.
 */
#include "gui/unit/io_func_sel.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void IoFuncSel::Build(Core::Point size, std::initializer_list<Caption> captions,
                      const std::vector<Choice>& choices) {
  auto self = SelfAs<IoFuncSel>();
  // Centres the panel on the 1280×800 screen: a size of {800, 500} lands at {240, 150, 1040, 650}.
  SetBounds(Core::Rect{0, 0, size.x, size.y}.Move({(1280 - size.x) / 2, (800 - size.y) / 2}));
  Background = Views::PutFrame(*this, {0, 0, size.x, size.y}, "Background", "BitmapRoundRect", Palette::Panel);
  Title = Views::PutText(*this, {30, 10, size.x - 30, 60}, "Title", "", Resources::FontE26(), Palette::InkSoft,
                         Views::AlignHorzLeft | Views::AlignVertCenter);
  Views::PutRect(*this, {20, 62, size.x - 20, 64}, "Separator", Palette::Grey);
  for (const Caption& c : captions) {
    // Each caption is a 30-pixel icon 5 pixels below its point, with a 380-pixel-wide,
    // 40-pixel-tall text starting 40 pixels to its right.
    Views::PutImage(*this, {c.at.x, c.at.y + 5, c.at.x + 30, c.at.y + 35}, std::string(c.text) + "Icon",
                    "BitmapCommonIcons30", c.icon, Palette::DarkRed);
    Views::PutText(*this, {c.at.x + 40, c.at.y, c.at.x + 420, c.at.y + 40}, c.text, c.text, Resources::FontN22(),
                   Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  }
  int32_t value = 0;
  for (const Choice& c : choices) {
    auto r = Core::Put<WidgetSet::RadioButton>(*this, c.at, "Radio" + std::to_string(value));
    r->SetAppearance(Core::Auto<OrangeWidgets::RadioButton40>());
    r->SetLabel(c.label.c_str());
    // Selector values run 0, 1, 2 and so on in choice order, matching the names Radio0, Radio1 and
    // so on.
    r->SetSelector(value++);
    r->SetOutlet(Core::MakeOutlet<int32_t>(self, "Selected", &IoFuncSel::OnGetSelected, &IoFuncSel::OnSetSelected));
    r->OnRelease = Core::Slot(self, &IoFuncSel::OnRelease);
    Radios.push_back(r);
  }
  Views::PutRect(*this, {20, size.y - 92, size.x - 20, size.y - 91}, "ButtonLine", Palette::Grey);
  // Cancel and OK are each 120 by 45 pixels, ending 30 pixels above the bottom, with a 20-pixel
  // gap between them.
  CancelButton =
      Core::Put<WidgetSet::PushButton>(*this, {size.x - 300, size.y - 75, size.x - 180, size.y - 30}, "CancelButton");
  OkButton = Core::Put<WidgetSet::PushButton>(*this, {size.x - 160, size.y - 75, size.x - 40, size.y - 30}, "OkButton");
  CancelButton->SetLabel("Cancel");
  OkButton->SetLabel("OK");
  for (auto& b : {CancelButton, OkButton}) b->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
}

void IoFuncSel::OnSetSelected(int32_t value) {
  Selected = value;
  Core::NotifyObservers(this, "Selected");
}

void IoFuncSel::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

}  // namespace Unit
