// The number pad: an entry field with a grey placeholder (the current value)
// over digit keys, ".", backspace, "Esc" and "Ent". It edits a text only; the
// opener checks the range and takes the value over (see the helpers below).
#pragma once

#include "gui/unit/key.hpp"
#include "gui/unit/scrim.hpp"

namespace Unit {

class ErrorPopup;

class Numpad : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;

  Core::Ref<Unit::Scrim> Scrim;
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t Precision = 0;
  int32_t MaxDots = 1;

  Core::String OnGetString() { return string_; }
  void OnSetString(Core::String text);
  int32_t OnGetValue() const { return value_; }
  void OnSetValue(int32_t value);
  static int32_t CountDot(const Core::String& text);
  void OnTouchX(Core::Object* sender);
  // Shows or hides the "." key (hidden also means disabled).
  void ShowDot(bool on);
  // Shows or hides the numpad with its scrim's texts (while an error is above).
  void ShowWithTexts(bool on);
  // Ends the modal state and dismisses the scrim and the numpad.
  void Close();
  // The opener's numpad closed and forgotten (nothing when none is open).
  static void CloseOf(Core::Ref<Numpad>& numpad);
  // An error pop-up over the opener's numpad, unless one is open: NG sound,
  // the message, onOk on its button, the numpad and its texts hidden.
  static void OpenErrorOver(Core::Ref<ErrorPopup>& error, const Core::Ref<Numpad>& numpad, Core::Root& root,
                            const Core::String& message, const Core::Slot& onOk);
  // Its "OK": tap sound, the pop-up closed and forgotten, the numpad shown again.
  static void CloseErrorOver(Core::Ref<ErrorPopup>& error, const Core::Ref<Numpad>& numpad);
  // The opener is going away: its error pop-up and numpad closed without a sound.
  static void CloseWithOpener(Core::Ref<ErrorPopup>& error, Core::Ref<Numpad>& numpad);

  // ---- the common rules of a number entry, for the openers ----------------
  // A value in units of the last decimal as text: 12, 1.2, 0.12.
  static Core::String Format(int64_t value, int32_t precision);
  // The typed text read by the precision (the decimals beyond it are dropped);
  // -1 (-10, -100) when it is not a number.
  static int64_t Read(const Core::String& text, int32_t precision);
  // "Invalid value !!!\n\n( min %~ max )".
  static Core::String RangeMessage(int32_t min, int32_t max, int32_t precision);
  // Fills a scrim's texts: caption, "min   ≤", "≤   max".
  static void Label(Unit::Scrim& scrim, const Core::String& caption, const Core::String& min, const Core::String& max);

  Core::Ref<Views::Frame> Panel;
  Core::Ref<Views::Frame> Display;
  Core::Ref<Views::Frame> DisplayBorder;
  Core::Ref<Views::Text> Placeholder;
  Core::Ref<Views::Text> Entry;
  Core::Ref<Core::SimpleTouchHandler> ClearTouch;
  Core::Ref<Views::Image> ClearSymbol;
  Core::Ref<Key> DotKey;
  Core::Ref<Key> BackspaceKey;
  Core::Ref<Key> EscKey;
  Core::Ref<Key> EntKey;

 private:
  Core::String string_;
  int32_t value_ = 0;
};

}  // namespace Unit
