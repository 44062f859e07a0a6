// Stand-ins for services that are not built yet. Each does nothing and reports
// failure or nothing; the work that builds a service deletes its stand-in here.
#include "native/pending_services.h"

#include "native/io.h"

int tool_lock_all(void) { return 0; }
