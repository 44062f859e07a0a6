/*
 * Shows a packed IPv4 address as dotted text in a numeric box and writes an accepted entry back as
 * four octets. Init binds the box's Int32 outlet to OnGetOutlet and OnSetOutlet. OnSetValue only
 * shows a value, while OnSetOutlet shows it and writes each octet to its own register in Addrs.
 */
#include "gui/unit/param_ipv4.hpp"

#include "gui/application/device.hpp"

namespace Unit {

void ParamIpv4::Init() {
  ParamEditor::Init();
  Caption->SetBounds({10, 0, kWidth, kHeight});
  Box = Core::Put<Unit::TextBoxRound>(*this, {250, 0, 500, 60}, "Box");
  PassWipes(*Box->Touch);
  Box->OnSetNumeric(true);
  Box->IPv4 = true;
  Box->Min = 0;  // each octet's range, shown over the numpad
  Box->Max = 255;
  Box->OnSetOutletInt32(
      Core::MakeOutlet<int32_t>(SelfAs<ParamIpv4>(), "Outlet", &ParamIpv4::OnGetOutlet, &ParamIpv4::OnSetOutlet));
}

Core::String ParamIpv4::Dotted(uint32_t v) {
  return Core::FromInt(v >> 24) + u"." + Core::FromInt(v >> 16 & 255) + u"." + Core::FromInt(v >> 8 & 255) + u"." +
         Core::FromInt(v & 255);
}

void ParamIpv4::OnSetValue(int32_t value) {
  Value = value;
  // The cast to uint32_t lets an address whose first octet is 128 or more, which is negative as
  // int32_t, show its true octets.
  Box->OnSetString(Dotted(uint32_t(value)));
}

void ParamIpv4::OnSetOutlet(int32_t value) {
  Outlet = value;
  uint32_t v = uint32_t(value);
  Box->OnSetString(Dotted(v));
  auto dev = Application::Device();
  // The octets are taken in a, b, c, d order so that octets[k] pairs with Addrs[k].
  const uint16_t octets[4] = {uint16_t(v >> 24), uint16_t(v >> 16 & 255), uint16_t(v >> 8 & 255), uint16_t(v & 255)};
  // An octet whose register the map does not list is not written.
  for (size_t k = 0; k < 4; k++)
    if (Addrs[k] > 0) dev->MbusWrite(Addrs[k], octets[k]);
}

}  // namespace Unit
