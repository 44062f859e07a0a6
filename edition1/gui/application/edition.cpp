// The earlier edition's answers to the shared screens: it has neither
// parameter maps nor a Modbus proxy.
#include "gui/application/edition.hpp"

namespace Application {

const EditionGui& GuiEdition() {
  static const EditionGui edition{};
  return edition;
}

}  // namespace Application
