/*
 * Builds the output panel, then hides the lamp of every line whose GetSysOutFunc value is not
 * zero.
 */
#include "gui/page/operation/operation_output.hpp"

#include "gui/application/device.hpp"

namespace Page {

void OperationOutput::Init() {
  Build("Duration", 30, 3);
  auto dev = Application::Device();
  for (int32_t i = 0; i < kLines; i++)
    if (dev->GetSysOutFunc(i) != 0) Lamps[(size_t)i]->SetVisible(false);
}

}  // namespace Page
