#include "gui/unit/param_menu.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
const Graphics::Color kFace = Palette::Ink;
const Graphics::Color kHighlight = Palette::SelectedBlue;
const Graphics::Color kSeparator = Palette::LineGrey;

const ParamMenu::Tab kBack{"Back", "home", "BitmapSettingIcons70", 0};

const std::vector<ParamMenu::Tab> kKJTabs = {
    kBack,
    {"Fastening", "fastening", "BitmapCommonIcons60", 47},
    {"Advanced", "advanced", "BitmapCommonIcons60", 48},
    {"Controller", "controller", "BitmapCommonIcons60", 4},
    {"Multi\nSequence", "multi seq", "BitmapCommonIcons60", 49},
    {"Network", "network", "BitmapCommonIcons60", 18},
    {"Barcode", "barcode", "BitmapCommonIcons60", 58},
};
}  // namespace

Core::Rect ParamMenu::TabArea(int32_t k) {
  return {5, kTabHeight * (k - 1) + 5, 185, kTabHeight * k - 5};
}

void ParamMenu::Init() {
  auto self = SelfAs<ParamMenu>();
  SetBounds({0, 0, 190, 760});
  Background = Views::PutFrame(*this, {0, 0, 190, 760}, "Background", "BitmapRoundRectTopRight", kFace);
  const auto& tabs = Tabs();
  for (size_t i = 0; i < tabs.size(); i++) {
    int32_t y = kTabHeight * int32_t(i);
    auto t = Core::Put<Core::SimpleTouchHandler>(*this, {0, y, 190, y + kTabHeight}, "Tab");
    t->OnPress = Core::Slot(self, &ParamMenu::TouchOnPress);
    t->OnRelease = Core::Slot(self, &ParamMenu::TouchOnRelease);
    Touches.push_back(t);
  }
  Highlight = Views::PutFrame(*this, FirstHighlight(), "Highlight", "BitmapRoundRect", kHighlight);
  size_t lines = tabs.size() > 1 ? tabs.size() - 1 : 1;
  for (size_t i = 1; i <= lines; i++) {
    auto line = Core::New<Views::Line>();
    line->SetPoints({10, kTabHeight * int32_t(i)}, {180, kTabHeight * int32_t(i)});
    line->SetColor(kSeparator);
    Add(line);
  }
  for (size_t i = 0; i < tabs.size(); i++) {
    int32_t y = kTabHeight * int32_t(i);
    Icons.push_back(Views::PutImage(*this, {8, y, 78, y + kTabHeight}, "Icon", tabs[i].strip, tabs[i].frame,
                                    Graphics::White));
    Labels.push_back(Views::PutText(*this, {60, y, 180, y + kTabHeight}, "Label", tabs[i].label,
                                    Resources::FontN25(), Graphics::White));
  }
}

int32_t ParamMenu::TabOf(Core::Object* sender) const {
  for (size_t i = 0; i < Touches.size(); i++)
    if (Touches[i].get() == sender) return int32_t(i) + 1;
  return 0;
}

void ParamMenu::TouchOnPress(Core::Object* sender) {
  if (int32_t k = TabOf(sender)) Highlight->SetBounds(TabArea(k));
}

void ParamMenu::TouchOnRelease(Core::Object* sender) {
  Application::Device()->SoundTap();
  if (int32_t k = TabOf(sender)) Outlet.Set(Core::S(Tabs()[size_t(k - 1)].keyword));
}

const std::vector<ParamMenu::Tab>& ParamMenuLN::Tabs() const {
  static const std::vector<Tab> tabs = {
      kBack,
      {"Fastening", "fastening", "BitmapCommonIcons70", 47},
      {"I/O", "io", "BitmapSettingIcons70", 2},
      {"Screw\ncount", "screw count", "BitmapCommonIcons50", 74},
      {"Advanced", "advanced", "BitmapCommonIcons60", 48},
      {"Controller", "controller", "BitmapCommonIcons60", 4},
      {"Multi\nSequence", "multi seq", "BitmapCommonIcons60", 49},
      {"Model", "model", "BitmapCommonIcons60", 37},
      {"Network", "network", "BitmapCommonIcons60", 18},
  };
  return tabs;
}

const std::vector<ParamMenu::Tab>& ParamMenuKJ::Tabs() const { return kKJTabs; }
const std::vector<ParamMenu::Tab>& ParamMenuKW::Tabs() const { return kKJTabs; }

const std::vector<ParamMenu::Tab>& ParamMenuNone::Tabs() const {
  static const std::vector<Tab> tabs = {kBack};
  return tabs;
}

}  // namespace Unit
