/*
 * Hosts one parameter editor in a row and forwards each property to it when the held editor's
 * class takes that property. Each setter stores its value, but Hold does not apply stored values
 * to a new editor. BasicEditor makes the switch, value bar and list box editors, and
 * OnSetClassType adds the forms that this program has.
 */
#include "gui/unit/param_wrapper.hpp"

#include "gui/unit/param_trace.hpp"

namespace Unit {

void ParamWrapper::Init() { SetBounds({0, 0, ParamEditor::kWidth, ParamEditor::kHeight}); }

void ParamWrapper::UpdateLayout(Core::Point size) {
  // The held editor always fills the row.
  if (Editor) Editor->SetBounds({0, 0, size.x, size.y});
}

Core::String ParamWrapper::Escaped(const Core::String& title) {
  Core::String s = title;
  // Only the first "%" is touched; any later ones stay as they are.
  size_t p = s.find(u'%');
  if (p != Core::String::npos) s.insert(p, u"%%");
  return s;
}

Core::String ParamWrapper::Broken(const Core::String& escaped) {
  Core::String s = escaped;
  if (s.size() > 20) {
    // Example: "Fastening torque limit value" has its blank at index 22 turned into a line break;
    // a title of exactly 20 characters is left as it is.
    size_t p = s.find(u' ', 20);
    if (p != Core::String::npos) s[p] = u'\n';
  }
  return s;
}

Core::Ref<ParamEditor> ParamWrapper::BasicEditor(Form form) {
  switch (form) {
    case Form::ParamFormSwitch: return Core::New<ParamSwitch>();
    case Form::ParamFormLvbar: return Core::New<ParamLvbar>();
    case Form::ParamFormListbox: return Core::New<ParamListbox>();
    default: return nullptr;
  }
}

void ParamWrapper::Hold(Form form, Core::Ref<ParamEditor> editor) {
  // ClassType is taken even when editor is null, and the old editor is removed either way.
  ClassType = form;
  if (Editor) Remove(Editor);
  Editor = std::move(editor);
  if (!Editor) return;
  // The editor is sized from the row's current bounds; later resizes come through UpdateLayout.
  Editor->SetBounds({0, 0, Bounds().Size().x, Bounds().Size().y});
  Add(Editor);
}

void ParamWrapper::OnSetMbusAddr(int32_t addr) {
  MbusAddr = addr;
  if (auto sw = EditorAs<ParamSwitch>()) sw->Switch->MbusAddr = addr;
  if (auto lv = EditorAs<ParamLvbar>()) lv->Bar->MbusAddr = addr;
}

void ParamWrapper::OnSetExtRefreshTrigger(const Core::Slot& slot) {
  ExtRefreshTrigger = slot;
  if (auto sw = EditorAs<ParamSwitch>()) sw->Switch->OnChange = slot;
  if (auto lv = EditorAs<ParamLvbar>()) lv->Bar->OnChange = slot;
}

void ParamWrapper::OnSetSwLeftName(const Core::String& name) {
  SwLeftName = name;
  if (auto sw = EditorAs<ParamSwitch>()) sw->Switch->OffText->SetString(name);
}

void ParamWrapper::OnSetSwRightName(const Core::String& name) {
  SwRightName = name;
  if (auto sw = EditorAs<ParamSwitch>()) sw->Switch->OnText->SetString(name);
}

void ParamWrapper::OnSetLvbarNoDec(int32_t decimals) {
  LvbarNoDec = decimals;
  if (auto lv = EditorAs<ParamLvbar>()) {
    lv->Bar->Precision = decimals;
    // Each bar setter calls UpdateViewState(0) after changing the bar, so the new value shows at
    // once.
    lv->Bar->UpdateViewState(0);
  }
}

void ParamWrapper::OnSetMax(int32_t max) {
  Max = max;
  if (auto lv = EditorAs<ParamLvbar>()) {
    lv->Bar->Max = max;
    lv->Bar->UpdateViewState(0);
  }
}

void ParamWrapper::OnSetMin(int32_t min) {
  Min = min;
  if (auto lv = EditorAs<ParamLvbar>()) {
    lv->Bar->Min = min;
    lv->Bar->UpdateViewState(0);
  }
}

void ParamWrapper::OnSetOpenSelector(const Core::Slot& slot) {
  OpenSelector = slot;
  if (auto lb = EditorAs<ParamListbox>()) lb->Box->OnTouch = slot;
}

void ParamWrapper::OnSetListBoxTextVal(const Core::String& text) {
  ListBoxTextVal = text;
  if (auto lb = EditorAs<ParamListbox>()) lb->Box->Text->SetString(text);
}

void ParamWrapper::OnSetValue(int32_t value) {
  Value = value;
  if (auto sw = EditorAs<ParamSwitch>()) {
    // A switch takes only 0 or 1; any other value is traced, and the switch keeps its state.
    if (value == 0 || value == 1) {
      sw->Switch->State = value;
      sw->Switch->UpdateViewState(0);
    } else {
      ParamTrace::Line("invalid boolean data" + std::to_string(value));
    }
  } else if (auto lv = EditorAs<ParamLvbar>()) {
    lv->Bar->Value = value;
    lv->Bar->UpdateViewState(0);
  } else if (Editor) {
    // Any other editor handles the value in its own OnSetValue, for example dotted text for an
    // IPv4 editor.
    Editor->OnSetValue(value);
  }
}

}  // namespace Unit
