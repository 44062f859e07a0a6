// The box of a tool parameter whose values are named options of a parameter
// map: shows the option of the register's cached value and, touched, opens
// the select box (kinds 2 and 6) or the check list (kind 4). A choice in the
// select box is written to the current tool and read back at once.
#pragma once

#include "gui/application/carriers.hpp"
#include "kit/core/touch.hpp"
#include "kit/views/frame.hpp"
#include "kit/views/image.hpp"
#include "kit/views/text.hpp"

namespace Unit {

// The choosers of the parameter maps, complete where the maps are
// (list_box_map.cpp).
class CheckList;
class SelectBox;

class ListBox : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  virtual void OnSetTheme(int32_t theme);
  virtual void OnSetDisabled(bool disabled);

  // Binds the box to a map item and its register Addrs[index] and shows the
  // value (list_box_map.cpp, with the choosers below).
  void Refresh(int32_t type, int32_t group, int32_t item, int32_t index);
  void TouchHandler(Core::Object* sender);
  void PresentSelectBox();
  void DismissSelectBox(Core::Object* sender);
  void PresentCheckList();
  void DismissCheckList(Core::Object* sender);

  // Kinds of map items.
  static constexpr int32_t kKindList = 2, kKindMask = 4, kKindModel = 6;

  Core::Ref<Unit::SelectBox> SelectBox;
  Core::Ref<Unit::ParaItemDataList> ItemList;
  Core::Ref<Unit::CheckList> CheckList;
  Core::Slot OnTouch;
  Core::Slot OnChange;
  int32_t Theme = 0;
  int32_t MapType = -1, MapGroup = -1, MapItem = -1, AddrIndex = -1;
  int32_t HighValue = 0;
  bool ModelMode = false;
  bool Disabled = false;

  Core::Ref<Core::SimpleTouchHandler> Touch;
  Core::Ref<Views::Frame> Background;
  Core::Ref<Views::Frame> Border;
  Core::Ref<Views::Text> Text;
  Core::Ref<Views::Image> DropDown;

 private:
  // The register of the bound item, -1 when the index names none.
  int32_t Register() const;
  // Opens the select box or check list of the bound map item; set by Refresh,
  // so a box that is never bound to a map does not reach the map code.
  void OpenMapChooser();
  void (ListBox::*openMapChooser_)() = nullptr;
  void Present(const Core::Ref<Core::Group>& chooser);
  static void Close(const Core::Ref<Core::Group>& chooser);
};

}  // namespace Unit
