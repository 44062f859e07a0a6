// A parameter group page: one group of the current tool's parameter map,
// read from the tool (values, minima at +1000, maxima at +2000, one request
// per address range) and shown as rows in two lists. The rows write their
// changes and ask the page to refresh, so it always shows what the tool holds.
// The pages differ in group, column (preset), layout and row loading.
#pragma once

#include "gui/unit/page_no_selector.hpp"
#include "gui/unit/param_wrapper.hpp"
#include "kit/core/list.hpp"

namespace Page {

class ParamGroupPage : public Core::Group {
 public:
  struct Layout {
    int32_t group;
    bool selector;            // a preset tab bar below the lists
    Core::Rect left, right;   // the two lists
    Core::Rect dragLeft, dragRight;  // empty: the list cannot be dragged
    bool extraLeft;           // an odd item goes to the left list
  };
  static constexpr int32_t kRowHeight = 60;

  void Init() override;
  virtual void Refresh();
  void RefreshAction(Core::Object* sender);
  void OnLoadLeft(Core::Object* sender);
  void OnLoadRight(Core::Object* sender);

  // Reads every address range of a group's column: values, minima, maxima.
  static void ReadGroup(int32_t type, int32_t group, int32_t column);
  // The current tool's model type.
  static int32_t CurrentType();

  int32_t Type = 0, Group = 0, Column = 0;
  int32_t NoItems = 0, LeftRows = 0;
  Core::Ref<Views::Rectangle> Background;
  Core::Ref<Unit::PageNoSelector> Selector;
  Core::Ref<Core::SlideTouchHandler> LeftSlide, RightSlide;
  Core::Ref<Core::VerticalList> LeftList, RightList;

 protected:
  virtual Layout GetLayout() const = 0;
  // Picks Group for this refresh; false ends the refresh with nothing changed.
  virtual bool ChooseGroup();
  virtual void LoadRow(Unit::ParamWrapper& row, int32_t item, bool left);
  // Row settings common to every page: class, title, register, refresh slot,
  // the editor's own data (labels, decimals, list).
  void LoadCommon(Unit::ParamWrapper& row, int32_t item);
  void LoadLimits(Unit::ParamWrapper& row);
  // Fills the two lists with rows for NoItems items.
  void FillLists();
  Core::Ref<Core::VerticalList> MakeList(const Core::Rect& r, const Core::Rect& drag,
                                         Core::Ref<Core::SlideTouchHandler>& slide,
                                         void (ParamGroupPage::*load)(Core::Object*));
};

}  // namespace Page
