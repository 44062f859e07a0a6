/*
 * Holds what every fixed-register parameter page shares. Init makes the background, a Content
 * group for the rows and a hidden failure notice. A page's Refresh reads its blocks with
 * ReadBlocks, calls ShowRead, then Reloads its lists. Each list row loads through LoadRow from the
 * register cache, and its refresh trigger leads to RefreshAction, which refreshes the page and
 * reports a write result that is not zero.
 */
#include "edition1/gui/page/params/fixed_register_page.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/message_popups.hpp"
#include "gui/unit/param_multiseq.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace ed1 {

void FixedRegisterPage::Init() {
  SetBounds({0, 0, 1090, 760});
  Background = Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  Content = Core::Put<Core::Group>(*this, {0, 0, 1090, 760}, "Content");
  ReadFailed = Views::PutText(*this, {0, 300, 1090, 400}, "ReadFailed",
                              "The tool's parameters could not be read.", Resources::FontN30(), Palette::Ink);
  ReadFailed->SetVisible(false);
}

Core::Slot FixedRegisterPage::RefreshSlot() {
  return Core::Slot(SelfAs<FixedRegisterPage>(), &FixedRegisterPage::RefreshAction);
}

// Every block is read three times: values, minima and maxima. For example, {500, 15} reads 500 to
// 514, 1500 to 1514 and 2500 to 2514; the first read with a result other than zero stops it. An
// empty list yields true.
bool FixedRegisterPage::ReadBlocks(std::initializer_list<Block> blocks) {
  auto dev = Application::Device();
  for (const Block& b : blocks)
    for (int32_t limits : {0, 1000, 2000})
      if (dev->MbusRead(b.first + limits, b.count) != 0) return false;
  return true;
}

void FixedRegisterPage::ShowRead(bool ok) {
  Failed = !ok;
  Content->SetVisible(ok);
  Content->SetEnabled(ok);
  ReadFailed->SetVisible(!ok);
}

// A sender of any other type yields 0, which RefreshAction treats as a write that was taken.
int32_t FixedRegisterPage::WriteResultOf(Core::Object* sender) {
  if (auto bar = dynamic_cast<Unit::LvBar*>(sender)) return bar->WriteResult;
  if (auto sw = dynamic_cast<Unit::RectSwitch*>(sender)) return sw->WriteResult;
  if (auto step = dynamic_cast<Unit::ParamMultiseq*>(sender)) return step->WriteResult;
  return 0;
}

void FixedRegisterPage::RefreshAction(Core::Object* sender) {
  int32_t written = WriteResultOf(sender);
  // The page is read again before any error shows, so the row behind the pop-up already holds the
  // tool's value.
  Refresh();
  if (written != 0) ShowWriteFailed();
}

void FixedRegisterPage::ShowError(const Core::String& message) {
  // Without a root, no pop-up opens.
  if (Core::Root* root = GetRoot())
    Unit::OpenMessage(*root, Error, u"Error", message, {},
                      Core::Slot(SelfAs<FixedRegisterPage>(), &FixedRegisterPage::CloseError));
}

void FixedRegisterPage::CloseError(Core::Object*) { Unit::CloseMessage(Error); }

Core::Ref<Core::VerticalList> FixedRegisterPage::MakeList(const Core::Rect& r, const Core::Slot& load) {
  auto list = Core::Put<Core::VerticalList>(*Content, r, "List");
  list->SetItemHeight(kRowHeight);
  list->SetItemClass<Unit::ParamWrapper>();
  list->OnLoadItem = load;
  return list;
}

void FixedRegisterPage::Reload(Core::VerticalList& list, int32_t rows) {
  list.SetNoOfItems(rows);
  list.InvalidateAll();
}

void FixedRegisterPage::LoadRow(Unit::ParamWrapper& row, const Row& r, const char16_t* title, int32_t reg,
                                int32_t width) {
  auto dev = Application::Device();
  row.OnSetClassType(r.form);
  row.OnSetTitle(title);
  row.OnSetMbusAddr(reg);
  row.OnSetExtRefreshTrigger(RefreshSlot());
  // With -1 the editor's own number of decimals is kept.
  if (r.decimals != -1) row.OnSetLvbarNoDec(r.decimals);
  // The tool-initialisation command is asked first.
  if (auto lv = row.EditorAs<Unit::ParamLvbar>()) lv->Bar->ConfirmToolInit = true;
  if (r.form == Form::ParamFormSwitch) {
    row.OnSetSwLeftName(r.left);
    row.OnSetSwRightName(r.right);
  }
  // The limits come from reg+2000 and reg+1000, the same offsets that ReadBlocks fills in the
  // cache.
  row.OnSetMax(dev->MbusGetData(reg + 2000));
  row.OnSetMin(dev->MbusGetData(reg + 1000));
  row.OnSetValue(dev->MbusGetData(reg));
  row.SetSize({width, kRowHeight});
}

}  // namespace ed1
