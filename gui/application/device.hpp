// The device class: the GUI's one view of the device layer.
#pragma once

#include <string>

#include "kit/core/object.hpp"
#include "native/ew_driver.h"

namespace Application {

class DeviceClass : public Core::Object, public EwDevice {
 public:
  void Init() override;

  // System events the screens observe.
  Core::Ref<Core::SystemEvent> EwInitDoneEvent;
  Core::Ref<Core::SystemEvent> EwDebugEvent;

  // The latest debug line, as the debug page reads it.
  std::string DebugText;

  void UpdateDiscotools() override {}
  void UpdateRegtools(int32_t, int32_t) override {}
  void UpdateCurrTdx(int32_t) override {}
  void TriggerGraphEvent(int32_t tdx, void* frame) override;
  void TriggerFastenEvent(int32_t) override {}
  void TriggerInput(int32_t, int32_t) override {}
  void TriggerDrvsUpdate() override {}
  void TriggerBcode(const char*) override {}
  void TriggerEwDebug(const char* line) override;
  void TriggerEwInitDone() override;
  void TriggerImgTooLarge(int32_t, int32_t) override {}
  void TriggerWlanScanEvent(uint8_t) override {}
  void TriggerWithJobDisconnFlagSet(int32_t, uint8_t) override {}
  void TriggerTTY(uint8_t, uint16_t) override {}
  void TriggerProcessing(uint8_t) override {}
  void TriggerBstHotplug(uint8_t) override {}
  void TriggerBstEvent(uint32_t, uint32_t, uint32_t, uint32_t) override {}
  void TriggerBstCommFail(uint8_t) override {}
  void TriggerUpdateDevs() override {}
};

// The auto object Application::Device.
Core::Ref<DeviceClass> Device();
// Hooks for the event queue: take the device object locked, release it.
void InstallDeviceHooks();

}  // namespace Application
