// The category menus down the left edge of the parameter screen: one tab per
// row of 84 px (icon and label), a highlight moved onto a tab when pressed,
// and the tab's keyword written through Outlet when released. The family of
// the current tool decides which menu is shown.
#pragma once

#include <vector>

#include "gui/unit/menu_column.hpp"

namespace Unit {

class ParamMenu : public MenuColumn {
 public:
  struct Tab {
    const char* label;
    const char* keyword;
    const char* strip;
    int32_t frame;
  };

  void Init() override;

  static constexpr int32_t kTabHeight = 84;

  Core::Outlet<Core::String> Outlet;
  // The tabs, top to bottom.
  virtual const std::vector<Tab>& Tabs() const = 0;

 protected:
  void Choose(int32_t entry) override;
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
};

}  // namespace Unit
