// The on-screen keyboard: an edit field over 48 keys in five rows, shift,
// backspace, clear, "Enter" and close. The opener wires "Enter" and the close
// key, presents the keypad modal and takes String over on "Enter".
#pragma once

#include <vector>

#include "gui/unit/key.hpp"

namespace Unit {

class Keypad : public Core::Group {
 public:
  void Init() override;

  Core::String OnGetString() { return string_; }
  void OnSetString(Core::String text);
  // Ends the modal state and dismisses the keypad.
  void Close();
  bool Masked = false;

  void OnShift(Core::Object* sender);
  void TouchOnPress(Core::Object* sender);
  void TouchOnRelease(Core::Object* sender);

  Core::Ref<Core::SimpleTouchHandler> ClearTouch;
  Core::Ref<Views::Rectangle> Panel;
  Core::Ref<Views::Frame> Field;
  Core::Ref<Views::Frame> FieldBorder;
  Core::Ref<Views::Text> Display;
  Core::Ref<Views::Image> ClearCircle;
  Core::Ref<Views::Image> ClearSymbol;
  Core::Ref<Key> EnterKey;
  Core::Ref<Key> CloseKey;
  Core::Ref<Key> ShiftKey;
  Core::Ref<Key> BackspaceKey;
  // The 48 keys in drawing order.
  std::vector<Core::Ref<Key>> Keys;

 private:
  Core::Ref<Key> AddKey(Core::Rect r, const char* text, const char* shiftText);
  Core::String string_;
};

}  // namespace Unit
