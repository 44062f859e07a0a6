/*
 * Builds the drive drop-down: a scrim, a full-screen outside touch area, then a framed list and a
 * list touch area placed at kOrigin. RefreshDrvList sizes the list, the touch area and the frame
 * to the drive count plus one row for internal storage. It runs at Init and again on each
 * drive-update system event, through onDrvUpdate. OnLoadDrvs fills each row on demand from
 * RowName, and DrvAt maps a tap on the list area to a row.
 */
#include "gui/unit/select_drvs.hpp"

#include "gui/application/device.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void DrvItem::Init() {
  Background = Views::PutRect(*this, {}, "Background", Palette::Transparent);
  Line = Core::New<Views::Line>();
  Line->SetColor(Palette::FaceGrey);
  Add(Line);
  Name = Views::PutText(*this, {}, "Name", "Drive name", Resources::FontN25(), Palette::Ink,
                        Views::AlignHorzLeft | Views::AlignVertCenter);
  Name->SetPadding(20);
  // This is the default row size; OnLoadDrvs resizes each loaded row to the same kWidth by
  // kRowHeight.
  SetBounds({0, 0, SelectDrvs::kWidth, SelectDrvs::kRowHeight});
}

void DrvItem::UpdateLayout(Core::Point size) {
  Background->SetBounds({0, 0, size.x, size.y});
  Name->SetBounds({0, 0, size.x, size.y});
  // The separator sits on the row's last pixel line, so stacked rows are divided without
  // overlapping the next row.
  Line->SetPoints({0, size.y - 1}, {size.x, size.y - 1});
}

void DrvItem::UpdateViewState(uint32_t state) {
  // A selected row gets the panel colour at alpha 128; the other rows stay transparent.
  Background->SetColor((state & Core::StateSelected) ? Graphics::WithAlpha(Palette::Panel, 128) : Palette::Transparent);
}

void SelectDrvs::Init() {
  auto self = SelfAs<SelectDrvs>();
  SetBounds({0, 0, 1280, 800});
  Scrim = Core::Put<Unit::Scrim>(*this, {0, 0, 1280, 800}, "Scrim");
  OutsideArea = Core::Put<Core::SimpleTouchHandler>(*this, {0, 0, 1280, 800}, "OutsideArea");
  Frame = Views::PutFrame(*this, {}, "Frame", "BitmapRoundRect", Palette::White);
  DrvList = Core::Put<Core::VerticalList>(*this, {}, "DrvList");
  DrvList->SetItemHeight(kRowHeight);
  DrvList->SetItemClass<DrvItem>();
  DrvList->OnLoadItem = Core::Slot(self, &SelectDrvs::OnLoadDrvs);
  ListArea = Core::Put<Core::SimpleTouchHandler>(*this, {}, "ListArea");
  DrvEventHandler = Core::New<Core::SystemEventHandler>();
  DrvEventHandler->OnEvent = Core::Slot(self, &SelectDrvs::onDrvUpdate);
  DrvEventHandler->SetEvent(Application::Device()->DrvUpdateNotifierEvent);
  RefreshDrvList(nullptr);
}

void SelectDrvs::RefreshDrvList(Core::Object*) {
  int32_t n = Application::Device()->GetDrvsLen() + 1;
  // The height grows with the drive count. Two drives give n = 3 and a rect from (20, 70) to (620,
  // 250).
  Core::Rect r{kOrigin.x, kOrigin.y, kOrigin.x + kWidth, kOrigin.y + n * kRowHeight};
  DrvList->SetBounds(r);
  DrvList->SetNoOfItems(n);
  ListArea->SetBounds(r);
  // The frame is sized from the same rect, grown by Inflate(4), so it follows the list height on
  // every refresh.
  Frame->SetBounds(r.Inflate(4));
  DrvList->InvalidateAll();
}

void SelectDrvs::onDrvUpdate(Core::Object* sender) { RefreshDrvList(sender); }

Core::String SelectDrvs::RowName(int32_t row) {
  if (row == 0) return u"internal storage";
  // Row 0 is internal storage, so row i reads drive i - 1. The device mmcblk1p1 is shown as Micro
  // SD, and every other device as USB storage.
  return Application::Device()->GetDrvDev(row - 1) == u"mmcblk1p1" ? u"Micro SD" : u"USB storage";
}

void SelectDrvs::OnLoadDrvs(Core::Object*) {
  auto row = std::dynamic_pointer_cast<DrvItem>(DrvList->CurrentView);
  int32_t i = DrvList->CurrentItem;
  if (!row || i < 0) return;
  row->Name->SetString(RowName(i));
  row->SetSize({kWidth, kRowHeight});
}

int32_t SelectDrvs::DrvAt() const { return DrvList->TappedItem(*ListArea); }

}  // namespace Unit
