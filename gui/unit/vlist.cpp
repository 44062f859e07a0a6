/*
 * A full-screen pick list. A scrim and an outside touch handler cover the screen, and a framed
 * VerticalList inside kListRect has its own slide handler and tap handler on top. The list's rows
 * are VlistItems, which OnLoadItem fills from Items as the list asks for each row; OnSetNoItems
 * sets how many rows there are. A tap on a row selects it and signals OnSelect. A tap outside
 * clears the selection and signals OnSelect as well.
 */
#include "gui/unit/vlist.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void VlistItem::Init() {
  Background = Views::PutRect(*this, {}, "Background", Palette::Panel);
  Line = Core::New<Views::Line>();
  Line->SetColor(Palette::FaceGrey);
  Add(Line);
  Text = Views::PutText(*this, {}, "Text", "Text", Resources::FontN25(), Palette::Ink);
  // The default row is as wide as the list rectangle and kRowHeight high.
  SetBounds({0, 0, Vlist::kListRect.W(), Vlist::kRowHeight});
}

void VlistItem::UpdateLayout(Core::Point size) {
  Background->SetBounds({0, 0, size.x, size.y});
  Line->SetPoints({0, size.y - 1}, {size.x, size.y - 1});
  Text->SetBounds({0, 0, size.x, size.y});
}

void Vlist::Init() {
  auto self = SelfAs<Vlist>();
  SetBounds({0, 0, 1280, 800});
  Scrim = Core::Put<Unit::Scrim>(*this, {0, 0, 1280, 800}, "Scrim");
  // Outside taps and list taps both reach TouchHandler, which tells them apart by the sender.
  OutsideTouch = Core::Put<Core::SimpleTouchHandler>(*this, {0, 0, 1280, 800}, "OutsideTouch");
  OutsideTouch->OnRelease = Core::Slot(self, &Vlist::TouchHandler);
  Frame = Views::PutFrame(*this, kListRect.Inflate(4), "Frame", "BitmapRoundRect", Palette::White);
  List = Core::Put<Core::VerticalList>(*this, kListRect, "List");
  List->SetItemHeight(kRowHeight);
  List->SetItemClass<VlistItem>();
  List->OnLoadItem = Core::Slot(self, &Vlist::OnLoadItem);
  Slide = Core::Put<Core::SlideTouchHandler>(*this, kListRect, "Slide");
  List->SetSlideHandler(Slide);
  ListTouch = Core::Put<Core::SimpleTouchHandler>(*this, kListRect, "ListTouch");
  // Wipes up or down are this handler's retarget condition, which lets a vertical drag scroll the
  // list instead of counting as a tap.
  ListTouch->RetargetCondition = Core::WipeUp | Core::WipeDown;
  ListTouch->OnRelease = Core::Slot(self, &Vlist::TouchHandler);
}

void Vlist::OnSetNoItems(int32_t n) {
  NoItems = n;
  List->SetNoOfItems(n);
  // Invalidates every row so that rows already loaded are filled again for the new count.
  List->InvalidateAll();
}

void Vlist::OnLoadItem(Core::Object*) {
  auto row = std::dynamic_pointer_cast<VlistItem>(List->CurrentView);
  int32_t i = List->CurrentItem;
  if (!row || i < 0) return;
  // A row index past the end of Items shows an empty text, so NoItems may be larger than Items.
  row->Text->SetString(i < int32_t(Items.size()) ? Items[i] : Core::String());
  row->SetSize({List->Bounds().W(), kRowHeight});
}

void Vlist::TouchHandler(Core::Object* sender) {
  if (sender == ListTouch.get()) {
    if (!ListTouch->ReleasedOver()) return;  // slid off, or the touch became a scroll
    // A tap that hits no row gives -1. The selection is then cleared and OnSelect is not
    // signalled.
    int32_t row = List->TappedItem(*ListTouch);
    List->SetSelectedItem(row);
    if (row >= 0 && !OnSelect.IsNull()) Core::signal(OnSelect, this);
    return;
  }
  // A tap outside the list clears the selection, so OnSelect fires with no row selected.
  List->SetSelectedItem(-1);
  if (!OnSelect.IsNull()) Core::signal(OnSelect, this);
}

}  // namespace Unit
