/*
 * Adds a small scroll bar beside each list, coupled to it and snapping by one row like the list's
 * drag.
 */
#include "gui/page/params/param_controller.hpp"

namespace Page {

void ParamController::Init() {
  ParamGroupPage::Init();
  for (auto& s : {LeftSlide, RightSlide}) s->SnapNext = {0, kRowHeight};
  LeftBar = Core::Put<WidgetSet::VerticalScrollbar>(*this, {530, 250, 560, 510}, "LeftBar");
  RightBar = Core::Put<WidgetSet::VerticalScrollbar>(*this, {1060, 250, 1090, 510}, "RightBar");
  for (auto& b : {LeftBar, RightBar}) {
    b->SetAppearance(WidgetSet::ScrollbarSmall());
    b->SnapNext = kRowHeight;
  }
  WidgetSet::CoupleScrollbar(LeftList, LeftBar);
  WidgetSet::CoupleScrollbar(RightList, RightBar);
}

void ParamController::Refresh() {
  ParamGroupPage::Refresh();
  // A bar works just while its list's drag does, that is, while the list overflows.
  LeftBar->SetEnabled(LeftSlide->Enabled());
  RightBar->SetEnabled(RightSlide->Enabled());
}

}  // namespace Page
