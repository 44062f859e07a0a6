/*
 * Edits a text parameter that is kept two characters per register. OnSetValue only shows text.
 * OnSetOutlet, bound to the box's string outlet, checks the length, shows the text and writes its
 * packed registers to the addresses given by SetAddrs. An over-long entry opens a single error
 * popup instead.
 */
#include "gui/unit/param_text.hpp"

#include <algorithm>

#include "gui/application/device.hpp"

namespace Unit {

void ParamText::Init() {
  ParamEditor::Init();
  Caption->SetBounds({10, 0, kWidth, kHeight});
  Box = Core::Put<Unit::TextBoxRound>(*this, {250, 0, 500, 60}, "Box");
  Box->AsIs = true;  // what the tool's registers hold
  PassWipes(*Box->Touch);
  Box->OnSetOutlet(Core::MakeOutlet<Core::String>(SelfAs<ParamText>(), "Outlet", &ParamText::OnGetOutlet,
                                                  &ParamText::OnSetOutlet));
}

void ParamText::OnSetValue(const Core::String& text) {
  Value = text;
  Box->OnSetString(text);
}

void ParamText::SetAddrs(const int32_t* addrs, int32_t count) {
  // A negative count becomes 0 and a count over 99 becomes 99; any entries not copied are left at
  // 0.
  NoAddrs = std::clamp(count, 0, int32_t(Addrs.size()));
  Addrs.fill(0);
  std::copy(addrs, addrs + NoAddrs, Addrs.begin());
}

std::array<uint16_t, 16> ParamText::Pack(const Core::String& text) {
  std::array<uint16_t, 16> regs{};
  // Only the low byte of each character is kept, and indexes past the end read as 0.
  auto at = [&](size_t i) -> uint16_t { return i < text.size() ? uint16_t(text[i] & 0xFF) : 0; };
  // Example: "ABC" gives 0x4142, 0x4300 and then zeros.
  for (size_t k = 0; k < regs.size(); k++) regs[k] = uint16_t(at(2 * k) << 8 | at(2 * k + 1));
  return regs;
}

Core::String ParamText::Unpack(const uint16_t* regs, int32_t count) {
  Core::String s;
  for (int32_t k = 0; k < count; k++)
    for (uint16_t c : {uint16_t(regs[k] >> 8), uint16_t(regs[k] & 0xFF)})
      if (c) s.push_back(char16_t(c));
  return s;
}

void ParamText::OnSetOutlet(Core::String text) {
  // Outlet keeps the full entry even when it is refused.
  Outlet = text;
  if (int32_t(text.size()) > kMaxChars) {
    OpenError(u"Maximum length of string is 32 chars.");
    // The box shows the first 32 characters and nothing is written.
    OnSetValue(text.substr(0, kMaxChars));
    return;
  }
  Box->OnSetString(text);
  // Only the registers the map lists are written; a shorter list cuts the text.
  auto regs = Pack(text);
  auto dev = Application::Device();
  // Example: ten addresses write the first 20 characters; any address of 0 or less is skipped.
  int32_t n = std::min(NoAddrs, kRegisters);
  for (int32_t k = 0; k < n; k++)
    if (Addrs[size_t(k)] > 0) dev->MbusWrite(Addrs[size_t(k)], regs[size_t(k)]);
}

void ParamText::OpenError(const Core::String& message) {
  // While a popup is open, a later error opens no second one.
  if (Error) return;
  Error = Core::New<Unit::ErrorPopup>();
  Error->SetTitle(u"Error");
  Error->SetMessage(message);
  Error->OkButton->OnRelease = Core::Slot(SelfAs<ParamText>(), &ParamText::CloseError);
  if (Core::Root* root = GetRoot()) Error->Open(*root);
}

void ParamText::CloseError(Core::Object*) {
  if (!Error) return;
  Application::Device()->SoundTap();
  ClosePopup(Error);
}

}  // namespace Unit
