/*
 * Fills the error code pop-up: a fixed table of code and description texts shown in a scrolling
 * list, one row per entry. Init lays out the frame, title, list, slide handler, scroll bar and
 * close button, and makes OnLoadItem the list's loader, which copies the entry for the list's
 * CurrentItem into an ErrorListItem. The codes are held as text and shown as they stand.
 */
#include "edition1/gui/page/operation/error_code_list.hpp"

#include "edition1/gui/unit/error_list_item.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace ed1 {

// The array's size is kRows, so the entry count and kRows change together: an extra entry does not
// compile, and the list shows exactly kRows rows.
const std::array<ErrorCodeList::Entry, ErrorCodeList::kRows> ErrorCodeList::kEntries = {{
    {u"104", u"Under voltage"},
    {u"105", u"Tranducer sensor error"},
    {u"108", u"Back up data read/write error"},
    {u"109", u"Detect over moter current"},
    {u"110", u"Current offset is out of range"},
    {u"111", u"Battery cell damaged"},
    {u"112", u"Over rotation speed than the set value"},
    {u"113", u"Screwdriver parameter data read error"},
    {u"114", u"The screwdriver is not compatible with the controller"},
    {u"115", u"Program itself can not recognize the controller information"},
    {u"116", u"System failed to read the data from I/O port by communication issue"},
    {u"118", u"When motor rotation is not monitored"},
    {u"120", u"Disconnect with AP"},
    {u"121", u"SD card writing error"},
    {u"122", u"SD card failure"},
    {u"123", u"Wi-Fi connect fail"},
    {u"200", u"Fail read or write parameter"},
    {u"201", u"Parameter Checksum error"},
    {u"220", u"Multi-sequence program error"},
    {u"300", u"Run time limit (Forward)"},
    {u"301", u"Run time limit (Reverse)"},
    {u"302", u"Model setting error"},
    {u"303", u"Model cancel"},
    {u"304", u"Motor stall by loosening failure"},
    {u"305", u"Torque up before ramp up"},
    {u"310", u"Time over in screw counting"},
    {u"311", u"Screw missing"},
    {u"330", u"Min Angle error"},
    {u"331", u"Target angle setting error"},
    {u"332", u"Target torque reached over the Max angle"},
    {u"333", u"No torque complete"},
    {u"334", u"Engaging torque detection fail"},
    {u"335", u"Converted torque error"},
    {u"336", u"Over torque error"},
    {u"337", u"Torque up at free speed"},
    {u"338", u"Thread tap max torque error"},
    {u"339", u"Thread tap min max range error"},
    {u"342", u"Holding time max angle"},
    {u"400", u"Ethernet port fail"},
    {u"401", u"Ethernet socket error"},
    {u"500", u"Over temperature"},
    {u"501", u"Over temperature Battery"},
}};

void ErrorCodeList::Init() {
  // The list runs from 90 to 610, 520 pixels, so 13 of the 42 rows of 40 pixels show at once; the
  // scroll bar sits just right of the list, from 1050 to 1076.
  constexpr int32_t w = 1100, h = 700, listTop = 90, listBottom = 610;
  SetBounds({0, 0, w, h});
  auto self = SelfAs<ErrorCodeList>();
  Background = Views::PutFrame(*this, {0, 0, w, h}, "Frame", "BitmapRoundRect", Palette::Panel);
  Icon = Views::PutImage(*this, {25, 20, 75, 70}, "Icon", "BitmapCommonIcons50", 40, Palette::Ink);
  Title = Views::PutText(*this, {90, 15, w - 20, 75}, "Title", "KJ(V) / LN(V) Error code description",
                         Resources::FontE30(), Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  List = Core::Put<Core::VerticalList>(*this, {25, listTop, w - 55, listBottom}, "List");
  List->SetItemHeight(kRowHeight);
  List->SetItemClass<ErrorListItem>();
  List->OnLoadItem = Core::Slot(self, &ErrorCodeList::OnLoadItem);
  // The slide handler covers exactly the list's bounds, so a drag anywhere on the list reaches it.
  Slide = Core::Put<Core::SlideTouchHandler>(*this, List->Bounds(), "Slide");
  List->SetSlideHandler(Slide);
  ScrollBar = Core::Put<WidgetSet::VerticalScrollbar>(*this, {w - 50, listTop, w - 24, listBottom}, "ScrollBar");
  ScrollBar->SnapNext = kRowHeight;
  WidgetSet::CoupleScrollbar(List, ScrollBar);
  // The button is 150 pixels wide, centred on the pop-up's width.
  CloseButton = Core::Put<WidgetSet::PushButton>(*this, {w / 2 - 75, 630, w / 2 + 75, 680}, "CloseButton");
  CloseButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  CloseButton->SetLabel("Close");
  // The row count is set last, after the item height, class and loader; offset 0 opens the list at
  // the first entry, code 104.
  List->SetNoOfItems(kRows);
  List->SetScrollOffset(0);
}

void ErrorCodeList::OnLoadItem(Core::Object*) {
  auto row = std::dynamic_pointer_cast<ErrorListItem>(List->CurrentView);
  int32_t k = List->CurrentItem;
  // A view of another class or an index outside 0 to 41 leaves the row untouched.
  if (!row || k < 0 || k >= kRows) return;
  row->CodeText->SetString(kEntries[(size_t)k].code);
  row->DescText->SetString(kEntries[(size_t)k].description);
  // Each row spans the list's full width, 1020 pixels, and one row height.
  row->SetSize({List->Bounds().W(), kRowHeight});
}

}  // namespace ed1
