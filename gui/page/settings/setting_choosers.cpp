/*
 * Builds the rows and choosers of the operation settings pages. Each table row pairs its titles
 * and labels with a function that returns the settings property's outlet, and PutChoiceRow and
 * PutSwitchRow bind radio buttons or a toggle to that outlet. PutChoosers must run before
 * ShowJobChooser or ShowToolChooser, because those use the boxes and buttons it creates. Each Open
 * keeps its chooser in a member until the matching Close, which handles both a choice and Cancel.
 */
#include "gui/page/settings/setting_choosers.hpp"

#include "gui/application/device_props.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {
namespace P = Application::Prop;
// Turns a property's Outlet() into a plain function, so a table row can store it as a function
// pointer. There is one instantiation per property, bound at compile time.
template <const auto& Prop>
auto OutletOf() {
  return Prop.Outlet();
}
}  // namespace

// Label text is kept as given, including its leading spaces; left is value 0 and right is value 1.
const OperationChoice kOperationChoices[6] = {
    {"Operation mode", "   with Job", "   without Job", OutletOf<P::Opmode>},
    {"Screw count direction", "   Up (1,2,3 ...)", "   Down (... 3,2,1)", OutletOf<P::ScrewCountDir>},
    {"Screw count unit", "   per Step", "   per Job", OutletOf<P::ScrewCountUnit>},
    {"Job selection type via input", "   Binary (up to 256 jobs)", "   Direct (up to 8 jobs)",
     OutletOf<P::JobSelType>},
    {"Barcode interface (only without job)", "   Local (USB) scanner", "   Remote tool scanner",
     OutletOf<P::BarcodeIF>},
    {"Barcode scan while job running", "   Just code update only", "   Abort running job and load new",
     OutletOf<P::BarcodeScanJobRunning>},
};

// kAutoStartSwitch (0) and kTraySwitch (8) index this table: entry 0 is "Operation mode on boot"
// and entry 8 is "Enable BST". Reordering the rows therefore means changing those constants too.
const OperationSwitch kOperationSwitches[10] = {
    {"Operation mode on boot", OutletOf<P::AutoStartJobOnBoot>},
    {"Skip button access without password", OutletOf<P::SkipWithoutPwd>},
    {"Back button access without password", OutletOf<P::BackWithoutPwd>},
    {"Job/Step Reset button access without password", OutletOf<P::ResetWithoutPwd>},
    {"Display job reset button", OutletOf<P::DispJobReset>},
    {"Job selection access without password", OutletOf<P::JobSelWithoutPwd>},
    {"Automatically restart job when finished", OutletOf<P::AutoRestartJob>},
    {"Enable backup manager", OutletOf<P::BackupManager>},
    {"Enable BST (Bit Socket Tray)", OutletOf<P::BitSocketTray>},
    {"Load log of the day on boot", OutletOf<P::LoadLogDayOnboot>},
};

// Both radios share the row's outlet, and each one's selector is its value (0 or 1), so the
// property's value decides which of the pair is selected.
void PutChoiceRow(Core::Group& page, const OperationChoice& row, int32_t y, int32_t h, int32_t titleX, int32_t leftX,
                  int32_t rightX, const Core::Slot& release, Core::Ref<Views::Text>& title,
                  Core::Ref<WidgetSet::RadioButton>* radios) {
  title = Views::PutText(page, {titleX, y, leftX - 5, y + h}, row.title, row.title, Resources::FontN22(), Palette::Ink,
                         Views::AlignHorzLeft | Views::AlignVertCenter);
  const char* labels[2] = {row.left, row.right};
  // The left button ends 5 pixels before the right one starts. The right button runs to x 1088,
  // just inside a 1090-wide page.
  const int32_t xs[2] = {leftX, rightX}, ends[2] = {rightX - 5, 1088};
  for (int v = 0; v < 2; v++) {
    // A radio's name is the title plus " 0" or " 1", for example "Screw count unit 1" for "per
    // Job".
    auto radio = Core::Put<WidgetSet::RadioButton>(page, {xs[v], y + 3, ends[v], y + h - 3},
                                                   std::string(row.title) + (v ? " 1" : " 0"));
    radio->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
    radio->SetLabel(labels[v]);
    radio->SetSelector(v);
    radio->SetOutlet(row.outlet());
    radio->OnRelease = release;
    radios[v] = radio;
  }
}

// Unlike PutChoiceRow, this returns the switch and takes its title separately from the row, so a
// page can show a title other than row.title.
Core::Ref<WidgetSet::ToggleButton> PutSwitchRow(Core::Group& page, const OperationSwitch& row, const char* title,
                                                Core::Rect titleAt, Core::Rect switchAt, const Core::Slot& release,
                                                Core::Ref<Views::Text>& titleView) {
  titleView = Views::PutText(page, titleAt, title, title, Resources::FontN22(), Palette::Ink,
                             Views::AlignHorzLeft | Views::AlignVertCenter);
  auto sw = Core::Put<WidgetSet::ToggleButton>(page, switchAt, std::string(title) + " switch");
  sw->SetAppearance(Core::Auto<OrangeWidgets::Switch40>());
  sw->SetOutlet(row.outlet());
  sw->OnRelease = release;
  return sw;
}

void SettingChoosers::PutChoosers(Core::Rect jobRow, Core::Rect toolRow, int32_t boxX1, int32_t boxX2,
                                  int32_t buttonX1, int32_t buttonX2) {
  // The slots below need a reference to this object as a SettingChoosers.
  auto self = SelfAs<SettingChoosers>();
  auto at = [](Core::Rect row, int32_t x1, int32_t x2) { return Core::Rect{x1, row.y1, x2, row.y2}; };
  JobBox = Core::Put<Unit::TextBoxRound>(*this, at(jobRow, boxX1, boxX2), "JobBox");
  JobBox->AsIs = true;  // a job's name as it is kept
  JobButton = Core::Put<Unit::ButtonRect>(*this, at(jobRow, buttonX1, buttonX2), "JobButton");
  JobButton->OnSetLabel(u"...");
  JobButton->OnRelease = Core::Slot(self, &SettingChoosers::OpenSelectJob);

  ToolBox = Core::Put<Unit::TextBoxRound>(*this, at(toolRow, boxX1, boxX2), "ToolBox");
  ToolBox->OnSetDisplayOnly();  // the tray tool is chosen with "..."
  ToolBox->AsIs = true;
  ToolBox->OnSetShrink(true);  // a name of 32 characters read whole
  ToolButton = Core::Put<Unit::ButtonRect>(*this, at(toolRow, buttonX1, buttonX2), "ToolButton");
  ToolButton->OnSetLabel(u"...");
  ToolButton->OnRelease = Core::Slot(self, &SettingChoosers::OpenSelectTool);
}

// With on false, the box keeps its last text but is hidden, and the button is disabled as well as
// hidden.
void SettingChoosers::ShowJobChooser(bool on) {
  if (on) JobBox->OnSetString(Application::Device()->GetDefaultJobName());
  JobBox->SetVisible(on);
  JobButton->SetVisible(on);
  JobButton->SetEnabled(on);
}

void SettingChoosers::ShowToolChooser(bool on) {
  if (on) ToolBox->OnSetString(Application::Device()->GetBstToolName());
  ToolBox->SetVisible(on);
  ToolButton->SetVisible(on);
  ToolButton->SetEnabled(on);
}

// ---- default job ------------------------------------------------------------------------

void SettingChoosers::OpenSelectJob(Core::Object*) {
  // Only one job chooser is open at a time, so a second tap of "..." does nothing; without a root
  // nothing opens.
  if (SelectJob) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  auto self = SelfAs<SettingChoosers>();
  SelectJob = Core::New<Unit::SelectJob>();
  // A selection and Cancel both arrive at CloseSelectJob, which tells them apart by the sender.
  SelectJob->OnSelect = Core::Slot(self, &SettingChoosers::CloseSelectJob);
  SelectJob->CancelButton->OnRelease = Core::Slot(self, &SettingChoosers::CloseSelectJob);
  SelectJob->Open(*root);
}

void SettingChoosers::CloseSelectJob(Core::Object* sender) {
  Application::Device()->SoundTap();
  if (!SelectJob) return;
  // The member is cleared before acting on the chooser, so a repeated call returns early and "..."
  // can open a new chooser.
  auto chooser = SelectJob;
  SelectJob.reset();
  // The name is saved only when the sender is not Cancel and a list item is selected (index 0 or
  // more). The box and the device's default job name are then set together.
  if (sender != chooser->CancelButton.get() && chooser->List->SelectedItem() >= 0) {
    Core::String name = chooser->ChosenName();
    JobBox->OnSetString(name);
    Application::Device()->SetDefaultJobName(name);
  }
  chooser->Close();
}

// ---- tray tool ------------------------------------------------------------------------

void SettingChoosers::OpenSelectTool(Core::Object*) {
  if (SelectTool) return;
  Core::Root* root = GetRoot();
  if (!root) return;
  auto self = SelfAs<SettingChoosers>();
  SelectTool = Core::New<Unit::SelectFastenTool>();
  SelectTool->OnSelect = Core::Slot(self, &SettingChoosers::CloseSelectTool);
  SelectTool->CancelButton->OnRelease = Core::Slot(self, &SettingChoosers::CloseSelectTool);
  // The chooser opens on the tray tool that the box currently shows.
  SelectTool->Preselect(ToolBox->String);
  SelectTool->Open(*root);
}

void SettingChoosers::CloseSelectTool(Core::Object* sender) {
  if (!SelectTool) return;
  Application::Device()->SoundTap();
  auto chooser = SelectTool;
  SelectTool.reset();
  Core::String name;
  // ChosenName fills name and reports whether a tool was chosen; only then are the box and the
  // device's tray tool name updated.
  if (sender != chooser->CancelButton.get() && chooser->ChosenName(name)) {
    ToolBox->OnSetString(name);
    Application::Device()->SetBstToolName(name);
  }
  chooser->Close();
}

}  // namespace Page
