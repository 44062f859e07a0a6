// The parameter-map page of the system hub: the six model families with the
// version of their map, and "Update" (not for guests) that replaces a
// family's map with a ".xml" file chosen in the file picker. A file that does
// not parse whole or names another family is refused and the old map stays.
#pragma once

#include "gui/unit/error_popup.hpp"
#include "gui/unit/p2p_select_file.hpp"
#include "gui/unit/please_wait.hpp"
#include "kit/core/list.hpp"

namespace Page {

class SystemParamXml : public Core::Group {
 public:
  void Init() override;

  void Refresh();
  void OnLoadItem(Core::Object* sender);
  void UpdateLNR(Core::Object* sender);
  void UpdateLNVR(Core::Object* sender);
  void UpdateLNVR_Plus(Core::Object* sender);
  void UpdateKJ(Core::Object* sender);
  void UpdateKJV(Core::Object* sender);
  void UpdateKWV(Core::Object* sender);
  void OpenSelectFile();
  void CloseSelectFile(Core::Object* sender);
  void OpenProcessWait();
  // Closes the wait pop-up; the OK sound only for an update that was done.
  void CloseProcessWait(bool ok);
  void OpenDialog1(const Core::String& title, const Core::String& message, const Core::String& tag);
  void CloseDialog1(Core::Object* sender);
  void TimerProc(Core::Object* sender);

  // Families in row order: model word and type.
  struct Family {
    const char* model;
    int32_t type;
  };
  static constexpr Family kFamilies[6] = {{"LN", 1}, {"LNV", 4}, {"LNV+", 6}, {"KJ", 2}, {"KJV", 3}, {"KWV", 5}};

  Core::Ref<Core::VerticalList> List;
  Core::Ref<Core::Timer> Timer;
  int32_t TargetType = 0;
  Core::String ChosenFile;
  Core::Ref<Unit::P2P_SelectFile> SelectFile;
  Core::Ref<Unit::ErrorPopup> Dialog1;
  Core::Ref<Unit::PleaseWait> Wait;

 private:
  void Update(int32_t type);
};

}  // namespace Page
