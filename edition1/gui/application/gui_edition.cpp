// The earlier edition's answers to the shared screens: no parameter maps nor
// Modbus proxy, fifteen input functions, graph frames left in the tool record,
// the OK sound when a tool arrives on the USB set-up link, a notice in place of
// the tool pages of LN-type tools.
#include <iterator>

#include "edition1/gui/page/tools/do_not_support.hpp"
#include "gui/application/device.hpp"
#include "gui/application/edition.hpp"
#include "native/model.h"

namespace Application {

namespace {

const char16_t* const kInputFunctions[] = {u"",           u"Job select.1", u"Job select.2", u"Job select.3",
                                           u"Job select.4", u"Job select.5", u"Job select.6", u"Job select.7",
                                           u"Job select.8", u"Skip",         u"Back",         u"Reset step",
                                           u"Reset job",    u"Next job",     u"Previous job", u"Alarm reset"};

// LN-type tools are set up and watched on their own controller's display.
bool ServesToolPages(int32_t modelType) { return ToolModel_Get(modelType)->family != TOOL_FAMILY_LN; }

std::shared_ptr<Core::Group> MakeNoticePage() { return Core::New<ed1::DoNotSupport>(); }

}  // namespace

const EditionGui& GuiEdition() {
  static const EditionGui edition{nullptr,         nullptr, nullptr, nullptr, nullptr,
                                  kInputFunctions, (int32_t)std::size(kInputFunctions),
                                  true,            &DeviceClass::SoundOk,
                                  true,            ServesToolPages, MakeNoticePage};
  return edition;
}

}  // namespace Application
