/*
 * Shows the sixteen digital inputs and outputs as three lists side by side: input functions, the
 * numbers 1 to 16, and output functions. Refresh copies the device's functions into SysInput and
 * SysOutput, and each list's load callback builds its visible rows from those arrays, not from
 * fresh device reads. Each clear button opens a confirmation; OK writes function 0 to all sixteen
 * entries of one side and redraws that list.
 */
#include "gui/page/settings/setting_io.hpp"

#include <utility>

#include "gui/application/device.hpp"
#include "gui/page/settings/pages_edition.hpp"
#include "gui/unit/message_popups.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {

// All three columns share the vertical span from 80 to 720, with the 90-pixel number column
// between inputs and outputs.
constexpr int32_t kTop = 80, kBottom = 720;
constexpr Core::Rect kInputs{40, kTop, 500, kBottom}, kNumbers{500, kTop, 590, kBottom},
    kOutputs{590, kTop, 1050, kBottom};
const Graphics::Color kHead = Palette::TileGrey;

}  // namespace

void SettingIo::Init() {
  auto self = SelfAs<SettingIo>();
  SetBounds({0, 0, 1090, 760});
  Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  Views::PutRect(*this, {kInputs.x1, kTop, kOutputs.x2, kBottom}, "ListFace", Palette::White);
  Views::PutRect(*this, kNumbers, "NumberFace", kHead);
  Views::PutText(*this, {200, 41, 500, 81}, "InputHead", "Input", Resources::FontE26(), Palette::Ink);
  Views::PutText(*this, {590, 41, 890, 81}, "OutputHead", "Output", Resources::FontE26(), Palette::Ink);

  // Ties each list member to its rectangle, name and load callback, so all three lists are made in
  // one loop. The list field is a reference, so the loop assigns the members themselves.
  struct ListSpec {
    Core::Ref<Core::VerticalList>& list;
    Core::Rect at;
    const char* name;
    void (SettingIo::*load)(Core::Object*);
  };
  ListSpec lists[] = {{InputList, kInputs, "InputList", &SettingIo::OnLoadInput},
                      {NoList, kNumbers, "NoList", &SettingIo::OnLoadNo},
                      {OutputList, kOutputs, "OutputList", &SettingIo::OnLoadOutput}};
  for (auto& l : lists) {
    l.list = Core::Put<Core::VerticalList>(*this, l.at, l.name);
    l.list->SetItemHeight(kItemHeight);
    l.list->OnLoadItem = Core::Slot(self, l.load);
  }
  InputList->SetItemClass<Unit::SettingIo>();
  NoList->SetItemClass<Unit::SettingIoNo>();
  OutputList->SetItemClass<Unit::SettingIo>();
  // Sixteen rows in each list, matching the 16 entries of SysInput and SysOutput.
  for (auto& l : lists) l.list->SetNoOfItems(16);

  Views::PutFrame(*this, {kInputs.x1 - 1, kTop - 1, kOutputs.x2 + 1, kBottom + 1}, "Border", "BitmapRoundBorderThin",
                  Palette::Grey);
  // Divider lines at both edges of the number column.
  for (int32_t x : {kNumbers.x1, kNumbers.x2}) {
    auto line = Core::New<Views::Line>();
    line->SetPoints({x, kTop}, {x, kBottom});
    line->SetColor(Palette::BorderGrey);
    Add(line);
  }

  // "Clear All" above the heading bars, or a clear icon at their outer ends.
  bool icons = PagesEdition().ioClearIcons;
  InputClearButton = Core::Put<Unit::ButtonRect>(*this, icons ? Core::Rect{40, 36, 100, 80} : Core::Rect{40, 34, 190, 74},
                                                 "InputClearButton");
  OutputClearButton = Core::Put<Unit::ButtonRect>(
      *this, icons ? Core::Rect{990, 36, 1050, 80} : Core::Rect{900, 34, 1050, 74}, "OutputClearButton");
  for (auto& b : {InputClearButton, OutputClearButton}) {
    b->OnRelease = Core::Slot(self, &SettingIo::ButtonOnAction);
    if (!icons) {
      b->OnSetLabel(u"Clear All");
      continue;
    }
    b->OnSetLabel(u"");
    b->OnSetBitmap(Resources::GetBitmap("BitmapCommonIcons40"));
    b->OnSetFrameNo(12);
    b->OnSetIconColor(Palette::InkSoft);
    b->UpdateLayout(b->Bounds().Size());
  }
  // Refresh uses InputList and OutputList, so it can only run after they are made.
  Refresh();
}

void SettingIo::Refresh() {
  auto dev = Application::Device();
  for (int32_t i = 0; i < 16; i++) {
    SysInput[(size_t)i] = dev->GetSysInputFunc(i);
    SysOutput[(size_t)i] = dev->GetSysOutFunc(i);
  }
  InputList->InvalidateAll();
  OutputList->InvalidateAll();
}

void SettingIo::LoadRow(Core::VerticalList& list, int32_t kind, const std::array<int32_t, 16>& funcs) {
  // The view must be a Unit::SettingIo and the index must lie between 0 and 15. Otherwise nothing
  // is loaded, which also keeps funcs[i] in range.
  auto row = std::dynamic_pointer_cast<Unit::SettingIo>(list.CurrentView);
  int32_t i = list.CurrentItem;
  if (!row || i < 0 || i > 15) return;
  // Kind is 0 for an input and 1 for an output, as passed by OnLoadInput and OnLoadOutput.
  row->Kind = kind;
  row->Index = i;
  row->ApplyAtOnce = PagesEdition().ioApplyAtOnce;
  row->Text->SetAlignment(Views::AlignHorzCenter | Views::AlignVertCenter);
  row->OnSetSelected(funcs[(size_t)i]);
  row->SetSize({list.Bounds().W(), kItemHeight});
}

void SettingIo::OnLoadInput(Core::Object*) { LoadRow(*InputList, 0, SysInput); }
void SettingIo::OnLoadOutput(Core::Object*) { LoadRow(*OutputList, 1, SysOutput); }

void SettingIo::OnLoadNo(Core::Object*) {
  auto cell = std::dynamic_pointer_cast<Unit::SettingIoNo>(NoList->CurrentView);
  int32_t i = NoList->CurrentItem;
  // The number shown is the index plus one, so item 0 reads "1".
  if (!cell || i < 0) return;
  int32_t w = NoList->Bounds().W();
  cell->Text->SetString(Core::FromInt(i + 1));
  cell->SetSize({w, kItemHeight});
  // The cell is drawn for 80 pixels; the column is wider.
  cell->Text->SetBounds({0, 0, w, kItemHeight});
  cell->Line->SetPoints({0, kItemHeight - 1}, {w, kItemHeight - 1});
}

// ---- Clear All --------------------------------------------------------------------------

void SettingIo::ButtonOnAction(Core::Object* sender) {
  // Only one confirmation is open at a time; a tap while one is open is ignored.
  if (Confirm) return;
  if (sender == InputClearButton.get())
    OpenConfirm(u"Clear ?", u"input");
  else if (sender == OutputClearButton.get())
    OpenConfirm(u"Clear ?", u"output");
}

void SettingIo::OpenConfirm(const Core::String& message, const Core::String& tag) {
  if (Confirm) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  // The tag "input" or "output" travels with the pop-up, so CloseConfirm knows which side to
  // clear.
  Unit::OpenQuestion(*root, Confirm, {}, message, tag, Core::Slot(SelfAs<SettingIo>(), &SettingIo::CloseConfirm));
}

// Clearing writes the functions only: the emergency-lock and alarm-reset
// states stay as they are.
void SettingIo::CloseConfirm(Core::Object* sender) {
  if (!Confirm) return;
  auto dev = Application::Device();
  dev->SoundTap();
  // Confirm is taken and cleared first, so a repeated call returns early and a new confirmation
  // can open.
  auto popup = std::exchange(Confirm, nullptr);
  // Any sender other than OK closes the pop-up without changing anything.
  if (sender == popup->OkButton.get()) {
    if (popup->Tag == u"input") {
      // Writes the device and the cache together, so the list shows zeros without reading the
      // device again.
      for (int32_t i = 0; i < 16; i++) {
        dev->SetSysInputFunc(i, 0);
        SysInput[(size_t)i] = 0;
      }
      InputList->InvalidateAll();
    } else if (popup->Tag == u"output") {
      for (int32_t i = 0; i < 16; i++) {
        dev->SetSysOutFunc(i, 0);
        SysOutput[(size_t)i] = 0;
      }
      OutputList->InvalidateAll();
    }
  }
  popup->Close();
}

}  // namespace Page
