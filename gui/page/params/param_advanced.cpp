/*
 * Picks the map group the advanced page shows, and makes the left list's "Mode" row refresh the
 * page when it changes. Tools with no mode groups, or with newer maps at meta version v1.0 to
 * v1.2, use group 3. Others read the first register of group 4's first range in this column and
 * use group 4 plus its value.
 */
#include "gui/page/params/param_advanced.hpp"

#include "gui/application/current_device.hpp"
#include "native/model.h"

namespace Page {

bool ParamAdvanced::ChooseGroup() {
  auto dev = Application::Device();
  auto maps = Application::CurrentDevice();
  uint8_t modes = ToolModel_Get(Type)->modeGroups;
  bool plain = modes == TOOL_MODES_NONE;
  if (modes == TOOL_MODES_NEWER_MAPS) {
    Core::String v = maps->XmapGet_Meta_Version(Type);
    plain = v == u"v1.0" || v == u"v1.1" || v == u"v1.2";
  }
  if (plain) {
    Group = 3;
    return true;
  }
  // With no range in this column, the lists are emptied, dragging and the tab bar are switched
  // off, and false stops the refresh.
  if (maps->XmapGet_ParamGroup_NoAddrSpace(Type, kModeGroup, Column) < 1) {
    NoItems = 0;
    LeftList->SetNoOfItems(0);
    RightList->SetNoOfItems(0);
    for (auto& s : {LeftSlide, RightSlide}) s->SetEnabled(false);
    Selector->SetVisible(false);
    Selector->SetEnabled(false);
    return false;
  }
  auto range = maps->XmapGet_ParamGroup_AddrSpace(Type, kModeGroup, Column, 0);
  if (range->Start > 0 && range->Count > 0) dev->MbusRead(range->Start, 1);
  int32_t mode = dev->MbusGetData(range->Start);
  if (mode < 0 || mode > 4) return false;
  // A mode of 2 gives group 6. A value outside 0 to 4 has already ended the refresh, keeping the
  // previous group.
  Group = kModeGroup + mode;
  return true;
}

void ParamAdvanced::LoadRow(Unit::ParamWrapper& row, int32_t item, bool left) {
  LoadCommon(row, item);
  if (left && Group >= kModeGroup && Group <= kModeGroup + 4 && row.Title == u"Mode")
    if (auto lb = row.EditorAs<Unit::ParamListbox>())
      lb->Box->OnChange = Core::Slot(SelfAs<ParamGroupPage>(), &ParamGroupPage::RefreshAction);
  LoadLimits(row);
}

}  // namespace Page
