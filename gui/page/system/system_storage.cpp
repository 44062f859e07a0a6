/*
 * Builds two columns, internal storage on the left and micro SD on the right. Each column is a
 * Block of three label and value rows, a gauge and a percent text, filled from GetStorageUsage.
 * Refresh runs at the end of Init and on every drive-update event through DrvHandler. It always
 * measures the internal storage, but measures the card only when its device node exists; otherwise
 * it hides the card rows and shows NoCard.
 */
#include "gui/page/system/system_storage.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/job_popups.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {
const char* const kLabels[3] = {"- Capacity :", "- Free space :", "- Used space :"};
}

void SystemStorage::Init() {
  auto self = SelfAs<SystemStorage>();
  SetBounds({0, 0, 1090, 760});
  Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  struct Side {
    Block* block;
    int32_t x;
    const char* heading;
    int32_t icon;
  } sides[] = {{&Internal, 40, "Internal storage", 50}, {&Card, 580, "Micro SD", 82}};
  for (auto& s : sides) {
    // The tag comes from which Block the entry points to.
    std::string tag = s.block == &Internal ? "Internal" : "Card";
    Views::PutImage(*this, {s.x, 40, s.x + 50, 100}, tag + "Icon", "BitmapCommonIcons40", s.icon, Palette::Ink);
    Views::PutText(*this, {s.x + 60, 40, s.x + 470, 100}, tag + "Heading", s.heading, Resources::FontE30(),
                   Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
    for (int32_t i = 0; i < 3; i++) {
      // Rows start at 130, 185 and 240.
      int32_t y = 130 + i * 55;
      s.block->Labels[i] = Views::PutText(*this, {s.x + 10, y, s.x + 180, y + 50}, tag + "Label" + std::to_string(i),
                                          kLabels[i], Resources::FontN22(), Palette::Ink,
                                          Views::AlignHorzLeft | Views::AlignVertCenter);
      s.block->Values[i] = Views::PutText(*this, {s.x + 175, y, s.x + 480, y + 50}, tag + "Value" + std::to_string(i),
                                          "", Resources::FontN22(), Palette::Ink,
                                          Views::AlignHorzLeft | Views::AlignVertCenter);
    }
    s.block->Gauge = Core::Put<WidgetSet::Gauge>(*this, {s.x + 90, 340, s.x + 390, 640}, tag + "Gauge");
    s.block->Gauge->SetAppearance(Core::Auto<OrangeWidgets::Gauge_Medium>());
    // The range stays 0 to 0 until Fill sets it from the measured sizes.
    s.block->Gauge->SetRange(0, 0);
    s.block->Percent = Views::PutText(*this, {s.x + 90, 560, s.x + 390, 620}, tag + "Percent", "0 %%",
                                      Resources::FontN30(), Palette::Ink);
  }
  NoCard = Views::PutText(*this, {590, 130, 1070, 295}, "NoCard", "Micro SD does not exist.", Resources::FontN25(),
                          Palette::Ink);
  NoCard->SetVisible(false);
  Unit::PutLine(*this, {545, 40}, {545, 720}, Palette::BorderGrey);
  DrvHandler = Core::New<Core::SystemEventHandler>();
  DrvHandler->OnEvent = Core::Slot(self, &SystemStorage::onEventDrvs);
  // With this subscription, each drive-update event reaches onEventDrvs and so Refresh.
  DrvHandler->SetEvent(Application::Device()->DrvUpdateNotifierEvent);
  Refresh();
}

void SystemStorage::Fill(Block& b, const Core::String& path) {
  auto u = Application::Device()->GetStorageUsage(path);
  b.Values[0]->SetString(u->TotalGB + u" GB ( " + u->TotalMB + u" MB )");
  b.Values[1]->SetString(u->FreeGB + u" GB ( " + u->FreeMB + u" MB )");
  b.Values[2]->SetString(u->UsedGB + u" GB ( " + u->UsedMB + u" MB )");
  b.Percent->SetString(u->UsedPercent + u" %%");
  // The gauge counts in megabytes. For example, TotalMB "7450" and UsedMB "1200" give a range of 0
  // to 7450 with the value 1200.
  b.Gauge->SetRange(0, (int32_t)Core::ParseInt(u->TotalMB, 0));
  b.Gauge->SetCurrentValue((int32_t)Core::ParseInt(u->UsedMB, 0));
}

void SystemStorage::Refresh() {
  auto dev = Application::Device();
  Fill(Internal, Core::FromNative(kInternalPath));
  // The card counts as present when CheckFileDirExist returns 0 for the device node, not the mount
  // path.
  bool card = dev->CheckFileDirExist(Core::FromNative(kCardDevice)) == 0;
  if (card) Fill(Card, Core::FromNative(kCardPath));
  else Card.Percent->SetString(u"0 %%");
  // Card labels and values are hidden or shown together, and NoCard, whose rectangle covers those
  // rows, takes the opposite state.
  for (int32_t i = 0; i < 3; i++) {
    Card.Labels[i]->SetVisible(card);
    Card.Values[i]->SetVisible(card);
  }
  NoCard->SetVisible(!card);
}

void SystemStorage::onEventDrvs(Core::Object*) { Refresh(); }

}  // namespace Page
