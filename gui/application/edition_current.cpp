// The current edition's answers to the shared screens: XML parameter maps and
// the Modbus proxy.
#include "gui/application/device.hpp"
#include "gui/application/edition.hpp"
#include "native/model.h"

namespace Application {

namespace {

void PrepareMaps() {
  auto dev = Device();
  if (!dev->XmlIsParsingDone()) dev->XmlParsingAll();
}

// Only the known model types have a map with descriptions.
std::u16string ToolErrorText(int32_t modelType, int32_t code) {
  if (ToolModel_Get(modelType)->type == 0) return {};
  return Device()->XmapGet_Error_Desc(modelType, code);
}

void ProxyStop() { Device()->ProxyStop(); }
void ProxyStart() { Device()->ProxyStart(); }
int32_t DeleteAllMaps() { return Device()->DeleteAllXmaps(); }

}  // namespace

const EditionGui& GuiEdition() {
  static const EditionGui edition{PrepareMaps, ToolErrorText, ProxyStop, ProxyStart, DeleteAllMaps};
  return edition;
}

}  // namespace Application
