/*
 * Shows the device's Fet items as a scrolling table, under a header whose columns follow the
 * column switches at build time. A downward wipe or the close area raises OnClose. The hold button
 * freezes the rows: while a hold is on, Refresh only counts new items in HeldCount, and OnLoadItem
 * passes that count to the device along with each row index. Refresh while the panel has no owner
 * updates only the item count, and UpdateViewState loads the rows once the panel is presented.
 */
#include "gui/page/operation/operation_history.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/message_popups.hpp"
#include "native/operation.h"
#include "resources/palette.hpp"

namespace Page {

namespace {

constexpr int32_t kLeft = 10, kHeaderTop = 110, kTitleHeight = 60;
// Straight down and both downward diagonals all count as a closing wipe.
constexpr uint32_t kWipeDown = Core::WipeDown | Core::WipeDownLeft | Core::WipeDownRight;

Core::Ref<Views::Line> PutLine(Core::Group& owner, Core::Point a, Core::Point b) {
  auto l = Core::New<Views::Line>();
  l->SetPoints(a, b);
  l->SetColor(Palette::Grey);
  owner.Add(l);
  return l;
}

}  // namespace

void OperationHistory::Init() {
  SetBounds({0, 0, 1280, 800});
  auto self = SelfAs<OperationHistory>();
  // The status bar shows through the top 40 pixels.
  Background = Views::PutRect(*this, {0, 40, 1280, 800}, "Background", Palette::Panel);
  // This handler covers the whole panel below the status bar; the buttons placed after it still
  // take taps, and a downward wipe that starts on one of them is retargeted here.
  WipeHandler = Core::Put<Core::WipeTouchHandler>(*this, {0, 50, 1280, 800}, "WipeHandler");
  WipeHandler->Directions = kWipeDown;
  WipeHandler->OnWipe = Core::Slot(self, &OperationHistory::OnWipe);
  Views::PutRect(*this, {590, 50, 690, 56}, "Grip", Palette::Grey);

  auto button = [&](Core::Rect r, const char* name) {
    auto b = Core::Put<Core::SimpleTouchHandler>(*this, r, name);
    b->OnRelease = Core::Slot(self, &OperationHistory::OnRelease);
    b->RetargetCondition = kWipeDown;  // a wipe that starts on a button still closes
    return b;
  };
  CloseIcon = Views::PutImage(*this, {20, 55, 80, 105}, "CloseIcon", Core::Ref<Resources::Bitmap>(), 0, Palette::Ink);
  CloseArea = Core::Put<Core::SimpleTouchHandler>(*this, {10, 50, 90, 108}, "CloseArea");
  CloseArea->OnRelease = Core::Slot(self, &OperationHistory::OnCloseArea);
  CloseArea->SetEnabled(false);
  HoldIcon = Views::PutImage(*this, {1100, 60, 1160, 100}, "HoldIcon", "BitmapHoldIcon", 0);
  HoldButton = button({1090, 50, 1170, 108}, "HoldButton");
  ClearIcon = Views::PutImage(*this, {1190, 60, 1250, 100}, "ClearIcon", "BitmapCommonIcons40", 12, Palette::Ink);
  ClearButton = button({1180, 50, 1260, 108}, "ClearButton");

  // The header, built once from the column switches of now.
  auto on = Unit::FetColumnSwitches();
  Layout = Unit::FetColumnLayout(on);
  const int32_t y1 = kHeaderTop, y2 = kHeaderTop + kTitleHeight;
  Header = Views::PutRect(*this, {kLeft, y1, kLeft + Unit::kFetRowWidth, y2}, "Header", Palette::TileGrey);
  NoTitle = Views::PutText(*this, {kLeft, y1, kLeft + 70, y2}, "NoTitle", "No", Layout.face, Palette::Ink);
  TimeTitle = Views::PutText(*this, {kLeft + 70, y1, kLeft + Unit::kFetFixedWidth, y2}, "TimeTitle", "Time",
                             Layout.face, Palette::Ink);
  PutLine(*this, {kLeft + 70, y1}, {kLeft + 70, y2});
  PutLine(*this, {kLeft + Unit::kFetFixedWidth, y1}, {kLeft + Unit::kFetFixedWidth, y2});
  // x starts after the fixed No and Time columns and moves right by each enabled column's width,
  // while last keeps the rightmost enabled column. Each title is one pixel wider than its column,
  // so it reaches the divider drawn at x + w.
  int32_t x = kLeft + Unit::kFetFixedWidth, last = -1;
  for (int k = 0; k < Unit::kFetColumns; k++) {
    if (!on[k]) continue;
    int32_t w = Layout.widths[k];
    Titles[k] = Views::PutText(*this, {x, y1, x + w + 1, y2}, "Title", Unit::kFetColumnTable[k].title, Layout.face,
                               Palette::Ink);
    Titles[k]->SetWrapText(true);
    TitleLines[k] = PutLine(*this, {x + w, y1}, {x + w, y2});
    x += w;
    last = k;
  }
  // No divider is drawn after the rightmost column; with no column enabled, last stays -1 and
  // nothing is hidden.
  if (last >= 0) TitleLines[last]->SetVisible(false);

  List = Core::Put<Core::VerticalList>(
      *this, {kLeft, kListTop, kLeft + Unit::kFetRowWidth, kListTop + kRows * Unit::kFetRowHeight}, "List");
  List->SetItemHeight(Unit::kFetRowHeight);
  List->SetItemClass<Unit::FetItem>();
  List->OnLoadItem = Core::Slot(self, &OperationHistory::OnLoadItem);
  ListSlide = Core::Put<Core::SlideTouchHandler>(*this, List->Bounds(), "ListSlide");
  List->SetSlideHandler(ListSlide);
  ScrollBar = Core::Put<WidgetSet::VerticalScrollbar>(
      *this, {kLeft + Unit::kFetRowWidth, kListTop, 1280, List->Bounds().y2}, "ScrollBar");
  WidgetSet::CoupleScrollbar(List, ScrollBar);

  // The item count is taken at build time, and the list starts at offset 0, which is its top row.
  List->SetNoOfItems(Application::Device()->GetFetLen());
  List->SetScrollOffset(0);
}

void OperationHistory::OnLoadItem(Core::Object*) {
  auto row = std::dynamic_pointer_cast<Unit::FetItem>(List->CurrentView);
  if (!row) return;
  FetItem_t item;
  // During a hold, HeldCount goes to the device along with the row index; outside a hold it is 0.
  // When the device has no item for a row, that row is blanked.
  if (Application::Device()->GetFetItemFromTop(List->CurrentItem, Holding ? HeldCount : 0, item))
    row->Fill(item, Layout, Unit::FetColumnSwitches());
  else
    row->Blank();
}

void OperationHistory::ShowNewest() {
  rowsBehind_ = false;
  int32_t count = Application::Device()->GetFetLen();
  // The count is set only when it has changed; InvalidateAll then reloads every visible row, and
  // the offset goes back to the top.
  if (List->NoOfItems() != count) List->SetNoOfItems(count);
  List->InvalidateAll();
  List->SetScrollOffset(0);
}

void OperationHistory::Refresh() {
  // While a hold is on, the count and the rows stay as they were when the hold began; HeldCount
  // records how many refreshes have come since.
  if (Holding) {
    HeldCount++;
    return;
  }
  if (!Owner()) {
    // Only the count follows now; the rows are loaded when the panel is presented.
    rowsBehind_ = true;
    List->SetNoOfItems(Application::Device()->GetFetLen());
    return;
  }
  ShowNewest();
}

void OperationHistory::UpdateViewState(uint32_t) {
  // Catches up once after a Refresh that came while the panel had no owner; any other change of
  // state does nothing here.
  if (rowsBehind_ && Owner()) ShowNewest();
}

void OperationHistory::OnRelease(Core::Object* sender) {
  auto* b = dynamic_cast<Core::SimpleTouchHandler*>(sender);
  if (b && !b->ReleasedOver()) return;  // slid off, or the touch became a wipe
  auto dev = Application::Device();
  dev->SoundTap();
  if (sender == HoldButton.get()) {
    if (!Holding) {
      HeldCount = 0;
      Holding = 1;
      HoldIcon->SetFrameNumber(1);
    } else {
      // Leaving a hold resets HeldCount and at once shows the newest rows with the current count.
      Holding = 0;
      HeldCount = 0;
      HoldIcon->SetFrameNumber(0);
      ShowNewest();
    }
  } else if (sender == ClearButton.get()) {
    OpenConfirm(u"Clear ?", u"clear");
  }
}

void OperationHistory::OpenConfirm(const Core::String& text, const Core::String& tag) {
  Unit::OpenQuestion(*this, Confirm, {}, text, tag,
                     Core::Slot(SelfAs<OperationHistory>(), &OperationHistory::CloseConfirm));
}

void OperationHistory::CloseConfirm(Core::Object* sender) {
  if (!Confirm) return;
  auto dev = Application::Device();
  // Only the OK button on the "clear" question clears the device and empties the list; any other
  // button just closes the question, and the tap sound plays in both cases.
  if (sender == Confirm->OkButton.get() && Confirm->Tag == u"clear") {
    dev->ClearFet();
    List->SetNoOfItems(0);
  }
  dev->SoundTap();
  Unit::ClosePopup(Confirm);
}

void OperationHistory::OnWipe(Core::Object*) { Core::signal(OnClose, this); }

void OperationHistory::OnCloseArea(Core::Object* sender) {
  auto* b = dynamic_cast<Core::SimpleTouchHandler*>(sender);
  if (b && !b->ReleasedOver()) return;  // slid off, or the touch became a wipe
  Core::signal(OnClose, this);
}

}  // namespace Page
