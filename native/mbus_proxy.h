// Modbus TCP proxy: an outside Modbus client reaches the registered tools
// through the controller. Requests on "proxy port" go to the tool whose index
// is their unit identifier; "proxy port" + 1 accepts a client and relays
// nothing. Everything runs on thread "N"; it listens only while enabled.
#pragma once

#include <glib.h>

int start_proxy(void);
int stop_proxy(void);
// True while the proxy listens (either port).
bool Proxy_IsListening(void);
// Thread "N"'s start: starts the proxy when "proxy enable" is on. Registered
// before the threads start.
void Proxy_ThreadStart(GMainContext* context);
