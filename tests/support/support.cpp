/*
 * Implements the temporary working folder and the recording device. TempDir enters a fresh folder
 * when built and, when destroyed, goes back to the previous working directory before removing the
 * folder. RecordingDevice turns each delivered event into one text line in calls, and UseDevice
 * installs a hook through which the driver reaches it.
 */
#include "tests/support/support.hpp"

#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/tree.hpp"

namespace test {

TempDir::TempDir() {
  char buf[4096];
  // If the current directory cannot be read, "/" is restored on destruction instead.
  oldCwd_ = getcwd(buf, sizeof buf) ? buf : "/";
  char* dir = g_dir_make_tmp("qtdtest-XXXXXX", nullptr);
  path_ = dir;
  g_free(dir);
  if (chdir(path_.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path_;
}

TempDir::~TempDir() {
  if (chdir(oldCwd_.c_str()) != 0) {
  }
  RemoveTree(path_);
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

RecordingDevice::~RecordingDevice() {
  // Only a device the driver still holds drains the queue and releases it; one already replaced
  // leaves the queue untouched.
  if (EwDriver_GetDevice() != this) return;
  EwDriver_ProcessData();
  EwDriver_Deinitialize();
}

void RecordingDevice::TriggerGraphEvent(int32_t tdx, void* frame) {
  Add("trigger", tdx, frame ? 1 : 0);
  // Only whether a frame came is recorded; the frame is then freed here.
  g_free(frame);
}

void RecordingDevice::TriggerBstEvent(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  calls.push_back("bst_event " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
                  std::to_string(d));
}

void RecordingDevice::Add(const char* name, long a) { calls.push_back(std::string(name) + " " + std::to_string(a)); }

void RecordingDevice::Add(const char* name, long a, long b) {
  calls.push_back(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b));
}

// Kept at file scope because the hook passed below is a lambda without captures.
static RecordingDevice* g_dev = nullptr;

void UseDevice(RecordingDevice* dev) {
  EwDevice* before = EwDriver_GetDevice();
  if (before && before != dev) EwDriver_Deinitialize();  // lets go of the device before
  g_dev = dev;
  EwDriver_SetDeviceHooks([]() -> EwDevice* { return g_dev; }, [](EwDevice*) {});
  EwDriver_AttachDevice();
}

std::vector<std::string> RecordingDevice::DebugLines() {
  // Clearing first means only lines delivered by this drain are returned.
  calls.clear();
  EwDriver_ProcessData();
  std::vector<std::string> out;
  for (auto& c : calls)
    if (c.rfind("debug ", 0) == 0) out.push_back(c.substr(6));
  return out;
}

}  // namespace test
