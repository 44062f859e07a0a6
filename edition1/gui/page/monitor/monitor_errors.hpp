// The error monitor's descriptions of the codes a tool keeps in its error
// registers, the same for every model.
#pragma once

#include <cstdint>
#include <string>

namespace ed1 {

// The description of code; "Undefined error code" for a code the table lacks.
std::u16string MonitorErrorText(int32_t modelType, int32_t code);

}  // namespace ed1
