/*
 * Builds the full-screen tool editing page: the registered list on the left, the available list on
 * the right, Register and Release buttons between them, and an OK button that signals OnClose.
 * Both lists are virtual, and their rows load from the device's registered or discovered tool
 * data. The device's update events re-run RefreshRegtools and RefreshDiscotools, so the actions
 * that move tools leave the rebuilding of the lists to those events. Three touch handlers over the
 * lists select rows or open a keypad to rename a registered tool. Every handler and button routes
 * to TouchOnRelease, which tells them apart by sender.
 */
#include "gui/page/tools/edit_tool_list.hpp"

#include <utility>
#include <vector>

#include "gui/application/device.hpp"
#include "gui/page/screen_policies.hpp"
#include "gui/unit/disco_tools_item.hpp"
#include "gui/unit/job_popups.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "gui/unit/popup.hpp"
#include "gui/unit/reg_tools_item.hpp"
#include "gui/unit/tool_text.hpp"
#include "kit/views/put.hpp"
#include "kit/views/text_layout.hpp"
#include "resources/palette.hpp"

namespace Page {

using Graphics::Hex;

namespace {

constexpr Core::Rect kRegArea{30, 215, 630, 755};
constexpr Core::Rect kDiscoArea{820, 215, 1250, 755};
// The rename strip covers the last 50 pixels of the "Tool name" column (80 to 380) over the whole
// height of the list.
constexpr Core::Rect kRenameArea{330, 215, 380, 755};

struct Head {
  const char* text;
  int32_t x1, x2;
};

// A list's captions: a white panel under a coloured bar with white titles.
void PutListHead(Core::Group& page, Core::Rect panel, Graphics::Color bar, std::initializer_list<Head> heads) {
  // The panel is put first, so the bar is drawn over its top 60 pixels.
  Views::PutRect(page, panel, "ListPanel", Palette::White);
  Views::PutRect(page, {panel.x1, panel.y1, panel.x2, panel.y1 + 60}, "ListBar", bar);
  bool first = true;
  for (auto& h : heads) {
    // The caption text also serves as the view's name.
    Views::PutText(page, {h.x1, panel.y1, h.x2, panel.y1 + 60}, h.text, h.text, Resources::FontN23(), Palette::White);
    // Every caption after the first gets a white separator at its left edge, inset 10 pixels from
    // the bar's top and bottom.
    if (!first) Unit::PutLine(page, {h.x1, panel.y1 + 10}, {h.x1, panel.y1 + 50}, Palette::White);
    first = false;
  }
}

// A bordered button with its icon above its label.
Core::Ref<Unit::ButtonRect> PutSquareButton(Core::Group& page, Core::Rect r, const char* label, int frame,
                                            Graphics::Color tint, const Core::Slot& slot) {
  auto b = Unit::PutBarButton(page, r, label, "BitmapCommonIcons60", frame, tint, slot);
  b->OnSetButtonBorder(true);
  b->IconAbove = true;
  // The layout is recomputed after IconAbove is set, so the button is laid out with its icon above
  // the label.
  b->UpdateLayout(r.Size());
  return b;
}

}  // namespace

void EditToolList::Init() {
  SetBounds({0, 0, 1280, 800});
  auto self = SelfAs<EditToolList>();
  auto dev = Application::Device();
  // One slot is shared by OK, the three touch handlers and both square buttons.
  const Core::Slot release(self, &EditToolList::TouchOnRelease);

  Views::PutFrame(*this, {10, 10, 1270, 790}, "Panel", "BitmapRoundRect", Palette::Panel);
  Views::PutImage(*this, {30, 25, 80, 75}, "PageIcon", "BitmapCommonIcons50", 4, Palette::Ink);
  auto title = Views::PutText(*this, {90, 20, 700, 80}, "Title", "Edit member tools", Resources::FontE30(),
                              Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  title->SetPadding(10);
  Unit::PutLine(*this, {30, 90}, {1250, 90}, Palette::LineGrey);
  OkButton = Core::Put<WidgetSet::PushButton>(*this, {1130, 30, 1250, 75}, "OkButton");
  OkButton->SetAppearance(Core::Auto<OrangeWidgets::PushButton_Small>());
  OkButton->SetLabel(u"OK");
  OkButton->OnRelease = release;

  const uint32_t left = Views::AlignHorzLeft | Views::AlignVertCenter;
  Views::PutText(*this, {30, 105, 360, 150}, "RegCaption", "- Registered list to use :", Resources::FontN25(),
                 Palette::Ink, left);
  RegCount = Views::PutText(*this, {360, 105, 560, 150}, "RegCount", "0 ea", Resources::FontN25(), Palette::Ink, left);
  Views::PutText(*this, {820, 105, 1040, 150}, "DiscoCaption", "- Available list :", Resources::FontN25(),
                 Palette::Ink, left);
  DiscoCount = Views::PutText(*this, {1040, 105, 1250, 150}, "DiscoCount", "0 ea", Resources::FontN25(), Palette::Ink,
                              left);
  PutListHead(*this, {30, 155, 630, 755}, Hex(0x4472C4),
              {{"No", 30, 80}, {"Tool name", 80, 380}, {"Serial number", 380, 530}, {"Model", 530, 630}});
  PutListHead(*this, {820, 155, 1250, 755}, Hex(0x70AD47),
              {{"No", 820, 870}, {"Serial number", 870, 1100}, {"Model", 1100, 1250}});

  RegList = Core::Put<Core::VerticalList>(*this, kRegArea, "RegList");
  RegList->SetItemHeight(kRowHeight);
  RegList->SetItemClass<Unit::RegToolsItem>();
  RegList->OnLoadItem = Core::Slot(self, &EditToolList::OnLoadRegTools);
  DiscoList = Core::Put<Core::VerticalList>(*this, kDiscoArea, "DiscoList");
  DiscoList->SetItemHeight(kRowHeight);
  DiscoList->SetItemClass<Unit::DiscoToolsItem>();
  DiscoList->OnLoadItem = Core::Slot(self, &EditToolList::OnLoadDiscoTools);

  // The rename area lies above the registered list's selector.
  RegSelector = Core::Put<Core::SimpleTouchHandler>(*this, kRegArea, "RegSelector");
  DiscoSelector = Core::Put<Core::SimpleTouchHandler>(*this, kDiscoArea, "DiscoSelector");
  // A tap in the strip is handled in TouchOnRelease's own branch: it selects the row and opens the
  // keypad.
  RenameArea = Core::Put<Core::SimpleTouchHandler>(*this, kRenameArea, "RenameArea");
  for (auto& h : {RegSelector, DiscoSelector, RenameArea}) h->OnRelease = release;

  // The numbers 9 and 10 are frame indices into BitmapCommonIcons60.
  RegisterButton = PutSquareButton(*this, {665, 300, 785, 400}, "Register", 9, Palette::Green, release);
  ReleaseButton = PutSquareButton(*this, {665, 510, 785, 610}, "Release", 10, Palette::NgRed, release);

  RegtoolsHandler = Core::New<Core::SystemEventHandler>();
  RegtoolsHandler->OnEvent = Core::Slot(self, &EditToolList::UpdateRegtoolsProc);
  // Each event runs the matching refresh, so moves, renames and discoveries made in the device
  // layer reach the lists.
  RegtoolsHandler->SetEvent(dev->UpdateRegtoolsEvent);
  DiscotoolsHandler = Core::New<Core::SystemEventHandler>();
  DiscotoolsHandler->OnEvent = Core::Slot(self, &EditToolList::UpdateDiscotoolsProc);
  DiscotoolsHandler->SetEvent(dev->UpdateDiscotoolsEvent);

  RefreshRegtools();
  RefreshDiscotools();
}

// ---- the lists ---------------------------------------------------------------------

// Model columns of 100 (registered) and 150 pixels (available).
void EditToolList::RefreshRegtools() {
  auto dev = Application::Device();
  int32_t n = dev->GetRegtoolsLen();
  std::vector<Core::String> models;
  // A tool whose info is null is left out of the model measurement but still counted in n, so the
  // list keeps n rows.
  for (int32_t i = 0; i < n; i++)
    if (auto tool = dev->GetRegToolInfo(i)) models.push_back(Unit::ToolModelText(tool->ModelType, tool->ModelNumber));
  // Rows copy this face in OnLoadRegTools, so it must be set before the list reloads its rows.
  RegModelFace = Unit::ToolRow::ModelFace(models, 100);
  RegList->SetNoOfItems(n);
  RegList->InvalidateAll();
  RegCount->SetString(Core::FromInt(n) + u" ea");
}

void EditToolList::RefreshDiscotools() {
  auto dev = Application::Device();
  int32_t n = dev->GetDiscotoolsLen();
  std::vector<Core::String> models;
  for (int32_t i = 0; i < n; i++)
    if (auto tool = dev->GetDiscoToolInfo(i)) models.push_back(Unit::ToolModelText(tool->ModelType, tool->ModelNumber));
  DiscoModelFace = Unit::ToolRow::ModelFace(models, 150);
  DiscoList->SetNoOfItems(n);
  DiscoList->InvalidateAll();
  DiscoCount->SetString(Core::FromInt(n) + u" ea");
}

void EditToolList::OnLoadRegTools(Core::Object*) {
  auto row = std::dynamic_pointer_cast<Unit::RegToolsItem>(RegList->CurrentView);
  int32_t i = RegList->CurrentItem;
  if (!row || i < 0) return;
  row->ColumnFace = RegModelFace;
  // Show runs only when the tool info exists; the row is resized either way.
  if (auto tool = Application::Device()->GetRegToolInfo(i)) row->Show(i, *tool);
  row->SetSize({RegList->Bounds().W(), kRowHeight});
}

void EditToolList::OnLoadDiscoTools(Core::Object*) {
  auto row = std::dynamic_pointer_cast<Unit::DiscoToolsItem>(DiscoList->CurrentView);
  int32_t i = DiscoList->CurrentItem;
  if (!row || i < 0) return;
  row->ColumnFace = DiscoModelFace;
  if (auto tool = Application::Device()->GetDiscoToolInfo(i))
    row->Show(i, tool->ReportedName, tool->ModelType, tool->ModelNumber);
  row->SetSize({DiscoList->Bounds().W(), kRowHeight});
}

void EditToolList::UpdateRegtoolsProc(Core::Object*) { RefreshRegtools(); }

void EditToolList::UpdateDiscotoolsProc(Core::Object*) { RefreshDiscotools(); }

// ---- touches -------------------------------------------------------------------------

void EditToolList::TouchOnRelease(Core::Object* sender) {
  auto dev = Application::Device();
  if (sender == RegSelector.get() || sender == DiscoSelector.get()) {
    auto& list = sender == RegSelector.get() ? RegList : DiscoList;
    // TappedItem maps the touch position to a row and returns a negative value when no row was
    // hit.
    int32_t row = list->TappedItem(*static_cast<Core::SimpleTouchHandler*>(sender));
    if (row < 0) return;
    dev->SoundTap();
    list->SetSelectedItem(row);
  } else if (sender == RenameArea.get()) {
    int32_t row = RegList->TappedItem(*RenameArea);
    if (row < 0) return;
    dev->SoundTap();
    RegList->SetSelectedItem(row);
    // The row is selected first because KeypadHandler renames whichever row is selected.
    OpenKeypad(dev->GetTdxToolName(row));
  } else if (sender == OkButton.get()) {
    dev->SoundTap();
    Core::signal(OnClose, this);
  } else if (sender == RegisterButton.get()) {
    RegisterProc();  // the button played the tap sound
  } else if (sender == ReleaseButton.get()) {
    ReleaseProc();
  }
}

void EditToolList::RegisterProc() {
  auto dev = Application::Device();
  if (dev->GetRegtoolsLen() >= kToolLimit) {
    OpenDialog1(u"Error", u"Exceed limit\n\nUp to 8 tools can be registered.", u"regtool");
    return;
  }
  int32_t sel = DiscoList->SelectedItem();
  // Register needs a selection inside the available list.
  if (DiscoList->NoOfItems() == 0 || sel < 0 || sel >= DiscoList->NoOfItems()) return;
  // The selection is cleared because the selected row is about to leave the available list.
  DiscoList->SetSelectedItem(-1);
  // The device layer's events refresh both lists.
  dev->MoveToolDiscoToReg(sel);
}

void EditToolList::ReleaseProc() {
  int32_t sel = RegList->SelectedItem();
  // Release only asks; the removal happens in CloseConfirm after OK.
  if (RegList->NoOfItems() == 0 || sel < 0 || sel >= RegList->NoOfItems()) return;
  OpenConfirm(u"Release?", u"tool release");
}

// ---- rename ----------------------------------------------------------------------------

void EditToolList::OpenKeypad(const Core::String& name) {
  // One keypad at a time. KeypadHandler's first line relies on Keypad being null once the keypad
  // is closed.
  if (Keypad) return;
  auto self = SelfAs<EditToolList>();
  Keypad = Core::New<Unit::Keypad>();
  Keypad->EnterKey->OnKey = Core::Slot(self, &EditToolList::KeypadHandler);
  Keypad->CloseKey->OnKey = Core::Slot(self, &EditToolList::KeypadHandler);
  Keypad->OnSetString(Views::Literal(name));  // in the keypad's form
  // Presented on the root when there is one, otherwise on this page.
  if (Core::Root* root = GetRoot())
    root->PresentDialog(Keypad);
  else
    PresentDialog(Keypad);
  Keypad->BeginModal();
}

std::optional<NameRefusal> EditToolList::CurrentNames(const Core::String& name, const Core::String&,
                                                      const Core::String&) {
  auto dev = Application::Device();
  // Each refusal also asks for the keypad to be cleared. The checks run in order: empty, spaces
  // only, special characters, the CheckToolName codes, then duplicates. The second and third
  // arguments are not used.
  auto refuse = [](const char16_t* text) { return NameRefusal{text, true}; };
  if (name.empty()) return refuse(u"Please enter a tool name.");
  if (dev->CheckOnlySpace(name)) return refuse(u"Invalid input.");
  if (dev->CheckSpectialChar(Views::Literal(name)))  // read as the keypad typed it
    return refuse(u"Special characters cannot be used.\n /[]!@#$%%%^&*(){}?<>");
  // Return values other than 1 and 2 pass this check.
  switch (dev->CheckToolName(name)) {
    case 1: return refuse(u"Tool name can be up to 32 characters.");
    case 2: return refuse(u"Invalid input.");
  }
  // Also the tool's own present name.
  if (dev->FindRegTdxByName(name) != -1) return refuse(u"Already exist.");
  return std::nullopt;
}

void EditToolList::KeypadHandler(Core::Object* sender) {
  if (!Keypad) return;  // a hold acted already; this is its release
  auto dev = Application::Device();
  int32_t sel = RegList->SelectedItem();
  if (sender == Keypad->EnterKey.get()) {
    // The name as the operator sees it: its folder and every list show it so.
    Core::String name = Views::DisplayText(Keypad->OnGetString());
    // A name rule from the edition, when set, replaces CurrentNames.
    NameRule rule = EditionScreens().toolNames ? EditionScreens().toolNames : &EditToolList::CurrentNames;
    // The rule gets the typed name, the "rename" purpose and the selected tool's present name.
    if (auto refusal = rule(name, u"rename", dev->GetTdxToolName(sel))) {
      // A refusal keeps the keypad open. An empty text skips the dialog, but the clear flag still
      // applies.
      if (!refusal->text.empty()) OpenDialog1(u"Error", refusal->text, u"");
      if (refusal->clear) Keypad->OnSetString(u"");
      return;
    }
    dev->SetTdxToolName(sel, name);
  }
  // The close key also reaches here and closes the keypad without renaming.
  Unit::ClosePopup(Keypad);
  RefreshRegtools();
  // The screens that show the current tool show its new name.
  if (sel >= 0 && sel == dev->OnGetCurrTdx()) dev->OnSetCurrTdx(sel);
}

// ---- pop-ups ---------------------------------------------------------------------------

void EditToolList::OpenDialog1(const Core::String& title, const Core::String& text, const Core::String& tag) {
  // Hosted on the root when there is one, otherwise on this page, with the NG sound.
  Unit::OpenMessage(*this, Popups.Error, title, text, tag,
                    Core::Slot(SelfAs<EditToolList>(), &EditToolList::CloseDialog1),
                    {.host = Unit::MessageHost::RootOrGiven, .sound = Unit::Sound::Ng});
}

void EditToolList::CloseDialog1(Core::Object*) { Unit::CloseMessage(Popups.Error); }

void EditToolList::OpenConfirm(const Core::String& text, const Core::String& tag) {
  Popups.OpenConfirm(*this, text, tag, Core::Slot(SelfAs<EditToolList>(), &EditToolList::CloseConfirm));
}

void EditToolList::CloseConfirm(Core::Object* sender) {
  auto dev = Application::Device();
  // The tap sound plays for both answers.
  dev->SoundTap();
  // The pop-up is kept in a local because CloseConfirm clears Popups.Confirm, and its button and
  // tag are checked after that.
  auto popup = Popups.Confirm;
  if (!popup) return;
  Popups.CloseConfirm();
  if (sender == popup->OkButton.get() && popup->Tag == u"tool release") {
    int32_t sel = RegList->SelectedItem();
    // Example: with sel 2, a current index of 5 becomes 4 after a successful move, 1 stays 1, and
    // 2 was already set to -1 by the line below.
    int32_t curr = dev->OnGetCurrTdx();
    if (curr == sel) dev->OnSetCurrTdx(-1);
    // The selection is cleared because the released row leaves the registered list.
    RegList->SetSelectedItem(-1);
    // The later tools move down one index: the current tool moves with them.
    if (dev->MoveToolRegToDisco(sel) == 0 && curr > sel) dev->OnSetCurrTdx(curr - 1);
  }
}

}  // namespace Page
