// The tool table in tests: emptied, and records added under its mutex.
#pragma once

#include <glib.h>

#include "native/tools.h"

namespace test {

inline void EmptyRegTools() {
  g_mutex_lock(&regTools.mutex);
  g_array_set_size(regTools.array, 0);
  g_mutex_unlock(&regTools.mutex);
}

// Loads the table (as the start-up does) and empties it; LoadRegTools' result.
inline int ClearRegTools() {
  int rc = ToolManager_LoadRegTools();
  EmptyRegTools();
  return rc;
}

// A record with name (cut to fit), model type and connection state.
inline RegTool_t RegTool(const char* name, uint8_t type = 0, uint32_t state = 0) {
  RegTool_t t{};
  g_strlcpy(t.name, name, sizeof t.name);
  t.modelType = type;
  t.state = state;
  return t;
}

// Appends t to the table; its tool index.
inline int AddRegTool(const RegTool_t& t) {
  g_mutex_lock(&regTools.mutex);
  g_array_append_val(regTools.array, t);
  int tdx = int(regTools.array->len) - 1;
  g_mutex_unlock(&regTools.mutex);
  return tdx;
}

}  // namespace test
