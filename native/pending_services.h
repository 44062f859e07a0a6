// Functions of services that other work is building. Declared here with the
// names those services use, so that callers build now; pending_services.cpp holds
// stand-ins until the real functions land, then the declarations move to their
// own headers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "native/barcode.h"
#include "native/bef.h"
#include "native/mbus.h"
#include "native/tools.h"
