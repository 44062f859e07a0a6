// The editors a parameter row can hold in this program: a switch, a value bar
// or a list box whose choices the owning page offers. Titles are shown as
// written, with their own line breaks.
#include "gui/unit/fit_text.hpp"
#include "gui/unit/param_wrapper.hpp"

namespace Unit {

void ParamWrapper::OnSetClassType(Form form) { Hold(form, BasicEditor(form)); }

void ParamWrapper::OnSetTitle(const Core::String& title) {
  Title = title;
  if (!Editor) return;
  Editor->SetCaption(title);
  // A line too wide for the caption would wrap to a third line that the row
  // cuts off: a narrower face keeps it to its own lines, first one of the
  // same height as the titles around it.
  FitFace(*Editor->Caption, {Resources::FontN25(), Resources::FontS25(), Resources::FontN22(), Resources::FontN19()});
  if (auto lv = EditorAs<ParamLvbar>()) lv->Bar->Caption = title;
}

}  // namespace Unit
