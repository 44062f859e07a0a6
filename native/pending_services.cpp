// Stand-ins for services that are not built yet; the work that builds a
// service deletes its stand-in here.
#include "native/pending_services.h"

#include <glib.h>

#include <cstring>

#include "native/debug.h"
#include "native/threads.h"
