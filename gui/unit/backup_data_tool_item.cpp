/*
 * Builds one row of the backup list and keeps its widgets in step with the PP_ properties: each
 * OnSetPP_ setter stores the value and updates the matching text, icon frame or colours. The
 * Backup and Clear radios share an outlet on PP_backup (values 1 and 0). UpdateLayout positions
 * everything from the row's size, and the progress bar takes the same span as the two radios.
 * ShowChoices and ShowProgress switch between the radios and the bar.
 */
#include "gui/unit/backup_data_tool_item.hpp"

#include "gui/application/device.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "gui/unit/tool_text.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void BackupDataToolItem::Init() {
  auto self = SelfAs<BackupDataToolItem>();
  auto font = Resources::FontN22();
  // Widgets start with empty bounds; UpdateLayout places them from the row's size.
  IndexText = Views::PutText(*this, {}, "Index", "idx", font, Palette::Ink);
  NameText = Views::PutText(*this, {}, "Name", "tool name", font, Palette::Ink,
                            Views::AlignHorzLeft | Views::AlignVertCenter);
  NameText->SetEllipsis(true);
  auto outlet = Core::MakeOutlet<int32_t>(self, "PP_backup", &BackupDataToolItem::OnGetPP_backup,
                                          &BackupDataToolItem::OnSetPP_backup);
  auto radio = [&](const char* label, int32_t value) {
    auto b = Core::Put<WidgetSet::RadioButton>(*this, {}, label);
    b->SetAppearance(Core::Auto<OrangeWidgets::RadioButton35>());
    b->SetLabel(label);
    b->SetSelector(value);
    b->SetOutlet(outlet);
    b->OnRelease = Core::Slot(self, &BackupDataToolItem::OnRelease);
    return b;
  };
  BackupButton = radio("   Backup", 1);
  ClearButton = radio("   Clear", 0);
  DataText = Views::PutText(*this, {}, "Data", "no data", font, Palette::Ink);
  ToolImage = Views::PutImage(*this, {}, "ToolImage", "BitmapCommonIcons50", 3, Palette::OkGreen);
  ValueBar = Core::Put<WidgetSet::HorizontalValueBar>(*this, {}, "ValueBar");
  ValueBar->SetAppearance(Core::Auto<OrangeWidgets::HorizontalValueBar_Medium>());
  ValueBar->SetVisible(false);
  BottomLine = Core::New<Views::Line>();
  BottomLine->SetColor(Palette::FaceGrey);
  Add(BottomLine);
  SetBounds({0, 0, 860, 50});
}

void BackupDataToolItem::UpdateLayout(Core::Point size) {
  // Number, name, the two choices (the progress bar in their place), the
  // count and the icon at the right.
  int32_t w = size.x, h = size.y;
  IndexText->SetBounds({0, 0, 60, h});
  // At the default width of 860, the name spans x 70..320, the choices 330..630, the count
  // 640..790 and the icon 800..850.
  NameText->SetBounds({70, 0, w - 540, h});
  BackupButton->SetBounds({w - 530, 5, w - 380, h - 5});
  ClearButton->SetBounds({w - 370, 5, w - 230, h - 5});
  ValueBar->SetBounds({w - 530, 10, w - 230, h - 10});
  DataText->SetBounds({w - 220, 0, w - 70, h});
  ToolImage->SetBounds({w - 60, 0, w - 10, h});
  BottomLine->SetPoints({0, h - 1}, {w, h - 1});
}

void BackupDataToolItem::OnSetPP_index(int32_t value) {
  PP_index = value;
  IndexText->SetString(Core::FromInt(value));
}

void BackupDataToolItem::OnSetPP_tool_name(const Core::String& value) {
  PP_tool_name = value;
  NameText->SetString(Views::Literal(value));
}

void BackupDataToolItem::OnSetPP_tool_type(int32_t value) {
  PP_tool_type = value;
  ToolImage->SetFrameNumber(ToolIconFrame(value));
}

void BackupDataToolItem::OnSetPP_tool_status(int32_t value) {
  PP_tool_status = value;
  // Only a connected tool has dark texts; the icon shows the status.
  Graphics::Color tint;
  // When ToolStatusTint returns false, the icon keeps its previous tint.
  if (ToolStatusTint(value, tint)) ToolImage->SetColor(tint);
  Graphics::Color text = value == 0 ? Palette::Ink : Palette::Grey;
  IndexText->SetColor(text);
  NameText->SetColor(text);
  DataText->SetColor(text);
}

void BackupDataToolItem::OnSetPP_no_data(int32_t value) {
  PP_no_data = value;
  // Shows the count with its unit; for example, 12 becomes "12 ea".
  DataText->SetString(Core::FromInt(value) + u" ea");
}

void BackupDataToolItem::OnSetPP_backup(int32_t value) {
  // Setting the same choice again sends no notification.
  if (value == PP_backup) return;
  PP_backup = value;
  Core::NotifyObservers(this, "PP_backup");
}

void BackupDataToolItem::OnRelease(Core::Object*) { Application::Device()->SoundTap(); }

void BackupDataToolItem::ShowChoices(bool on) {
  for (auto& b : {BackupButton, ClearButton}) {
    b->SetVisible(on);
    // Hidden radios are disabled as well, so they take no touches while the progress bar is in
    // their place.
    b->SetEnabled(on);
  }
}

void BackupDataToolItem::ShowProgress(bool on) {
  ValueBar->SetVisible(on);
  ValueBar->SetEnabled(on);
}

}  // namespace Unit
