// The category menus down the left edge of the parameter screen: one tab per
// row of 84 px (icon and label), a highlight moved onto a tab when pressed,
// and the tab's keyword written through Outlet when released. The family of
// the current tool decides which menu is shown.
#pragma once

#include <vector>

#include "kit/core/touch.hpp"
#include "kit/views/views.hpp"

namespace Unit {

class ParamMenu : public Core::Group {
 public:
  struct Tab {
    const char* label;
    const char* keyword;
    const char* strip;
    int32_t frame;
  };

  void Init() override;

  void TouchOnPress(Core::Object* sender);
  void TouchOnRelease(Core::Object* sender);

  static constexpr int32_t kTabHeight = 84;

  Core::Outlet<Core::String> Outlet;
  std::vector<Core::Ref<Core::SimpleTouchHandler>> Touches;
  // The tabs, top to bottom.
  virtual const std::vector<Tab>& Tabs() const = 0;

  Core::Ref<Views::Frame> Background;
  Core::Ref<Views::Frame> Highlight;
  std::vector<Core::Ref<Views::Image>> Icons;
  std::vector<Core::Ref<Views::Text>> Labels;

 protected:
  // Where the highlight starts.
  virtual Core::Rect FirstHighlight() const { return TabArea(2); }
  static Core::Rect TabArea(int32_t k);

 private:
  int32_t TabOf(Core::Object* sender) const;
};

// Types 1, 4 and 6: nine tabs with I/O, screw count and model.
class ParamMenuLN : public ParamMenu {
 public:
  const std::vector<Tab>& Tabs() const override;
};

// Types 2 and 3: seven tabs with the barcode table.
class ParamMenuKJ : public ParamMenu {
 public:
  const std::vector<Tab>& Tabs() const override;
};

// Type 5: the same tabs as ParamMenuKJ.
class ParamMenuKW : public ParamMenu {
 public:
  const std::vector<Tab>& Tabs() const override;
};

// No tool or an unknown type: "Back" alone, the highlight out of sight.
class ParamMenuNone : public ParamMenu {
 public:
  const std::vector<Tab>& Tabs() const override;

 protected:
  Core::Rect FirstHighlight() const override { return {10, 780, 190, 854}; }
};

}  // namespace Unit
