// The drive drop-down of the file browser: internal storage, then every drive
// found under /media, kept current while open. Both touch areas (the list and
// the screen around it) lead to slots the owner writes; the owner reads the
// row at the touch with DrvAt.
#pragma once

#include "gui/unit/scrim.hpp"
#include "kit/core/list.hpp"
#include "kit/views/views.hpp"

namespace Unit {

class DrvItem : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  void UpdateViewState(uint32_t state) override;

  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Views::Line> Line;
  Core::Ref<Views::Text> Name;
};

class SelectDrvs : public Core::Group {
 public:
  void Init() override;

  void RefreshDrvList(Core::Object* sender);
  void OnLoadDrvs(Core::Object* sender);
  void onDrvUpdate(Core::Object* sender);
  // The row the list area was tapped on (pressed and lifted on it), -1 when none.
  int32_t DrvAt() const;
  // What a row shows: "internal storage", "Micro SD" or "USB storage".
  static Core::String RowName(int32_t row);

  static constexpr int32_t kRowHeight = 60, kWidth = 600;
  static constexpr Core::Point kOrigin = {20, 70};

  Core::Ref<Unit::Scrim> Scrim;
  Core::Ref<Core::SimpleTouchHandler> OutsideArea;
  Core::Ref<Views::Frame> Frame;
  Core::Ref<Core::VerticalList> DrvList;
  Core::Ref<Core::SimpleTouchHandler> ListArea;
  Core::Ref<Core::SystemEventHandler> DrvEventHandler;
};

}  // namespace Unit
