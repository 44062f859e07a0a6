// Device class: the day log the log viewer reads (the current edition's).
#include <algorithm>

#include "gui/application/device.hpp"
#include "kit/core/string.hpp"
#include "native/operation.h"

namespace Application {

void DeviceClass::OpenLogForViewer(const String& path) { open_log_for_viewer(Core::ToNative(path, 4096).c_str()); }
void DeviceClass::CloseLogForViewer() { close_log_for_viewer(); }
int32_t DeviceClass::GetLenForViewer() { return g_array_for_viewer ? (int32_t)g_array_for_viewer->len : 0; }
int32_t DeviceClass::GetLeftOutForViewer() { return (int32_t)std::min<uint32_t>(g_viewer_left_out, INT32_MAX); }

}  // namespace Application
