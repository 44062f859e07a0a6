/*
 * Builds the caption shared by every row editor and places each editor's component on the right
 * half, kComponent from x 250 to 500. Each subclass calls ParamEditor::Init first so that Caption
 * exists before it adds or changes parts.
 */
#include "gui/unit/param_editor.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

namespace {
const Graphics::Color kCaption = Palette::Ink;
constexpr Core::Rect kComponent{250, 0, 500, 60};
}  // namespace

void ParamEditor::Init() {
  SetBounds({0, 0, kWidth, kHeight});
  Caption = Views::PutText(*this, {10, 0, 250, kHeight}, "Caption", "Parameter name", Resources::FontN25(), kCaption,
                           Views::AlignHorzLeft | Views::AlignVertCenter);
  // A long name that the row does not break itself wraps rather than being cut.
  Caption->SetWrapText(true);
}

void ParamEditor::SetCaption(const Core::String& text) { Caption->SetString(text); }

void ParamEditor::PassWipes(Core::SimpleTouchHandler& touch) {
  // Each subclass applies this to every touch area its component exposes: two for the switch,
  // three for the bar and one for the list box.
  touch.RetargetCondition = Core::WipeUp | Core::WipeDown;
}

void ParamSwitch::Init() {
  ParamEditor::Init();
  Switch = Core::Put<Unit::RectSwitch>(*this, kComponent, "Switch");
  PassWipes(*Switch->OffTouch);
  PassWipes(*Switch->OnTouch);
}

void ParamLvbar::Init() {
  ParamEditor::Init();
  Bar = Core::Put<Unit::LvBar>(*this, kComponent, "Bar");
  PassWipes(*Bar->MinusTouch);
  PassWipes(*Bar->PlusTouch);
  PassWipes(*Bar->ValueTouch);
}

void ParamListbox::Init() {
  ParamEditor::Init();
  Box = Core::Put<Unit::ListBox>(*this, kComponent, "Box");
  PassWipes(*Box->Touch);
}

void ParamHeader::Init() {
  ParamEditor::Init();
  // A header has no component, so its caption spans the full row width.
  Caption->SetBounds({10, 0, kWidth, kHeight});
  Caption->SetFont(Resources::FontE25());
}

}  // namespace Unit
