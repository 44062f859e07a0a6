// The editors a parameter row can hold in this program: a switch, a value bar
// or a list box whose choices the owning page offers. Titles are shown as
// written, with their own line breaks.
#include "gui/unit/fit_text.hpp"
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
    default: return;
  }
  Editor->SetBounds({0, 0, Bounds().Size().x, Bounds().Size().y});
  Add(Editor);
}

void ParamWrapper::OnSetTitle(const Core::String& title) {
  Title = title;
  if (!Editor) return;
  Editor->SetCaption(title);
  // A line too wide for the caption would wrap to a third line that the row
  // cuts off: a narrower face keeps it to its own lines.
  FitFace(*Editor->Caption, {Resources::FontN25(), Resources::FontN22(), Resources::FontN19()});
  if (auto lv = EditorAs<ParamLvbar>()) lv->Bar->Caption = title;
}

}  // namespace Unit
