#include "gui/application/device.hpp"

#include <glib.h>

namespace Application {

void DeviceClass::Init() {
  EwInitDoneEvent = Core::New<Core::SystemEvent>();
  EwDebugEvent = Core::New<Core::SystemEvent>();
}

void DeviceClass::TriggerGraphEvent(int32_t, void* frame) {
  // No screen takes graph frames yet: release the copy.
  g_free(frame);
}

void DeviceClass::TriggerEwDebug(const char* line) {
  DebugText = line ? line : "";
  EwDebugEvent->Trigger(nullptr);
}

void DeviceClass::TriggerEwInitDone() { EwInitDoneEvent->Trigger(nullptr); }

Core::Ref<DeviceClass> Device() { return Core::Auto<DeviceClass>(); }

void InstallDeviceHooks() {
  EwDriver_SetDeviceHooks(
      []() -> EwDevice* {
        auto dev = Device();
        Core::Lock(dev);
        return dev.get();
      },
      [](EwDevice* dev) {
        auto d = Device();
        if (static_cast<EwDevice*>(d.get()) == dev) Core::Unlock(d);
      });
}

}  // namespace Application
