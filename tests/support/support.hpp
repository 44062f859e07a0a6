// Helpers shared by the tests: a temporary working folder and a device object
// that records what the event queue delivers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/ew_driver.h"

namespace test {

// Creates a fresh folder, makes it the working directory, and removes it after.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string oldCwd_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

// Records each delivered event as one line ("fastening 3", "barcode ABC").
// Still taking the queue's events when it ends, it takes those left and lets
// the queue go: nothing is delivered to it once it is gone.
class RecordingDevice : public EwDevice {
 public:
  ~RecordingDevice() override;
  std::vector<std::string> calls;
  void UpdateDiscotools() override { calls.push_back("update_discotools"); }
  void UpdateRegtools(int32_t tdx, int32_t state) override { Add("update_regtools", tdx, state); }
  void UpdateCurrTdx(int32_t tdx) override { Add("update_curr_tdx", tdx); }
  void TriggerGraphEvent(int32_t tdx, void* frame) override;
  void TriggerFastenEvent(int32_t tdx) override { Add("fastening", tdx); }
  void TriggerInput(int32_t input, int32_t level) override { Add("input", input, level); }
  void TriggerDrvsUpdate() override { calls.push_back("update_drvs"); }
  void TriggerBcode(const char* code) override { calls.push_back(std::string("barcode ") + code); }
  void TriggerEwDebug(const char* line) override { calls.push_back(std::string("debug ") + line); }
  void TriggerEwInitDone() override { calls.push_back("init_done"); }
  void TriggerImgTooLarge(int32_t w, int32_t h) override { Add("image too large", w, h); }
  void TriggerWlanScanEvent(uint8_t s) override { Add("wlan scan", s); }
  void TriggerWithJobDisconnFlagSet(int32_t tdx, uint8_t f) override { Add("disconn flag", tdx, f); }
  void TriggerTTY(uint8_t s, uint16_t mode) override { Add("tty", s, mode); }
  void TriggerProcessing(uint8_t s) override { Add("processing", s); }
  void TriggerBstHotplug(uint8_t s) override { Add("bst_hotplug", s); }
  void TriggerBstEvent(uint32_t a, uint32_t b, uint32_t c, uint32_t d) override;
  void TriggerBstCommFail(uint8_t s) override { Add("bst_commfail", s); }
  void TriggerUpdateDevs() override { calls.push_back("update_devs"); }

  // Drains the event queue and returns the debug lines pushed since the last call.
  std::vector<std::string> DebugLines();

 private:
  void Add(const char* name, long a);
  void Add(const char* name, long a, long b);
};

// Makes the event queue deliver to dev in place of any device taking it
// (without starting any service).
void UseDevice(RecordingDevice* dev);

}  // namespace test
