// What the folder and the file pickers share: a file browser over the drives
// starting at ./files under a title, with a panel in the preview's place, and
// the browser's OK and Cancel as the picker's buttons.
#pragma once

#include "gui/unit/browser.hpp"

namespace Page {

class P2P_Select : public Core::Group {
 public:
  Core::Ref<Unit::Browser> Browser;
  Core::Ref<Views::Text> Title;
  Core::Ref<WidgetSet::PushButton> OkButton;
  Core::Ref<WidgetSet::PushButton> CancelButton;

 protected:
  void Build(const char* title);
};

}  // namespace Page
