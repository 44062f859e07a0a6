#include "gui/unit/list_box.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
constexpr int32_t kOptions = 99;
}  // namespace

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
  DropDown->SetBounds({w - 55, 5, w - 5, h - 5});
  Touch->SetBounds({0, 0, w, h});
}

void ListBox::OnSetTheme(int32_t theme) {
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
    OnSetTheme(Theme);
    Text->SetVisible(true);
  }
  SetEnabled(!disabled);
}

int32_t ListBox::Register() const {
  if (!ItemList || AddrIndex < 0 || AddrIndex >= ItemList->NoAddrs) return -1;
  return ItemList->Addrs[AddrIndex];
}

void ListBox::Refresh(int32_t type, int32_t group, int32_t item, int32_t index) {
  MapType = type;
  MapGroup = group;
  MapItem = item;
  AddrIndex = index;
  auto dev = Application::Device();
  ItemList = dev->XmapGet_ParamGroupItem_List(type, group, item);
  if (index < 0 || index > 98) return;
  int32_t addr = Register();
  uint16_t v = addr >= 0 ? dev->MbusGetData(addr) : 0;
  switch (ItemList->Kind) {
    case kKindList:
      Text->SetString(ItemList->Options[v % kOptions]);
      break;
    case kKindModel:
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

void ListBox::TouchHandler(Core::Object*) {
  Application::Device()->SoundTap();
  if (!OnTouch.IsNull()) {
    Core::signal(OnTouch, this);
    return;
  }
  if (MapType == -1 || MapGroup == -1 || MapItem == -1 || !ItemList) return;
  if (ItemList->Kind == kKindList || ItemList->Kind == kKindModel) {
    if (!SelectBox) PresentSelectBox();
  } else if (ItemList->Kind == kKindMask) {
    PresentCheckList();
  }
}

void ListBox::Present(const Core::Ref<Core::Group>& chooser) {
  if (Core::Root* root = GetRoot()) {
    root->PresentDialog(chooser);
    chooser->BeginModal();
  }
}

void ListBox::Close(const Core::Ref<Core::Group>& chooser) {
  chooser->EndModal();
  if (auto host = chooser->Owner()) host->DismissDialog(chooser);
}

void ListBox::PresentSelectBox() {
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
  auto box = SelectBox;
  SelectBox.reset();
  int32_t r = box->SelectedRow;
  int32_t a = Register();
  // Only a row that names an option (and, for the model bits, fits in them) is written.
  bool valid = r >= 0 && r < ItemList->NoOptions && a >= 0 && (!ModelMode || r < 16);
  if (valid) {
    if (ModelMode) {
      dev->MbusWrite(a, uint16_t(r << 12));
      dev->MbusRead(a, 1);
    } else {
      dev->MbusWrite(a, uint16_t(r));
      dev->MbusRead(a, 1);
      Text->SetString(ItemList->Options[dev->MbusGetData(a) % kOptions]);
    }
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
  CheckList->Mask = ItemList->NoAddrs > 0 ? dev->MbusGetData(ItemList->Addrs[0]) : 0;
  CheckList->Refresh();
  Present(CheckList);
}

void ListBox::DismissCheckList(Core::Object*) {
  Application::Device()->SoundTap();
  if (!CheckList) return;
  auto list = CheckList;
  CheckList.reset();
  Close(list);
}

}  // namespace Unit
