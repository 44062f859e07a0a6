// The earlier edition's tool list, USB set-up form and job and barcode
// screens: names are refused only where they would break a file or clash with
// another, the result ring's gate closes on entering the job manager and the
// barcode tables, a barcode of another tool opens nothing on the barcode
// settings page, and the set-up form's Wi-Fi buttons are silent.
#include "gui/page/screen_policies.hpp"

#include "edition1/gui/application/device_ed1.hpp"
#include "gui/application/device.hpp"
#include "native/job.h"
#include "native/tools.h"

namespace Page {

namespace {

bool HasSlash(const Core::String& name) { return Core::FindChar(name, u'/') >= 0; }

// The name as the device layer keeps it: 8-bit, cut to size - 1 characters.
Core::String Kept(const Core::String& name, size_t size) {
  return Core::FromNative(Core::ToNative(name, size).c_str());
}

// The name is the tool's folder under ./files/tools: an empty name, "." and
// ".." would make it that folder itself or the one above.
std::optional<NameRefusal> ToolNames(const Core::String& name, const Core::String&, const Core::String&) {
  if (name.empty()) return NameRefusal{u"Please enter a tool name."};
  if (HasSlash(name)) return NameRefusal{u"Can not use \"/\" in the tool name."};
  if (Application::Device()->CheckToolName(Kept(name, sizeof(RegTool_t::name))) != 0)
    return NameRefusal{u"Invalid input."};
  // Also the tool's own present name; compared as the record keeps it.
  if (Application::Device()->FindRegTdxByName(name) != -1) return NameRefusal{u"Already exist."};
  return std::nullopt;
}

// An empty name leaves the dialog open without a word. Another job's name, as
// the job file would be named, is refused for every action: that job's file
// would be replaced.
std::optional<NameRefusal> JobNames(const Core::String& name, const Core::String& tag, const Core::String& oldName) {
  if (name.empty()) return NameRefusal{};
  if (HasSlash(name)) return NameRefusal{u"Can not use \"/\" in the job name."};
  Core::String kept = Kept(name, JOB_NAME_SIZE);
  if (tag == u"rename" && kept == Kept(oldName, JOB_NAME_SIZE)) return std::nullopt;
  if (Application::Device()->CheckFileDirExist(u"./files/job/" + kept + u".job") == 0)
    return NameRefusal{u"Job already exists."};
  return std::nullopt;
}

std::optional<NameRefusal> StepNames(const Core::String& name, const Core::String&, const Core::String&) {
  if (name.empty()) return NameRefusal{};
  return std::nullopt;
}

void CloseResultGate() { ed1::Device()->OnSetFetEnable(0); }

}  // namespace

const ScreenPolicies& EditionScreens() {
  static const ScreenPolicies policies = [] {
    ScreenPolicies p;
    p.toolNames = ToolNames;
    p.jobNames = JobNames;
    p.stepNames = StepNames;
    p.stepErrorSound = false;
    p.resultsEntry = CloseResultGate;
    p.askSwitchTool = false;
    p.wifiTapSound = false;
    p.saveReportsFailure = true;
    p.wholeLinkTexts = true;
    return p;
  }();
  return policies;
}

}  // namespace Page
