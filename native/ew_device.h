// The device object as the event queue sees it: what the drain calls, one
// method per event kind. The GUI's device class implements it and hands it over
// through EwDriver_SetDeviceHooks.
#pragma once

#include <cstdint>

class EwDevice {
 public:
  virtual ~EwDevice() = default;
  virtual void UpdateDiscotools() = 0;
  virtual void UpdateRegtools(int32_t tdx, int32_t state) = 0;
  virtual void UpdateCurrTdx(int32_t tdx) = 0;
  // frame: heap copy of a graph frame or null; the taker frees it with g_free.
  virtual void TriggerGraphEvent(int32_t tdx, void* frame) = 0;
  virtual void TriggerFastenEvent(int32_t tdx) = 0;
  // A result frame of tool tdx, a g_malloc'd copy of len bytes for the taker.
  // By default the copy is freed and TriggerFastenEvent runs.
  virtual void TriggerFastenFrame(int32_t tdx, uint8_t* frame, uint32_t len);
  // A result that tool tdx sent again, known already: only its acknowledgement
  // is due, in its place among the fastening events. By default it is sent at once.
  virtual void AcknowledgeAgain(int32_t tdx, uint32_t result, uint32_t evGen);
  virtual void TriggerInput(int32_t input, int32_t level) = 0;
  virtual void TriggerDrvsUpdate() = 0;
  virtual void TriggerBcode(const char* code) = 0;
  virtual void TriggerEwDebug(const char* line) = 0;
  virtual void TriggerEwInitDone() = 0;
  virtual void TriggerImgTooLarge(int32_t width, int32_t height) = 0;
  virtual void TriggerWlanScanEvent(uint8_t started) = 0;
  virtual void TriggerWithJobDisconnFlagSet(int32_t tdx, uint8_t flag) = 0;
  virtual void TriggerTTY(uint8_t state, uint16_t mode) = 0;
  virtual void TriggerProcessing(uint8_t state) = 0;
  virtual void TriggerBstHotplug(uint8_t attached) = 0;
  virtual void TriggerBstEvent(uint32_t mask, uint32_t preset, uint32_t alarm, uint32_t mode) = 0;
  virtual void TriggerBstCommFail(uint8_t failed) = 0;
  virtual void TriggerUpdateDevs() = 0;
};

