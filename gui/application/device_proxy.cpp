// Device class: the Modbus proxy server (the current edition's).
#include "gui/application/device.hpp"
#include "native/mbus_proxy.h"

namespace Application {

void DeviceClass::ProxyStop() { stop_proxy(); }
void DeviceClass::ProxyStart() { start_proxy(); }
bool DeviceClass::ProxyListening() { return Proxy_IsListening(); }

}  // namespace Application
