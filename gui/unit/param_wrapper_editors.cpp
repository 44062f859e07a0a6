// The editors a parameter row can hold in this program: the map item's kind
// picks one.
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

}  // namespace Unit
