/*
 * Builds the error panel (title, a No/Code/Description header and a list of eight rows) and fills
 * the rows from Modbus registers. Init must run first. Refresh reads kErrors registers from
 * kFirstReg, records the current tool's model type in ModelType and makes the list reload every
 * row. The list then calls OnLoadItems once for each row. That method reads the row's register
 * value and looks up a description for ModelType, so all eight rows describe the tool as it was at
 * the last refresh.
 */
#include "gui/page/monitor/monitor_error.hpp"

#include "gui/application/device.hpp"
#include "gui/application/edition.hpp"
#include "gui/unit/error_item.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

constexpr Graphics::Color kLine = Palette::BorderGrey;
constexpr int32_t kRowH = 50;

// Adds a line from a to b in the table's border colour to owner; Init uses it for the header's two
// column dividers and its bottom rule.
void PutLine(Core::Group& owner, Core::Point a, Core::Point b) {
  auto l = Core::New<Views::Line>();
  l->SetPoints(a, b);
  l->SetColor(kLine);
  owner.Add(l);
}

}  // namespace

void MonitorError::Init() {
  SetBounds({0, 0, 1090, 760});
  auto self = SelfAs<MonitorError>();
  Background = Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  Title = Views::PutText(*this, {30, 20, 1060, 70}, "Title", "Displays up to 8 recent errors", Resources::FontN25(),
                         Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  Body = Views::PutRect(*this, {30, 80, 1060, 730}, "Body", Graphics::White);
  HeaderBand = Views::PutRect(*this, {30, 80, 1060, 130}, "HeaderBand", Palette::TileGrey);
  NoHeading = Views::PutText(*this, {30, 80, 110, 130}, "NoHeading", "No", Resources::FontN22(), Palette::Ink);
  CodeHeading = Views::PutText(*this, {110, 80, 310, 130}, "CodeHeading", "Code", Resources::FontN22(), Palette::Ink);
  DescHeading = Views::PutText(*this, {320, 80, 1060, 130}, "DescHeading", "Description", Resources::FontN22(),
                               Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  PutLine(*this, {110, 80}, {110, 130});
  PutLine(*this, {310, 80}, {310, 130});
  PutLine(*this, {30, 130}, {1060, 130});
  TableFrame = Core::Put<Views::Border>(*this, {30, 80, 1060, 730}, "TableFrame");
  TableFrame->SetColor(kLine);

  // The list starts at y 131, one pixel below the header rule at 130, so its rows never cover the
  // rule. It ends at the body's bottom, 730, which leaves room for more than the eight 50-pixel
  // rows.
  List = Core::Put<Core::VerticalList>(*this, {30, 131, 1060, 730}, "List");
  List->SetItemHeight(kRowH);
  List->SetItemClass<Unit::ErrorItem>();
  // The list calls this once for each row it loads, with CurrentView and CurrentItem set to that
  // row, which is what OnLoadItems reads.
  List->OnLoadItem = Core::Slot(self, &MonitorError::OnLoadItems);
}

void MonitorError::Refresh() {
  auto dev = Application::Device();
  // The edition's map parser is optional and runs only when one is set.
  if (auto prepare = Application::GuiEdition().prepareMaps) prepare();
  ModelType = dev->GetToolType_ByTdx(dev->OnGetCurrTdx());
  dev->MbusRead(kFirstReg, kErrors);
  // InvalidateAll is needed even though the count is always kErrors, because otherwise unchanged
  // rows would keep the values of the previous read.
  List->SetNoOfItems(kErrors);
  List->InvalidateAll();
}

void MonitorError::OnLoadItems(Core::Object*) {
  // A row view that is not an ErrorItem is left as it is.
  auto row = std::dynamic_pointer_cast<Unit::ErrorItem>(List->CurrentView);
  if (!row) return;
  auto dev = Application::Device();
  int32_t i = List->CurrentItem;
  int32_t code = dev->MbusGetData(kFirstReg + i);
  // A describer set on this page takes precedence over the edition's tool error texts.
  auto describe = Describe ? Describe : Application::GuiEdition().toolErrorText;
  // Code 0, or no describer at all, gives an empty description.
  row->ShowError(i, code, code != 0 && describe ? describe(ModelType, code) : Core::String());
  if (WholeDescriptions) row->FitWhole();
  // The bottom line is hidden only on the last row and only when LastRowLine is false: for i = 7,
  // 7 < kErrors - 1 is false, so LastRowLine alone decides.
  row->Lines[2]->SetVisible(LastRowLine || i < kErrors - 1);
  row->SetSize({List->Bounds().W(), kRowH});
}

}  // namespace Page
