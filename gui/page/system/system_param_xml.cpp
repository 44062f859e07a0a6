/*
 * Builds the parameter-map page as a bordered table over a virtual list of six XmlUnit rows, one
 * per kFamilies entry. An Update button records the row's family type and opens a file picker. OK
 * with a chosen file opens the wait pop-up, keeps the path and restarts the timer. TimerProc then
 * calls ReplaceXmap, refreshes the table, closes the wait pop-up and shows a message for the
 * result code. The replacement therefore runs on a later timer tick, after the picker's handler
 * has returned.
 */
#include "gui/page/system/system_param_xml.hpp"

#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "gui/unit/job_popups.hpp"
#include "gui/unit/message_popups.hpp"
#include "gui/unit/xml_unit.hpp"
#include "kit/views/put.hpp"
#include "kit/views/text_layout.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {
constexpr Core::Rect kListRect = {30, 160, 1060, 730};
// Tag given to the "no file" error. CloseDialog1 closes the message whatever its tag.
const Core::String kNoCare = u"do not care";
}  // namespace

void SystemParamXml::Init() {
  auto self = SelfAs<SystemParamXml>();
  SetBounds({0, 0, 1090, 760});
  Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  Views::PutText(*this, {40, 40, 1050, 90}, "Title", "XML for Parameter structure", Resources::FontE30(),
                 Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
  Views::PutRect(*this, {30, 110, 1060, 160}, "Header", Palette::TileGrey);
  struct Head {
    const char* text;
    int32_t x1, x2;
  } heads[] = {{"No", 30, 130}, {"Model", 130, 330}, {"XML Version", 330, 530}, {"Update", 530, 1060}};
  for (auto& h : heads)
    Views::PutText(*this, {h.x1, 110, h.x2, 160}, std::string("Head") + h.text, h.text, Resources::FontN25(),
                   Palette::Ink);
  Views::PutRect(*this, {30, 162, 1060, 730}, "Body", Palette::White);
  for (int32_t x : {130, 330, 530}) Unit::PutLine(*this, {x, 110}, {x, 730}, Palette::BorderGrey);
  Unit::PutLine(*this, {30, 110}, {1060, 110}, Palette::BorderGrey);
  Unit::PutLine(*this, {30, 161}, {1060, 161}, Palette::BorderGrey);
  Unit::PutLine(*this, {30, 730}, {1060, 730}, Palette::BorderGrey);
  Unit::PutLine(*this, {30, 110}, {30, 730}, Palette::BorderGrey);
  Unit::PutLine(*this, {1060, 110}, {1060, 730}, Palette::BorderGrey);
  List = Core::Put<Core::VerticalList>(*this, kListRect, "List");
  List->SetItemHeight(65);
  List->SetItemClass<Unit::XmlUnit>();
  List->OnLoadItem = Core::Slot(self, &SystemParamXml::OnLoadItem);
  Timer = Core::New<Core::Timer>();
  Timer->SetPeriod(100);
  Timer->OnTrigger = Core::Slot(self, &SystemParamXml::TimerProc);
}

// All maps are parsed once, before the rows read their versions. The list always has six rows, one
// per family, and InvalidateAll makes the visible rows reload through OnLoadItem.
void SystemParamXml::Refresh() {
  auto maps = Application::CurrentDevice();
  if (!maps->XmlIsParsingDone()) maps->XmlParsingAll();
  List->SetNoOfItems(6);
  List->InvalidateAll();
}

void SystemParamXml::OnLoadItem(Core::Object*) {
  auto row = std::dynamic_pointer_cast<Unit::XmlUnit>(List->CurrentView);
  int32_t i = List->CurrentItem;
  // The bound of 6 matches the sizes of kFamilies and kHandlers.
  if (!row || i < 0 || i >= 6) return;
  auto self = SelfAs<SystemParamXml>();
  auto dev = Application::Device();
  auto maps = Application::CurrentDevice();
  using Handler = void (SystemParamXml::*)(Core::Object*);
  // kHandlers must stay in kFamilies row order, because each handler passes its own row's type.
  // For example, row 2 ("LNV+") binds UpdateLNVR_Plus, which calls Update(6), the same value as
  // kFamilies[2].type.
  static constexpr Handler kHandlers[6] = {&SystemParamXml::UpdateLNR, &SystemParamXml::UpdateLNVR,
                                           &SystemParamXml::UpdateLNVR_Plus, &SystemParamXml::UpdateKJ,
                                           &SystemParamXml::UpdateKJV, &SystemParamXml::UpdateKWV};
  row->No->SetString(Core::FromInt(i + 1));
  row->Model->SetString(Core::FromNative(kFamilies[i].model));
  row->Version->SetString(maps->XmapGet_Meta_Version(kFamilies[i].type));
  row->UpdateButton->OnRelease = Core::Slot(self, kHandlers[i]);
  // At access level 0 the button is shown but disabled.
  row->UpdateButton->SetEnabled(dev->AccessLevel != 0);
  row->SetSize({List->Bounds().W(), List->ItemHeight()});
}

void SystemParamXml::UpdateLNR(Core::Object*) { Update(1); }
void SystemParamXml::UpdateLNVR(Core::Object*) { Update(4); }
void SystemParamXml::UpdateLNVR_Plus(Core::Object*) { Update(6); }
void SystemParamXml::UpdateKJ(Core::Object*) { Update(2); }
void SystemParamXml::UpdateKJV(Core::Object*) { Update(3); }
void SystemParamXml::UpdateKWV(Core::Object*) { Update(5); }

void SystemParamXml::Update(int32_t type) {
  Application::Device()->SoundTap();
  TargetType = type;
  OpenSelectFile();
}

void SystemParamXml::OpenSelectFile() {
  auto root = GetRoot();
  // A second tap while the picker is open does nothing, because SelectFile is cleared only in
  // CloseSelectFile.
  if (SelectFile || !root) return;
  auto self = SelfAs<SystemParamXml>();
  SelectFile = Core::New<Unit::P2P_SelectFile>();
  SelectFile->Scrim = Core::New<Unit::Scrim>();
  SelectFile->Extension = u".xml";
  SelectFile->OkButton->OnRelease = Core::Slot(self, &SystemParamXml::CloseSelectFile);
  SelectFile->CancelButton->OnRelease = Core::Slot(self, &SystemParamXml::CloseSelectFile);
  // The scrim is presented before the picker, and CloseSelectFile dismisses both.
  root->PresentDialog(SelectFile->Scrim);
  root->PresentDialog(SelectFile, nullptr, nullptr, true);
  SelectFile->BeginModal();
}

void SystemParamXml::CloseSelectFile(Core::Object* sender) {
  Application::Device()->SoundTap();
  auto picker = SelectFile;
  if (!picker) return;
  // Cancel skips this block and only closes the picker.
  if (sender == picker->OkButton.get()) {
    // OK without a file shows the error and returns, leaving the picker open for another choice.
    if (picker->FilePath().empty()) {
      OpenDialog1(u"Error", u"Please select file to load.", kNoCare);
      return;
    }
    OpenProcessWait();
    ChosenFile = picker->FilePath();
    // Turning the timer off and then on restarts its period, so TimerProc runs once, one period
    // later, even if the timer was already running.
    Timer->SetEnabled(false);
    Timer->SetEnabled(true);
  }
  // SelectFile is cleared first so that OpenSelectFile can open a new picker afterwards. The local
  // picker keeps the object alive for EndModal and the two dismiss calls.
  SelectFile.reset();
  picker->EndModal();
  if (auto root = GetRoot()) {
    root->DismissDialog(picker->Scrim);
    root->DismissDialog(picker);
  }
}

void SystemParamXml::OpenProcessWait() {
  auto root = GetRoot();
  if (root) Unit::OpenPopup(Wait, *root);
}

void SystemParamXml::CloseProcessWait(bool ok) {
  if (!Wait) return;
  if (ok) Application::Device()->SoundOk();
  Unit::ClosePopup(Wait);
}

void SystemParamXml::OpenDialog1(const Core::String& title, const Core::String& message, const Core::String& tag) {
  Unit::OpenMessage(*this, Dialog1, title, message, tag,
                    Core::Slot(SelfAs<SystemParamXml>(), &SystemParamXml::CloseDialog1),
                    {.host = Unit::MessageHost::Root});
}

void SystemParamXml::CloseDialog1(Core::Object*) { Unit::CloseMessage(Dialog1); }

void SystemParamXml::TimerProc(Core::Object*) {
  // Disabling the timer on entry makes each restart fire TimerProc only once.
  Timer->SetEnabled(false);
  // The chosen file is parsed before anything is written; the old map stays
  // unless the new one is whole and of the family.
  Core::String why;
  int32_t rc = Application::CurrentDevice()->ReplaceXmap(TargetType, ChosenFile, &why);
  // The table is refreshed after every outcome, so the version column shows whichever map is now
  // in place.
  Refresh();
  CloseProcessWait(rc == Application::CurrentDeviceClass::MapDone);
  switch (rc) {
    case Application::CurrentDeviceClass::MapDone:
      OpenDialog1(u"Message", u"Updated successfully", {});
      break;
    case Application::CurrentDeviceClass::MapMismatch:
      OpenDialog1(u"Error", u"Update failed, model mismatch", {});
      break;
    case Application::CurrentDeviceClass::MapInvalid:
      OpenDialog1(u"Error", u"Update failed, invalid xml format", {});
      break;
    case Application::CurrentDeviceClass::MapRefused:
      // Only a refusal carries the reason that ReplaceXmap wrote into why.
      OpenDialog1(u"Error", u"Update failed, " + Views::Literal(why), {});
      break;
    // Any other result code gets the generic write failure.
    default:
      OpenDialog1(u"Error", u"Update failed, the map could not be written", {});
      break;
  }
}

}  // namespace Page
