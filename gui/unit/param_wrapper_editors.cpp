// The editors a parameter row can hold in this program (the map item's kind
// picks one), and how their titles are shown.
#include "gui/unit/param_ipv4.hpp"
#include "gui/unit/param_text.hpp"
#include "gui/unit/param_wrapper.hpp"

namespace Unit {

void ParamWrapper::OnSetClassType(Form form) {
  Core::Ref<ParamEditor> editor = BasicEditor(form);
  if (form == Form::ParamFormHeader) editor = Core::New<ParamHeader>();
  if (form == Form::ParamFormIpv4) editor = Core::New<ParamIpv4>();
  if (form == Form::ParamFormText) editor = Core::New<ParamText>();
  Hold(form, editor);
}

namespace {

// The fixed break can leave a first line wider than the caption, which then
// wraps to a third line that the row cuts off; the caption's own wrapping
// keeps such a title to two lines.
void SetTwoLineCaption(ParamEditor& editor, const Core::String& broken, const Core::String& escaped) {
  editor.SetCaption(broken);
  if (editor.Caption && editor.Caption->Lines().size() > 2) editor.SetCaption(escaped);
}

}  // namespace

void ParamWrapper::OnSetTitle(const Core::String& title) {
  Title = title;
  Core::String escaped = Escaped(title);
  Core::String broken = Broken(escaped);
  if (auto lv = EditorAs<ParamLvbar>()) {
    SetTwoLineCaption(*lv, broken, escaped);
    lv->Bar->Caption = escaped;
  } else if (EditorAs<ParamSwitch>() || EditorAs<ParamListbox>()) {
    SetTwoLineCaption(*Editor, broken, escaped);
  } else if (auto ip = EditorAs<ParamIpv4>()) {
    ip->SetCaption(escaped);
    ip->Box->Caption = escaped;
  } else if (Editor) {
    Editor->SetCaption(escaped);
  }
}

}  // namespace Unit
