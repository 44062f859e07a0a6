/*
 * Builds the shared input/output panel with the input caption, its icon frame and its lamp frame.
 */
#include "gui/page/operation/operation_input.hpp"

namespace Page {

void OperationInput::Init() { Build("Type of input", 29, 0); }

}  // namespace Page
