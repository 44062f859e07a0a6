/*
 * Draws a drop-down field and decides what a tap does. A release over the box plays the tap sound,
 * then signals OnTouch when it is set; otherwise it calls the map chooser through openMapChooser_
 * once every map field is set. Present and Close show and take away a chooser as a modal dialog on
 * the root.
 */
#include "gui/unit/list_box.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void ListBox::Init() {
  auto self = SelfAs<ListBox>();
  Touch = Core::Put<Core::SimpleTouchHandler>(*this, {}, "Touch");
  Touch->OnRelease = Core::Slot(self, &ListBox::TouchHandler);
  Background = Views::PutFrame(*this, {}, "Background", "BitmapRoundRect", Palette::Ink);
  Border = Views::PutFrame(*this, {}, "Border", "BitmapRoundBorder", Palette::Ink);
  Text = Views::PutText(*this, {}, "Text", "", Resources::FontN25(), Palette::White);
  DropDown = Views::PutImage(*this, {}, "DropDown", "BitmapCommonIcons30", 21, Palette::SelectedBlue);
  SetBounds({0, 0, 250, 50});
}

void ListBox::UpdateLayout(Core::Point size) {
  int32_t w = size.x, h = size.y;
  Core::Rect inner{5, 5, w - 5, h - 5};
  Background->SetBounds(inner);
  Border->SetBounds(inner);
  // The text is centred left of the drop-down mark, so a long option never runs under it.
  Text->SetBounds({5, 5, w - 50, h - 5});
  // For a 250-pixel-wide box the text spans 5 to 200 and the mark spans 195 to 245.
  DropDown->SetBounds({w - 55, 5, w - 5, h - 5});
  Touch->SetBounds({0, 0, w, h});
}

void ListBox::OnSetTheme(int32_t theme) {
  // Stored even when out of range; such a theme then changes no colours.
  Theme = theme;
  struct Look {
    Graphics::Color background, border, text;
  };
  static const Look kLooks[] = {{Palette::Ink, Palette::Ink, Palette::White},
                                {Palette::White, Palette::Grey, Palette::Ink},
                                {Palette::White, Graphics::Hex(0xEFEFEF), Palette::Ink}};
  if (theme < 0 || theme > 2) return;
  const Look& l = kLooks[theme];
  Background->SetColor(l.background);
  // Every valid theme swaps in the thin border bitmap.
  Border->SetBitmap(Resources::GetBitmap("BitmapRoundBorderThin"));
  Border->SetColor(l.border);
  Text->SetColor(l.text);
}

void ListBox::OnSetDisabled(bool disabled) {
  Disabled = disabled;
  if (disabled) {
    Background->SetColor(Palette::Panel);
    Text->SetVisible(false);
  } else {
    // Re-enabling reapplies the stored theme's colours over the panel colour.
    OnSetTheme(Theme);
    Text->SetVisible(true);
  }
  SetEnabled(!disabled);
}

int32_t ListBox::Register() const {
  // Returns -1 when there is no item list or AddrIndex lies outside 0 to NoAddrs - 1.
  if (!ItemList || AddrIndex < 0 || AddrIndex >= ItemList->NoAddrs) return -1;
  return ItemList->Addrs[AddrIndex];
}

void ListBox::TouchHandler(Core::Object*) {
  if (!Touch->ReleasedOver()) return;  // slid off, or the touch became a scroll
  Application::Device()->SoundTap();
  if (!OnTouch.IsNull()) {
    Core::signal(OnTouch, this);
    return;
  }
  if (MapType == -1 || MapGroup == -1 || MapItem == -1 || !ItemList || !openMapChooser_) return;
  (this->*openMapChooser_)();
}

void ListBox::Present(const Core::Ref<Core::Group>& chooser) {
  // Presenting needs a root; a detached box shows nothing.
  if (Core::Root* root = GetRoot()) {
    root->PresentDialog(chooser);
    chooser->BeginModal();
  }
}

void ListBox::Close(const Core::Ref<Core::Group>& chooser) {
  chooser->EndModal();
  if (auto host = chooser->Owner()) host->DismissDialog(chooser);
}

}  // namespace Unit
