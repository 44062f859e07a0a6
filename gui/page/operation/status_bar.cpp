/*
 * Builds the status strip and keeps it current. Init lays out the views, starts the clock timer
 * and ties the device's events and the "CurrTdx" property to the refresh methods. Refresh draws
 * the tool icons and the count. RefreshDevs hands out the device icons in a fixed order and
 * records which slot holds the tray, in BstIconSlot, and how many are used, in DevCount.
 * OnUpdateBstStatus and the blink timer act only through BstIconSlot. Every change to the count,
 * the name or the device icons ends in PlaceToolName, which moves the name's box and pushes the
 * device icons to its right.
 */
#include "gui/page/operation/status_bar.hpp"

#include <algorithm>
#include <cmath>

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"
#include "gui/unit/tool_text.hpp"

namespace Page {

using Graphics::Hex;

namespace {
// Tool icon i spans x from 10 + i*40 to 50 + i*40, so eight icons end at x 330.
constexpr int32_t kIconsX = 10, kSlot = 40, kCountWidth = 50;
constexpr int32_t kDevX = 690;
// The current tool's name: centred in its box; a name wider than the box
// takes the room between the count and the clock, the device icons moving on
// to stay right of it.
constexpr int32_t kToolGap = 10, kCountGap = 16, kClockX = kDevX + StatusBar::kIcons * kSlot;
// The name's own box is 400 to 680, 280 wide; only a wider name leaves it.
constexpr Core::Rect kToolBox{400, 0, kDevX - kToolGap, 40};
constexpr Graphics::Color kDark = Palette::Ink;  // (49, 49, 49)
constexpr Graphics::Color kTrayFailed = Palette::Red;

// Pads the clock's fields to two digits: 7 gives "07", 12 gives "12".
Core::String Two(int32_t v) { return (v < 10 ? u"0" : u"") + Core::FromInt(v); }
}  // namespace

void StatusBar::Init() {
  SetBounds({0, 0, 1280, 40});
  auto self = SelfAs<StatusBar>();
  auto dev = Application::Device();
  Background = Views::PutRect(*this, {0, 0, 1280, 40}, "Background", Palette::TileGrey);
  auto line = Core::New<Views::Line>();
  line->SetPoints({0, 39}, {1280, 39});
  line->SetColor(Palette::Grey);
  Add(line);
  for (int i = 0; i < kIcons; i++) {
    ToolIcons[i] = Views::PutImage(*this, {kIconsX + i * kSlot, 0, kIconsX + (i + 1) * kSlot, 40}, "ToolIcon",
                                   "BitmapCommonIcons30", 3, Palette::Grey);
  }
  CountText = Views::PutText(*this, {}, "Count", "(4/8)", Resources::FontN22(), kDark,
                             Views::AlignHorzLeft | Views::AlignVertCenter);
  // The count starts right of all eight slots until Refresh places it. PlaceToolName returns at
  // once here, since ToolText and the device icons are not made yet.
  PlaceCount(kIcons);
  ToolText = Views::PutText(*this, kToolBox, "CurrentTool", "unselected", Resources::FontE25(), kDark);
  ToolText->SetEllipsis(true);  // only a name wider than all the room left
  for (int i = 0; i < kIcons; i++) {
    DevIcons[i] = Views::PutImage(*this, {kDevX + i * kSlot, 0, kDevX + (i + 1) * kSlot, 40}, "DeviceIcon",
                                  "BitmapCommonIcons30", 81, kDark);
    // Device icons stay hidden until RefreshDevs gives them a frame.
    DevIcons[i]->SetVisible(false);
  }
  ClockText = Views::PutText(*this, {kClockX, 0, 1270, 40}, "Clock", "", Resources::FontN22(), kDark,
                             Views::AlignHorzRight | Views::AlignVertCenter);

  // The clock text is rewritten on each tick of this timer.
  ClockTimer = Core::New<Core::Timer>();
  ClockTimer->SetPeriod(1000);
  ClockTimer->SetBegin(10);
  ClockTimer->OnTrigger = Core::Slot(self, &StatusBar::TimerHandler);
  ClockTimer->SetEnabled(true);
  // Not enabled here. OnUpdateBstStatus turns it on for a failed tray, and RefreshDevs reads its
  // enabled state as the tray's failed flag.
  BstBlinkTimer = Core::New<Core::Timer>();
  BstBlinkTimer->SetPeriod(500);
  BstBlinkTimer->OnTrigger = Core::Slot(self, &StatusBar::BstBlinkTimerProc);

  // Builds one handler per device event, routing it to a member method; each is stored in a member
  // below.
  auto handler = [&](const Core::Ref<Core::SystemEvent>& ev, void (StatusBar::*m)(Core::Object*)) {
    auto h = Core::New<Core::SystemEventHandler>();
    h->OnEvent = Core::Slot(self, m);
    h->SetEvent(ev);
    return h;
  };
  RegtoolsHandler = handler(dev->UpdateRegtoolsEvent, &StatusBar::Refresh);
  InitDoneHandler = handler(dev->EwInitDoneEvent, &StatusBar::Refresh);
  BstHotplugHandler = handler(dev->BstHotplugEvent, &StatusBar::RefreshDevs);
  BstCommFailHandler = handler(dev->BstCommFailEvent, &StatusBar::OnUpdateBstStatus);
  DevsHandler = handler(dev->UpdateDevsEvent, &StatusBar::RefreshDevs);
  // The current tool's name follows the device's "CurrTdx" property.
  Core::AttachObserver(Core::Slot(self, &StatusBar::OnCurrTdxObs), dev.get(), "CurrTdx");
}

void StatusBar::TimerHandler(Core::Object*) {
  auto t = Application::Device()->GetTime();
  // The time is written as year-month-day hours:minutes:seconds, the last five padded: 9, 5 and 7
  // give "09:05:07".
  ClockText->SetString(Core::FromInt(t->Year) + u"-" + Two(t->Month) + u"-" + Two(t->Day) + u" " + Two(t->Hour) +
                       u":" + Two(t->Minute) + u":" + Two(t->Second));
}

void StatusBar::PlaceCount(int32_t tools) {
  // The count sits right after the last shown tool icon: 3 tools give x 130 and a box from 130 to
  // 210.
  int32_t x = kIconsX + tools * kSlot;
  CountText->SetBounds({x, 0, x + kCountWidth + 30, 40});
  PlaceToolName();
}

void StatusBar::PlaceToolName() {
  if (!ToolText || !DevIcons[0]) return;
  // The width is measured on the text as displayed and rounded up.
  const int32_t width = int32_t(std::ceil(ToolText->GetFont()->TextWidth(Views::DisplayText(ToolText->GetString()))));
  Core::Rect box = kToolBox;
  // A name that fits keeps the whole fixed box. A longer one is centred on it where there is room,
  // pulled left to end before the limit and never started left of the count. Example: 2 device
  // icons give right = 1010 - 10 - 90 = 910; a 400-wide name is centred at 400 + (280 - 400)/2 =
  // 340, giving the box 340 to 740.
  if (width > kToolBox.W()) {
    // The count's text end plus a 16 gap.
    const int32_t left = CountText->Bounds().x1 + CountText->GetContentSize().x + kCountGap;
    const int32_t right = kClockX - kToolGap - (DevCount > 0 ? DevCount * kSlot + kToolGap : 0);
    const int32_t x1 = std::max(left, std::min(kToolBox.x1 + (kToolBox.W() - width) / 2, right - width));
    box = {x1, 0, std::min(right, x1 + width), 40};
  }
  ToolText->SetBounds(box);
  // The device icons start at 690, or 10 past the name's box when that reaches further: the box
  // ending at 740 puts them at 750.
  const int32_t devX = std::max(kDevX, box.x2 + kToolGap);
  for (int i = 0; i < kIcons; i++) DevIcons[i]->SetBounds({devX + i * kSlot, 0, devX + (i + 1) * kSlot, 40});
}

void StatusBar::Refresh(Core::Object*) {
  auto dev = Application::Device();
  // At most eight tools. A missing record ends the list there, and later slots are hidden as if
  // there were no more tools.
  int32_t n = std::min<int32_t>(dev->GetRegtoolsLen(), kIcons), connected = 0;
  for (int32_t i = 0; i < n; i++) {
    auto tool = dev->GetRegToolInfo(i);
    if (!tool) {
      n = i;
      break;
    }
    ToolIcons[i]->SetVisible(true);
    ToolIcons[i]->SetFrameNumber(Unit::ToolIconFrame(tool->ModelType));
    // The tint starts grey before ToolStatusTint is applied.
    Graphics::Color tint = Palette::Grey;
    Unit::ToolStatusTint(Unit::ToolStatusOfState(tool->State), tint);
    ToolIcons[i]->SetColor(tint);
    // Only state 3 counts as connected.
    if (tool->State == 3) connected++;
  }
  for (int32_t i = n; i < kIcons; i++) ToolIcons[i]->SetVisible(false);
  // For example, two tools in state 3 out of five shown give "(2/5)".
  CountText->SetString(u"(" + Core::FromInt(connected) + u"/" + Core::FromInt(n) + u")");
  PlaceCount(n);
}

void StatusBar::OnCurrTdxObs(Core::Object*) {
  auto dev = Application::Device();
  int32_t tdx = dev->OnGetCurrTdx();
  // -1 means no tool is current.
  ToolText->SetString(tdx != -1 ? Views::Literal(dev->GetTdxToolName(tdx)) : u"unselected");
  PlaceToolName();
}

void StatusBar::RefreshDevs(Core::Object*) {
  auto dev = Application::Device();
  int32_t used = 0;
  // Each call fills the next free device slot, so icons pack left in the order drives, tray, input
  // device, Wi-Fi.
  auto next = [&](int32_t frame, Graphics::Color color) {
    auto& icon = DevIcons[used++];
    icon->SetFrameNumber(frame);
    icon->SetColor(color);
    icon->SetVisible(true);
  };
  for (int32_t d = 0, n = dev->GetDrvsLen(); d < n && used < kIcons; d++)
    next(dev->GetDrvDev(d) == u"mmcblk1p1" ? 82 : 81, kDark);
  if (dev->IsBstConnect() == 1) {
    if (used < kIcons) {
      // The tray's slot is recorded so the comm-fail event and the blink timer find its icon. A
      // tray still failing keeps the failed frame and red.
      BstIconSlot = used;
      bool failed = BstBlinkTimer->Enabled();
      next(failed ? 83 : 80, failed ? kTrayFailed : kDark);
    }
  } else {
    // Without a tray, its blinking stops and no slot is targeted.
    BstIconSlot = -1;
    BstBlinkTimer->SetEnabled(false);
  }
  // Added when CheckFileDirExist returns 0 for the input event node.
  if (used < kIcons && dev->CheckFileDirExist(u"/dev/input/event1") == 0) next(58, kDark);
  if (used < kIcons && dev->IsWifiConnected() == 1) next(14, kDark);
  for (int32_t i = used; i < kIcons; i++) DevIcons[i]->SetVisible(false);
  // DevCount sets how far right a long tool name may reach.
  DevCount = used;
  PlaceToolName();
}

void StatusBar::OnUpdateBstStatus(Core::Object* sender) {
  // The event's data comes in the handler's Context as a BstHotplug. It is ignored when no slot
  // shows the tray or the context is of another kind.
  auto h = dynamic_cast<Core::SystemEventHandler*>(sender);
  auto data = h ? std::dynamic_pointer_cast<Unit::BstHotplug>(h->Context) : nullptr;
  if (BstIconSlot < 0 || !data) return;
  auto& icon = DevIcons[BstIconSlot];
  // State 1 shows the failed frame in red and starts blinking. Any other state shows the steady
  // frame and makes it visible again, since blinking may have left it hidden.
  if (data->State == 1) {
    icon->SetFrameNumber(83);
    icon->SetColor(kTrayFailed);
    BstBlinkTimer->SetEnabled(true);
  } else {
    icon->SetFrameNumber(80);
    icon->SetColor(kDark);
    icon->SetVisible(true);
    BstBlinkTimer->SetEnabled(false);
  }
}

void StatusBar::BstBlinkTimerProc(Core::Object*) {
  // Each tick flips the tray icon's visibility while the blink timer runs.
  if (BstIconSlot >= 0) DevIcons[BstIconSlot]->SetVisible(!DevIcons[BstIconSlot]->Visible());
}

}  // namespace Page
