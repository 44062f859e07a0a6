/*
 * Shows one day's fastening log, already parsed into g_viewer_log, as a full-screen table. The
 * column switches and their layout are read once in Init and kept in Shown and Layout, and
 * OnLoadItem passes them to every row, so the captions and the cells stay aligned. The list is
 * coupled to a slide handler and a scrollbar and reads the log in reverse. The close button asks
 * first; once confirmed, the device closes the log, the list is emptied and OnClose is signalled.
 */
#include "gui/page/monitor/log_viewer.hpp"

#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "gui/unit/message_popups.hpp"
#include "native/operation.h"
#include "resources/palette.hpp"

namespace Page {

namespace {

constexpr Graphics::Color kLine = Palette::BorderGrey;
constexpr int32_t kTitleHeight = 60;

// Adds a one-colour line, in the table's border grey, to owner and returns it.
Core::Ref<Views::Line> PutLine(Core::Group& owner, Core::Point a, Core::Point b) {
  auto l = Core::New<Views::Line>();
  l->SetPoints(a, b);
  l->SetColor(kLine);
  owner.Add(l);
  return l;
}

}  // namespace

void LogViewer::Init() {
  SetBounds({0, 0, 1280, 800});
  auto self = SelfAs<LogViewer>();
  // The status bar shows through the top 40 pixels.
  Background = Views::PutRect(*this, {0, 40, 1280, 800}, "Background", Palette::Panel);

  Shown = Unit::FetColumnSwitches();
  Layout = Unit::FetColumnLayout(Shown);
  // The header band is 60 px high from kHeaderTop: y 50..110, which ends exactly at kListTop.
  const int32_t y1 = kHeaderTop, y2 = kHeaderTop + kTitleHeight;
  HeaderBar = Views::PutRect(*this, {kLeft, y1, kLeft + Unit::kFetRowWidth, y2}, "HeaderBar", Graphics::Hex(0x007A57));
  NoTitle = Views::PutText(*this, {kLeft, y1, kLeft + 70, y2}, "NoTitle", "No", Layout.face, Graphics::White);
  TimeTitle = Views::PutText(*this, {kLeft + 70, y1, kLeft + Unit::kFetFixedWidth, y2}, "TimeTitle", "Time",
                             Layout.face, Graphics::White);
  // The separators start 10 px below the band's top edge.
  PutLine(*this, {kLeft + 70, y1 + 10}, {kLeft + 70, y2});
  PutLine(*this, {kLeft + Unit::kFetFixedWidth, y1 + 10}, {kLeft + Unit::kFetFixedWidth, y2});
  // Captions overlap their neighbours by one pixel, as the row cells do.
  int32_t right = kLeft + Unit::kFetFixedWidth, last = -1;
  for (int k = 0; k < Unit::kFetColumns; k++) {
    if (!Shown[k]) continue;
    // Each caption starts one pixel left of the previous right edge and ends w pixels past it. For
    // example, with right = 300 and a width of 100, the caption spans 299..400.
    int32_t left = right - 1;
    right = left + Layout.widths[k] + 1;
    Titles[k] = Views::PutText(*this, {left, y1, right, y2}, "Title", Unit::kFetColumnTable[k].title, Layout.face,
                               Graphics::White);
    Titles[k]->SetWrapText(true);
    // The last column type never gets a line, since it would lie on the frame.
    if (k < Unit::kFetColumns - 1) TitleLines[k] = PutLine(*this, {right, y1 + 10}, {right, y2});
    last = k;
  }
  // The divider after the last shown column would also lie on the frame, so it is hidden; it may
  // not exist when the last column type is the one shown.
  if (last >= 0 && TitleLines[last]) TitleLines[last]->SetVisible(false);

  // A day longer than the rows kept shows its newest, and a note under the
  // table says so.
  auto current = Application::CurrentDevice();
  const int32_t leftOut = current->GetLeftOutForViewer();
  // When rows were left out, the list loses one row height, which the note fills down to
  // kListBottom.
  const int32_t listBottom = leftOut > 0 ? kListBottom - Unit::kFetRowHeight : kListBottom;
  if (leftOut > 0) {
    const int32_t shown = current->GetLenForViewer();
    LeftOutLine = PutLine(*this, {kLeft, listBottom}, {kLeft + Unit::kFetRowWidth, listBottom});
    // The total is summed in 64 bits. For example, 500 shown and 120 left out reads "Only the
    // newest 500 of 620 rows are shown."
    LeftOutNote = Views::PutText(*this, {kLeft + 10, listBottom, 1230, kListBottom}, "LeftOutNote",
                                 u"Only the newest " + Core::FromInt(shown) + u" of " +
                                     Core::FromInt((int64_t)shown + leftOut) + u" rows are shown.",
                                 Resources::FontN19(), Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  }
  List = Core::Put<Core::VerticalList>(*this, {kLeft, kListTop, kLeft + Unit::kFetRowWidth, listBottom}, "List");
  List->SetItemHeight(Unit::kFetRowHeight);
  List->SetItemClass<Unit::FetItem>();
  List->OnLoadItem = Core::Slot(self, &LogViewer::OnLoadItem);
  ListSlide = Core::Put<Core::SlideTouchHandler>(*this, List->Bounds(), "ListSlide");
  List->SetSlideHandler(ListSlide);
  TableFrame = Core::Put<Views::Border>(*this, {kLeft, kHeaderTop, kLeft + Unit::kFetRowWidth, kListBottom},
                                        "TableFrame");
  TableFrame->SetColor(kLine);
  // Scrolling snaps to whole rows.
  ScrollBar = Core::Put<WidgetSet::VerticalScrollbar>(*this, {1257, 158, 1283, 734}, "ScrollBar");
  ScrollBar->SnapNext = Unit::kFetRowHeight;
  WidgetSet::CoupleScrollbar(List, ScrollBar);

  CloseCircle = Views::PutImage(*this, {1236, 755, 1276, 795}, "CloseCircle", "BitmapCircle40", 0, Palette::Ink);
  CloseIcon = Views::PutImage(*this, {1241, 760, 1271, 790}, "CloseIcon", "BitmapCommonIcons30", 26, Graphics::White);
  CloseTouch = Core::Put<Core::SimpleTouchHandler>(*this, {1233, 750, 1280, 800}, "CloseTouch");
  CloseTouch->OnRelease = Core::Slot(self, &LogViewer::OnRelease);

  // The count is set last, once the load slot and scrollbar are in place, and the offset goes to
  // the top, where the newest row is.
  List->SetNoOfItems(current->GetLenForViewer());
  List->SetScrollOffset(0);
}

void LogViewer::OnLoadItem(Core::Object*) {
  auto row = std::dynamic_pointer_cast<Unit::FetItem>(List->CurrentView);
  if (!row) return;
  // Row 0 shows the last line of the file.
  const size_t count = g_viewer_log.count;
  int32_t r = List->CurrentItem;
  FetItem_t item;
  // Row r reads entry count − 1 − r; for example, with 10 entries row 0 reads entry 9. A row out
  // of range, or one that cannot be fetched, is blanked.
  if (r >= 0 && (size_t)r < count && g_viewer_log.Get(count - 1 - (size_t)r, &item))
    row->Fill(item, Layout, Shown);
  else
    row->Blank();
  // Each loaded row is resized to the list's width.
  row->SetSize({List->Bounds().W(), Unit::kFetRowHeight});
}

void LogViewer::OnRelease(Core::Object* sender) {
  auto* b = dynamic_cast<Core::SimpleTouchHandler*>(sender);
  // Any sender other than a touch handler passes without the release check.
  if (b && !b->ReleasedOver()) return;
  Application::Device()->SoundTap();
  OpenConfirm(u"Close?", u"Close");
}

void LogViewer::OpenConfirm(const Core::String& message, const Core::String& tag) {
  Unit::OpenQuestion(*this, Confirm, {}, message, tag, Core::Slot(SelfAs<LogViewer>(), &LogViewer::CloseConfirm));
}

void LogViewer::CloseConfirm(Core::Object* sender) {
  if (!Confirm) return;
  auto dev = Application::Device();
  auto current = Application::CurrentDevice();
  dev->SoundTap();
  auto confirm = Unit::ClosePopup(Confirm);
  // Only OK on the "Close" question closes the viewer; any other answer just dismisses the popup.
  if (sender == confirm->OkButton.get() && confirm->Tag == u"Close") {
    current->CloseLogForViewer();
    // The list is emptied right after the log is closed, so no row is loaded from the closed log.
    List->SetNoOfItems(0);
    Core::signal(OnClose, this);
  }
}

}  // namespace Page
