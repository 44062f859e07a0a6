// The current edition's device class: the day log the log viewer reads.
#include <algorithm>

#include "gui/application/current_device.hpp"
#include "kit/core/string.hpp"
#include "native/browser.h"
#include "native/common.h"
#include "native/operation.h"

namespace Application {

void CurrentDeviceClass::OpenLogForViewer(const String& path, const String& root) {
  const std::string file = Core::ToNative(path, 4096);
  if (Browser_CheckStoredFile(Core::ToNative(root, 4096).c_str(), file.c_str()) != 0) {
    open_log_for_viewer(nullptr);  // as a file that cannot be opened
    return;
  }
  open_log_for_viewer(Common_Path(file).c_str());
}
void CurrentDeviceClass::CloseLogForViewer() { close_log_for_viewer(); }
int32_t CurrentDeviceClass::GetLenForViewer() { return (int32_t)std::min<size_t>(g_viewer_log.count, INT32_MAX); }
int32_t CurrentDeviceClass::GetLeftOutForViewer() {
  return (int32_t)std::min<uint32_t>(g_viewer_log.leftOut, INT32_MAX);
}

}  // namespace Application
