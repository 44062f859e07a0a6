// The tool-list editor: the registered tools beside the tools found on the
// network that are not registered; registers, releases and renames tools.
// Opened by the top-down tool box, which saves the tool file when it closes.
#pragma once

#include "gui/page/screen_policies.hpp"
#include "gui/unit/job_popups.hpp"
#include "gui/unit/keypad.hpp"
#include "kit/core/list.hpp"
#include "kit/widgets/widgets.hpp"

namespace Page {

class EditToolList : public Core::Group {
 public:
  void Init() override;

  // At most this many tools are registered.
  static constexpr int32_t kToolLimit = 8;
  static constexpr int32_t kRowHeight = 60;

  // Signalled by "OK"; set by the opener.
  Core::Slot OnClose;

  void RefreshRegtools();
  void RefreshDiscotools();
  void OnLoadRegTools(Core::Object* sender);
  void OnLoadDiscoTools(Core::Object* sender);
  void UpdateRegtoolsProc(Core::Object* sender);
  void UpdateDiscotoolsProc(Core::Object* sender);
  void TouchOnRelease(Core::Object* sender);
  void OpenKeypad(const Core::String& name);
  void KeypadHandler(Core::Object* sender);
  void OpenDialog1(const Core::String& title, const Core::String& text, const Core::String& tag);
  void CloseDialog1(Core::Object* sender);
  void OpenConfirm(const Core::String& text, const Core::String& tag);
  void CloseConfirm(Core::Object* sender);

  Core::Ref<Core::VerticalList> RegList, DiscoList;
  // Each list's model column in one face, that of its widest model.
  Core::Ref<Resources::Font> RegModelFace, DiscoModelFace;
  Core::Ref<Views::Text> RegCount, DiscoCount;
  Core::Ref<Core::SimpleTouchHandler> RegSelector, DiscoSelector, RenameArea;
  Core::Ref<Unit::ButtonRect> RegisterButton, ReleaseButton;
  Core::Ref<WidgetSet::PushButton> OkButton;
  Core::Ref<Core::SystemEventHandler> RegtoolsHandler, DiscotoolsHandler;
  Core::Ref<Unit::Keypad> Keypad;
  // The error and the confirm pop-up while one is open.
  Unit::JobPopups Popups;

 private:
  void RegisterProc();
  void ReleaseProc();
  // The current edition's check of a typed tool name.
  static std::optional<NameRefusal> CurrentNames(const Core::String& name, const Core::String& tag,
                                                 const Core::String& oldName);
};

}  // namespace Page
