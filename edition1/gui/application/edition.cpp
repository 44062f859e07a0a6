// The earlier edition's answers to the shared screens: no parameter maps nor
// Modbus proxy, fifteen input functions, graph frames left in the tool record,
// the OK sound when a tool arrives on the USB set-up link.
#include <iterator>

#include "gui/application/device.hpp"
#include "gui/application/edition.hpp"

namespace Application {

namespace {

const char16_t* const kInputFunctions[] = {u"",           u"Job select.1", u"Job select.2", u"Job select.3",
                                           u"Job select.4", u"Job select.5", u"Job select.6", u"Job select.7",
                                           u"Job select.8", u"Skip",         u"Back",         u"Reset step",
                                           u"Reset job",    u"Next job",     u"Previous job", u"Alarm reset"};

}  // namespace

const EditionGui& GuiEdition() {
  static const EditionGui edition{nullptr,         nullptr, nullptr, nullptr, nullptr,
                                  kInputFunctions, (int32_t)std::size(kInputFunctions),
                                  true,            &DeviceClass::SoundOk,
                                  true};
  return edition;
}

}  // namespace Application
