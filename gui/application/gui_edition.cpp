// The current edition's answers to the shared screens: XML parameter maps, the
// Modbus proxy, its sixteen input functions, graph frames handed to the
// screens and its etc sound for the USB set-up link.
#include <iterator>

#include "gui/application/current_device.hpp"
#include "gui/application/edition.hpp"
#include "native/model.h"

namespace Application {

namespace {

void PrepareMaps() {
  auto maps = CurrentDevice();
  if (!maps->XmlIsParsingDone()) maps->XmlParsingAll();
}

// Only the known model types have a map with descriptions.
std::u16string ToolErrorText(int32_t modelType, int32_t code) {
  if (ToolModel_Get(modelType)->type == 0) return {};
  return CurrentDevice()->XmapGet_Error_Desc(modelType, code);
}

void ProxyStop() { CurrentDevice()->ProxyStop(); }
void ProxyStart() { CurrentDevice()->ProxyStart(); }
int32_t DeleteAllMaps() { return CurrentDevice()->DeleteAllXmaps(); }

const char16_t* const kInputFunctions[] = {u"",           u"Job select.1", u"Job select.2",     u"Job select.3",
                                           u"Job select.4", u"Job select.5", u"Job select.6",     u"Job select.7",
                                           u"Job select.8", u"Skip",         u"Back",             u"Reset step",
                                           u"Reset job",    u"Next job",     u"Previous job",     u"Tool alarm reset",
                                           u"Emergency lock"};

}  // namespace

const EditionGui& GuiEdition() {
  static const EditionGui edition{PrepareMaps,     ToolErrorText, ProxyStop, ProxyStart, DeleteAllMaps,
                                  kInputFunctions, (int32_t)std::size(kInputFunctions),
                                  false,           &DeviceClass::SoundEtc};
  return edition;
}

}  // namespace Application
