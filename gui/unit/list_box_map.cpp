// The list box bound to a parameter-map item (the current edition's maps):
// its value's option, and the select box or check list it opens.
#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "gui/unit/check_list.hpp"
#include "gui/unit/list_box.hpp"
#include "gui/unit/select_box.hpp"

namespace Unit {

namespace {
// Options are indexed modulo this count, so any 16-bit register value picks an index from 0 to 98;
// a cached 100, for example, shows option 1.
constexpr int32_t kOptions = 99;
}  // namespace

// Stores the binding first so the choosers opened later copy it, and installs OpenMapChooser
// before the index check; an index outside 0..98 leaves the text as it was.
void ListBox::Refresh(int32_t type, int32_t group, int32_t item, int32_t index) {
  MapType = type;
  MapGroup = group;
  MapItem = item;
  AddrIndex = index;
  auto dev = Application::Device();
  auto maps = Application::CurrentDevice();
  ItemList = maps->XmapGet_ParamGroupItem_List(type, group, item);
  openMapChooser_ = &ListBox::OpenMapChooser;
  if (index < 0 || index > 98) return;
  int32_t addr = Register();
  // With no register the value counts as 0.
  uint16_t v = addr >= 0 ? dev->MbusGetData(addr) : 0;
  switch (ItemList->Kind) {
    case kKindList:
      Text->SetString(ItemList->Options[v % kOptions]);
      break;
    case kKindModel:
      // Model items keep their option in the top four bits: a cached 0x3000 gives HighValue 3.
      HighValue = v >> 12;
      Text->SetString(ItemList->Options[HighValue % kOptions]);
      break;
    case kKindMask:
      Text->SetString(u"Select...");
      break;
    default:
      break;
  }
}

// A touch while the select box is already up opens nothing; the check list guards itself in
// PresentCheckList.
void ListBox::OpenMapChooser() {
  if (ItemList->Kind == kKindList || ItemList->Kind == kKindModel) {
    if (!SelectBox) PresentSelectBox();
  } else if (ItemList->Kind == kKindMask) {
    PresentCheckList();
  }
}

void ListBox::PresentSelectBox() {
  // The box gets the same map binding as this one and builds its rows through its own Refresh
  // before it is presented; its close slot leads back to DismissSelectBox.
  SelectBox = Core::New<Unit::SelectBox>();
  SelectBox->CloseSlot = Core::Slot(SelfAs<ListBox>(), &ListBox::DismissSelectBox);
  SelectBox->MapType = MapType;
  SelectBox->MapGroup = MapGroup;
  SelectBox->MapItem = MapItem;
  SelectBox->AddrIndex = AddrIndex;
  SelectBox->Refresh();
  Present(SelectBox);
}

void ListBox::DismissSelectBox(Core::Object*) {
  auto dev = Application::Device();
  dev->SoundTap();
  if (!SelectBox) return;
  // The member is cleared before anything else so a second close signal finds no box and returns;
  // the local reference keeps the box alive until Close.
  auto box = SelectBox;
  SelectBox.reset();
  int32_t r = box->SelectedRow;
  int32_t a = Register();
  // Only a row that names an option (and, for the model bits, fits in them) is written.
  bool valid = r >= 0 && r < ItemList->NoOptions && a >= 0 && (!ModelMode || r < 16);
  if (valid) {
    if (ModelMode) {
      // Model mode writes the row into the top four bits and zeroes the low twelve: row 5 writes
      // 0x5000.
      dev->MbusWrite(a, uint16_t(r << 12));
      dev->MbusRead(a, 1);
    } else {
      dev->MbusWrite(a, uint16_t(r));
      // Reading the register back makes the text show the value the tool now holds rather than the
      // row that was written.
      dev->MbusRead(a, 1);
      Text->SetString(ItemList->Options[dev->MbusGetData(a) % kOptions]);
    }
    // OnChange is signalled only after a write; a row outside the options closes the box silently.
    Core::signal(OnChange, this);
  }
  Close(box);
}

void ListBox::PresentCheckList() {
  if (CheckList) return;
  auto dev = Application::Device();
  CheckList = Core::New<Unit::CheckList>();
  CheckList->CloseSlot = Core::Slot(SelfAs<ListBox>(), &ListBox::DismissCheckList);
  CheckList->MapType = MapType;
  CheckList->MapGroup = MapGroup;
  CheckList->MapItem = MapItem;
  // The check list starts from the cached value of the item's first register, or from 0 when the
  // item lists no registers.
  CheckList->Mask = ItemList->NoAddrs > 0 ? dev->MbusGetData(ItemList->Addrs[0]) : 0;
  CheckList->Refresh();
  Present(CheckList);
}

void ListBox::DismissCheckList(Core::Object*) {
  Application::Device()->SoundTap();
  if (!CheckList) return;
  auto list = CheckList;
  // Cleared before Close for the same reason as the select box: a repeated close signal returns
  // early.
  CheckList.reset();
  Close(list);
}

}  // namespace Unit
