/*
 * Helpers that settings pages use to place their common widgets, each giving it a name derived
 * from its text or its name argument. The address helpers treat four numeric boxes as one 32-bit
 * IPv4 value, with the first box as the most significant byte, in both directions.
 */
#include "gui/page/settings/setting_parts.hpp"

#include <string>

#include "gui/application/device.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page::SettingParts {

Core::Group& PopupHost(Core::Group& page) {
  // Before the page is attached to a root, pop-ups fall back to the page itself.
  if (Core::Root* root = page.GetRoot()) return *root;
  return page;
}

void PutBackground(Core::Group& page) {
  Views::PutRect(page, {0, 0, 1090, 760}, "Background", Palette::Panel);
}

void PutCaption(Core::Group& page, Core::Rect r, int iconFrame, const char* text) {
  // The icon and the caption are named after the text, so two captions with the same text on one
  // page get the same names.
  Views::PutImage(page, {r.x1, r.y1, r.x1 + 40, r.y2}, std::string("Icon") + text, "BitmapCommonIcons40", iconFrame,
                  Palette::InkSoft);
  Views::PutText(page, {r.x1 + 50, r.y1, r.x2, r.y2}, std::string("Caption") + text, text, Resources::FontE26(),
                 Palette::InkSoft, Views::AlignHorzLeft | Views::AlignVertCenter);
}

Core::Ref<Views::Text> PutLabel(Core::Group& page, Core::Rect r, const char* text, uint32_t align) {
  return Views::PutText(page, r, std::string("Label") + text, text, Resources::FontN22(), Palette::Ink, align);
}

void ShowLabel(Views::Text& label, bool enabled) { label.SetColor(enabled ? Palette::Ink : Palette::Grey); }

Core::Ref<WidgetSet::RadioButton> PutRadio(Core::Group& page, Core::Rect r, const char* label, int32_t selector,
                                           const Core::Outlet<int32_t>& outlet, const Core::Slot& release) {
  // The name joins the outlet's property name (empty when there is none) and the selector, so the
  // radios sharing an outlet get distinct names.
  auto b = Core::Put<WidgetSet::RadioButton>(page, r, std::string("Radio") + (outlet.property ? outlet.property : "") +
                                                          std::to_string(selector));
  b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
  b->SetLabel(label);
  b->SetSelector(selector);
  b->SetOutlet(outlet);
  b->OnRelease = release;
  return b;
}

Core::Ref<WidgetSet::PushButton> PutButton(Core::Group& page, Core::Rect r, const char* label,
                                           const Core::Slot& release) {
  auto b = Core::Put<WidgetSet::PushButton>(page, r, std::string("Button") + label);
  b->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  b->SetLabel(label);
  b->OnRelease = release;
  return b;
}

Core::Ref<Unit::TextBoxRound> PutTextBox(Core::Group& page, Core::Rect r, const char* name, bool password) {
  auto box = Core::Put<Unit::TextBoxRound>(page, r, name);
  box->Password = password;
  return box;
}

Core::Ref<Unit::TextBoxRound> PutNumberBox(Core::Group& page, Core::Rect r, const char* name, int32_t min,
                                           int32_t max, const char* caption) {
  auto box = Core::Put<Unit::TextBoxRound>(page, r, name);
  box->OnSetNumeric(true);
  box->Min = min;
  box->Max = max;
  box->Caption = Core::S(caption);
  box->Text->SetAlignment(Views::AlignHorzCenter | Views::AlignVertCenter);
  return box;
}

void PutDivider(Core::Group& page, Core::Rect r) { Views::PutRect(page, r, "Divider", Palette::Grey); }

AddressBoxes PutAddress(Core::Group& page, int x, int y, const char* name, const char* caption) {
  AddressBoxes boxes;
  for (int i = 0; i < 4; i++) {
    int left = x + i * 110;
    // Box i starts 110 pixels after box i - 1: 90 for the box and 20 for the dot, which is placed
    // after every box but the last.
    boxes[size_t(i)] = PutNumberBox(page, {left, y, left + 90, y + 50}, (std::string(name) + std::to_string(i)).c_str(), 0,
                                    255, caption);
    if (i < 3)
      Views::PutText(page, {left + 90, y, left + 110, y + 50}, std::string(name) + "Dot" + std::to_string(i), ".",
                     Resources::FontE26(), Palette::Ink);
  }
  return boxes;
}

uint32_t ReadAddress(const AddressBoxes& boxes) {
  uint32_t a = 0;
  for (const auto& b : boxes) a = (a << 8) | (uint32_t(Core::ParseInt(b->OnGetString(), 0)) & 0xFF);
  return a;
}

void ShowAddress(const AddressBoxes& boxes, uint32_t address) {
  // Box i shows bits 31 - 8i down to 24 - 8i; for example, 0xC0A8010A shows 192, 168, 1 and 10.
  for (int i = 0; i < 4; i++) boxes[size_t(i)]->OnSetString(Core::FromUInt((address >> (24 - 8 * i)) & 0xFF));
}

void EnableAddress(const AddressBoxes& boxes, bool on) {
  for (const auto& b : boxes) b->OnSetDisabled(!on);
}

// A plain string comparison, so only the exact text "0" counts.
bool FirstIsZero(const AddressBoxes& boxes) { return boxes[0]->OnGetString() == u"0"; }

}  // namespace Page::SettingParts
