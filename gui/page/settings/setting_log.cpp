/*
 * Builds the log settings page: two storage radios bound to the log path property, optional notes,
 * the bulk buttons, and one check box for each field the edition lists, each box bound to that
 * field's device-property outlet. The three bulk buttons all go through SetAll, which writes the
 * first FieldCount outlets, and the check boxes follow through their outlets. The notes and the
 * Default button appear only when the edition has log defaults, which also moves everything below
 * the caption down by 70 pixels.
 */
#include "gui/page/settings/setting_log.hpp"

#include <algorithm>

#include "gui/application/device_props.hpp"
#include "gui/page/settings/pages_edition.hpp"
#include "gui/page/settings/setting_parts.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

namespace {

// A field's on-screen label and a function that returns the outlet of its device property.
struct Shown {
  const char* label;
  Core::Outlet<bool> (*outlet)();
};

// By SettingLog::Field.
#define QTD_LOG_FIELD(Name, label) {label, [] { return Application::Prop::Name.Outlet(); }}
// The lambdas capture nothing, so each converts to the plain function pointer Shown expects; an
// entry's position must match its Field enumerator.
const Shown kFieldTable[SettingLog::kFields] = {
    QTD_LOG_FIELD(LogJobName, "   Job name"),
    QTD_LOG_FIELD(LogStepName, "   Step name"),
    QTD_LOG_FIELD(LogBarcode, "   Barcode"),
    QTD_LOG_FIELD(LogToolname, "   Tool name"),
    QTD_LOG_FIELD(LogFtime, "   Fasten time"),
    QTD_LOG_FIELD(LogPreset, "   Preset no"),
    QTD_LOG_FIELD(LogTtorque, "   Target toruqe"),
    QTD_LOG_FIELD(LogCtorque, "   Converted torque"),
    QTD_LOG_FIELD(LogSpeed, "   Speed"),
    QTD_LOG_FIELD(LogA1, "   A1"),
    QTD_LOG_FIELD(LogA2, "   A2"),
    QTD_LOG_FIELD(LogA3, "   A3"),
    QTD_LOG_FIELD(LogScrewNo, "   Screw no"),
    QTD_LOG_FIELD(LogError, "   Error"),
    QTD_LOG_FIELD(LogDirection, "   Direction"),
    QTD_LOG_FIELD(LogStatus, "   Status"),
    QTD_LOG_FIELD(LogSnug, "   Snug"),
    QTD_LOG_FIELD(LogSeating, "   Seating torque *"),
    QTD_LOG_FIELD(LogClamp, "   Clamp torque *"),
    QTD_LOG_FIELD(LogPrevailing, "   Prevailing torque *"),
    QTD_LOG_FIELD(LogCompensation, "   Compensation torque *"),
};
#undef QTD_LOG_FIELD

}  // namespace

void SettingLog::Init() {
  using namespace SettingParts;
  auto self = SelfAs<SettingLog>();
  SetBounds({0, 0, 1090, 760});
  PutBackground(*this);
  Core::Slot release(self, &SettingLog::OnRelease);

  PutCaption(*this, {40, 20, 600, 60}, 81, "Storage location");
  const char* storages[] = {"   Internal storage", "   Micro SD"};
  // Radio i carries selector i, so LogPath reads 0 for internal storage and 1 for the Micro SD.
  for (int i = 0; i < 2; i++)
    StorageRadios[size_t(i)] =
        PutRadio(*this, {70, 70 + i * 50, 470, 110 + i * 50}, storages[i], i, Application::Prop::LogPath.Outlet(), release);

  const SettingsEdition& edition = PagesEdition();
  PutCaption(*this, {40, 180, 600, 220}, 87, "Select Data Field");
  // The buttons and boxes follow the notes, or the caption where there are none.
  const int32_t top = edition.logDefaults ? 300 : 230;
  if (edition.logDefaults) {
    PutLabel(*this, {70, 225, 1060, 255}, "For data display only, Logs store all data regardless of selection.",
             Views::AlignHorzLeft | Views::AlignVertCenter);
    PutLabel(*this, {70, 255, 1060, 285}, "(*) The data is only valid for LNVR or LNVR+.",
             Views::AlignHorzLeft | Views::AlignVertCenter);
  }

  struct Action {
    const char* label;
    void (SettingLog::*proc)(Core::Object*);
    Core::Ref<Unit::ButtonRect>* button;
  };
  const Action actions[] = {{"Select All", &SettingLog::SelectAllProc, &SelectAllButton},
                            {"Release All", &SettingLog::ReleaseAllProc, &ReleaseAllButton},
                            {"Default", &SettingLog::DefaultProc, &DefaultButton}};
  // Without defaults only Select All and Release All are built, and DefaultButton stays empty.
  for (int i = 0; i < (edition.logDefaults ? 3 : 2); i++) {
    auto b = Core::Put<Unit::ButtonRect>(*this, {70 + i * 230, top, 280 + i * 230, top + 55}, actions[i].label);
    b->OnSetLabel(Core::S(actions[i].label));
    b->OnRelease = Core::Slot(self, actions[i].proc);
    *actions[i].button = b;
  }

  // The clamp keeps an edition that lists more than kFields fields from indexing past the fixed
  // arrays.
  FieldCount = std::min<int32_t>(edition.logFieldCount, kFields);
  for (int i = 0; i < FieldCount; i++) {
    const LogField& field = edition.logFields[i];
    // The edition's field value indexes the table, while i is the position on the page.
    const Shown& shown = kFieldTable[field.field];
    // Three boxes per row: for example, i = 4 gives row 1 and column 1, a box at x 410 to 740 and
    // y top + 133 to top + 181.
    int row = i / 3, col = i % 3;
    Fields[size_t(i)] = shown.outlet();
    // Defaults is stored by page position, not by Field value, which is the order SetAll reads it
    // in.
    Defaults[size_t(i)] = field.on;
    auto box = Core::Put<WidgetSet::ToggleButton>(
        *this, {70 + col * 340, top + 80 + row * 53, 400 + col * 340, top + 128 + row * 53},
        "CheckBox" + std::to_string(i));
    box->SetAppearance(Core::Auto<OrangeWidgets::CheckBox35>());
    box->SetLabel(shown.label);
    box->SetOutlet(Fields[size_t(i)]);
    box->OnRelease = release;
    CheckBoxes[size_t(i)] = box;
  }
}

// Entries past FieldCount are ignored, so a partly filled array is enough.
void SettingLog::SetAll(const std::array<bool, kFields>& values) {
  for (int i = 0; i < FieldCount; i++) Fields[size_t(i)].Set(values[size_t(i)]);
}

void SettingLog::SelectAllProc(Core::Object*) {
  std::array<bool, kFields> all;
  all.fill(true);
  SetAll(all);
}

// The braces value-initialise the array, so every field is set off.
void SettingLog::ReleaseAllProc(Core::Object*) { SetAll({}); }

void SettingLog::DefaultProc(Core::Object*) { SetAll(Defaults); }

// Every bound control's release only plays the tap sound; the outlets have already stored the
// change.
void SettingLog::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

}  // namespace Page
