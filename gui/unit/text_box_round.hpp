// The entry field: touching it opens the keypad (text) or the numpad (numbers,
// IPv4 addresses); what is confirmed is shown and handed to the owner through
// its outlets. Also shows passwords as stars and barcodes with a red range.
#pragma once

#include "gui/unit/error_popup.hpp"
#include "gui/unit/keypad.hpp"
#include "gui/unit/numpad.hpp"

namespace Unit {

class TextBoxRound : public Core::Group {
 public:
  ~TextBoxRound() override;
  void Init() override;
  void UpdateLayout(Core::Point size) override;

  void OnSetString(Core::String text);
  Core::String OnGetString() { return String; }
  void OnSetNumeric(bool on);
  void OnSetNumericDigit(int32_t digits) { NumericDigit = digits; }
  void OnSetFont(const Core::Ref<Resources::Font>& font);
  void OnSetOutlet(const Core::Outlet<Core::String>& outlet) { Outlet = outlet; }
  void OnSetOutletInt32(const Core::Outlet<int32_t>& outlet) { OutletInt32 = outlet; }
  void OnSetTheme(int32_t theme);
  virtual void OnSetDisabled(bool disabled);
  // A value chosen elsewhere (a "..." button) or only read: its text on the
  // face of the page around it, framed, and no touch taken.
  void OnSetDisplayOnly();
  void UpdateBarcodeText();
  // Centres the plain text (the password pop-up's box).
  void CenterText();
  // A plain text too wide for the box takes a narrower face before it is cut
  // with the ellipsis (a name chosen elsewhere, read whole where it can be).
  void OnSetShrink(bool on);

  void TouchHandler(Core::Object* sender);
  void OpenKeypad();
  void KeypadHandler(Core::Object* sender);
  void OpenNumpad();
  void CloseNumpad(Core::Object* sender);
  void OpenError(const Core::String& message);
  void CloseError(Core::Object* sender);

  // Properties (set through the setters above where they have one).
  Core::String String;
  Core::String Caption;
  Core::Ref<Resources::Font> Font;
  Core::Outlet<Core::String> Outlet;
  Core::Outlet<int32_t> OutletInt32;
  int32_t Min = 0, Max = 0;
  int32_t NumericDigit = -1;
  int32_t Theme = 0;
  int32_t From = 0, To = 0;
  int32_t BarcodeFont = 0;
  bool IPv4 = false;
  bool Barcode = false;
  bool Password = false;
  // Holds a text from outside (a file, tool or job name, a text a tool
  // keeps): shown with its marks, typed on the keypad with the keypad's marks
  // and taken back without them. A barcode box holds its code so too.
  bool AsIs = false;
  bool Disabled = false;
  bool Numeric = false;
  bool Shrink = false;

  // The entry and error pop-ups while one is open.
  Core::Ref<Unit::Keypad> Keypad;
  Core::Ref<Unit::Numpad> Numpad;
  Core::Ref<Unit::ErrorPopup> Error;

  Core::Ref<Core::SimpleTouchHandler> Touch;
  Core::Ref<Views::Frame> Face;
  Core::Ref<Views::Frame> Border;
  Core::Ref<Views::Text> Text;
  Core::Ref<Views::AttrText> AttrText;

 private:
  // The four parts of a.b.c.d, each 0..255; false when it is not such a text.
  static bool ReadIPv4(const Core::String& text, uint32_t& address);
  bool HoldsPlainText() const { return AsIs || Barcode; }
  void FitText();
};

}  // namespace Unit
