// The current edition's device class: the Modbus proxy server.
#include "gui/application/current_device.hpp"
#include "native/mbus_proxy.h"

namespace Application {

void CurrentDeviceClass::ProxyStop() { stop_proxy(); }
void CurrentDeviceClass::ProxyStart() { start_proxy(); }
bool CurrentDeviceClass::ProxyListening() { return Proxy_IsListening(); }

}  // namespace Application
