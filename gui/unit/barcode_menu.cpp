/*
 * Builds a bar of ten icon buttons from one table and passes each release on to its slot. Entry k
 * gives button k its label, bitmap, frame and handler. The handler MenuK raises OnMenuK, so the
 * table order decides which slot each button drives. Subclasses pick the button width and label
 * font.
 */
#include "gui/unit/barcode_menu.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
// One button: label, bitmap resource name, frame in that bitmap, and the member called on release.
struct Entry {
  const char* label;
  const char* bitmap;
  int32_t frame;
  void (BarcodeMenu::*method)(Core::Object*);
};
// Order matters: entry k is Buttons[k] and is wired to MenuK+1.
const Entry kEntries[BarcodeMenu::kButtons] = {
    {"Up", "BitmapCommonIcons40", 23, &BarcodeMenu::Menu1},
    {"Down", "BitmapCommonIcons40", 24, &BarcodeMenu::Menu2},
    {"Top", "BitmapCommonIcons40", 61, &BarcodeMenu::Menu3},
    {"End", "BitmapCommonIcons40", 62, &BarcodeMenu::Menu4},
    {"Add", "BitmapCommonIcons30", 25, &BarcodeMenu::Menu5},
    {"Delete", "BitmapBrowserMenu40", 5, &BarcodeMenu::Menu6},
    {"Edit", "BitmapCommonIcons30", 28, &BarcodeMenu::Menu7},
    {"Select", "BitmapBrowserMenu40", 2, &BarcodeMenu::Menu8},
    {"Select All", "BitmapCommonIcons40", 63, &BarcodeMenu::Menu9},
    {"Cancel", "BitmapCommonIcons40", 64, &BarcodeMenu::Menu10},
};
constexpr int32_t kHeight = 90;
}  // namespace

// Bar width is ten button widths, e.g. 124 × 10 = 1240 pixels at a height of 90.
void BarcodeMenu::Build(int32_t buttonWidth, const Core::Ref<Resources::Font>& font) {
  auto self = SelfAs<BarcodeMenu>();
  SetBounds({0, 0, buttonWidth * kButtons, kHeight});
  for (int k = 0; k < kButtons; k++) {
    const Entry& e = kEntries[k];
    auto b = Core::Put<ButtonRect>(*this, {k * buttonWidth, 0, (k + 1) * buttonWidth, kHeight}, e.label);
    b->IconAbove = true;
    b->OnSetButtonBorder(false);
    b->OnSetBgColor(Palette::Transparent);
    b->OnSetBitmap(Resources::GetBitmap(e.bitmap));
    b->OnSetFrameNo(e.frame);
    b->OnSetIconColor(Palette::DarkRed);
    b->OnSetLabel(Core::S(e.label));
    b->OnSetLabelFont(font);
    b->OnRelease = Core::Slot(self, e.method);
    // Laid out now so the icon sits above the label.
    b->UpdateLayout(b->Bounds().Size());  // icon above the label
    Buttons[(size_t)k] = b;
    // Nine grey dividers, one at each button boundary, inset 10 pixels from the top and bottom.
    if (k > 0) {
      auto l = Core::New<Views::Line>();
      l->SetColor(Palette::BorderGrey);
      l->SetPoints({k * buttonWidth, 10}, {k * buttonWidth, kHeight - 10});
      Add(l);
    }
  }
}

void BarcodeMenu::Menu1(Core::Object*) { Core::signal(OnMenu1, this); }
void BarcodeMenu::Menu2(Core::Object*) { Core::signal(OnMenu2, this); }
void BarcodeMenu::Menu3(Core::Object*) { Core::signal(OnMenu3, this); }
void BarcodeMenu::Menu4(Core::Object*) { Core::signal(OnMenu4, this); }
void BarcodeMenu::Menu5(Core::Object*) { Core::signal(OnMenu5, this); }
void BarcodeMenu::Menu6(Core::Object*) { Core::signal(OnMenu6, this); }
void BarcodeMenu::Menu7(Core::Object*) { Core::signal(OnMenu7, this); }
void BarcodeMenu::Menu8(Core::Object*) { Core::signal(OnMenu8, this); }
void BarcodeMenu::Menu9(Core::Object*) { Core::signal(OnMenu9, this); }
void BarcodeMenu::Menu10(Core::Object*) { Core::signal(OnMenu10, this); }

}  // namespace Unit
