// The current edition's answers to the shared screens: XML parameter maps and
// the Modbus proxy.
#include "gui/application/device.hpp"
#include "gui/application/edition.hpp"

namespace Application {

namespace {

void PrepareMaps() {
  auto dev = Device();
  if (!dev->XmlIsParsingDone()) dev->XmlParsingAll();
}

// Only the model types that have a map have descriptions.
std::u16string ToolErrorText(int32_t modelType, int32_t code) {
  if (modelType < 1 || modelType > 6) return {};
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
