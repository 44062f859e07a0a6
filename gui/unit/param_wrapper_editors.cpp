// The editors a parameter row can hold in this program (the map item's kind
// picks one), and how their titles are shown.
#include "gui/unit/param_ipv4.hpp"
#include "gui/unit/param_text.hpp"
#include "gui/unit/param_wrapper.hpp"

namespace Unit {

void ParamWrapper::OnSetClassType(Form form) {
  ClassType = form;
  if (Editor) Remove(Editor);
  Editor.reset();
  switch (form) {
    case Form::ParamFormSwitch: Editor = Core::New<ParamSwitch>(); break;
    case Form::ParamFormLvbar: Editor = Core::New<ParamLvbar>(); break;
    case Form::ParamFormListbox: Editor = Core::New<ParamListbox>(); break;
    case Form::ParamFormHeader: Editor = Core::New<ParamHeader>(); break;
    case Form::ParamFormIpv4: Editor = Core::New<ParamIpv4>(); break;
    case Form::ParamFormText: Editor = Core::New<ParamText>(); break;
    default: return;
  }
  Editor->SetBounds({0, 0, Bounds().Size().x, Bounds().Size().y});
  Add(Editor);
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
  } else if (Editor) {
    Editor->SetCaption(escaped);
  }
}

}  // namespace Unit
