// The system settings page: the login password, a language choice, the clock
// with its editor, factory reset, and the peer-to-peer save and load of the
// working files.
#pragma once

#include <array>

#include "gui/application/carriers.hpp"
#include "gui/page/settings/setting_parts.hpp"
#include "gui/page/settings/system_time.hpp"
#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/p2p_select_file.hpp"
#include "gui/unit/p2p_select_folder.hpp"
#include "gui/unit/p2p_select_type.hpp"
#include "gui/unit/password.hpp"
#include "gui/unit/processing.hpp"

namespace Page {

class SettingSystem : public Core::Group {
 public:
  void Init() override;

  void RefreshTime();
  void TimerProc(Core::Object* sender);
  void OnRelease(Core::Object* sender);
  void OpenDialog1(const Core::String& title, const Core::String& message, const Core::String& tag);
  void CloseDialog1(Core::Object* sender);
  void OpenDialog2(const Core::String& title, const Core::String& message, const Core::String& tag);
  void CloseDialog2(Core::Object* sender);
  void OpenPassword(const Core::String& tag);
  void PasswordHandler(Core::Object* sender);
  void OpenSysTimeEditor();
  void CloseSysTimeEditor(Core::Object* sender);
  void OpenSelectType();
  void CloseSelectType(Core::Object* sender);
  void OpenSelectFolder(const Core::String& fileName);
  void CloseSelectFolder(Core::Object* sender);
  void OpenSelectFile(const Core::String& extension);
  void CloseSelectFile(Core::Object* sender);
  void OpenProcessing(const Core::String& tag);
  // State of the work that ended: 0 done, 1 failed.
  void CloseProcessing(int32_t state);
  void onProcessing(Core::Object* sender);

  int32_t OnGetLanguage() const { return Language; }
  void OnSetLanguage(int32_t value);
  // The picture the clock shows ("2024-01-31 09:05:00").
  static Core::String TimeText(const Unit::Time& t);
  // "Lumo_" + the local date + ".p2p".
  static Core::String DefaultArchiveName(const Unit::Time& t);

  int32_t Language = 0;
  Core::Ref<Views::Text> ClockText;
  std::array<Core::Ref<Unit::TextBoxRound>, 3> PasswordBoxes;  // current, new, confirm
  std::array<Core::Ref<WidgetSet::RadioButton>, 8> LanguageRadios;
  Core::Ref<WidgetSet::PushButton> PasswordApplyButton, TimeChangeButton, ResetApplyButton, P2PButton;
  Core::Ref<Core::Timer> Timer;
  Core::Ref<Core::SystemEventHandler> ProcessingHandler;

  Core::Ref<Unit::ErrorPopup> Dialog1;
  Core::Ref<Unit::ConfirmPopup> Dialog2;
  Core::Ref<Unit::Password> PasswordPopup;
  Core::Ref<Page::SystemTime> SysTimeEditor;
  Core::Ref<Unit::P2P_SelectType> SelectType;
  Core::Ref<Unit::P2P_SelectFolder> SelectFolder;
  Core::Ref<Unit::P2P_SelectFile> SelectFile;
  Core::Ref<Unit::Processing> ProcessingPopup;

 private:
  void ApplyPassword();
  // Presents a picker or editor over a scrim of its own, modal; and closes it.
  void OpenModal(const Core::Ref<Core::Group>& popup);
  void CloseModal(const Core::Ref<Core::Group>& popup);
  Core::Ref<Unit::Scrim> PickerScrim;
};

}  // namespace Page
