// The tool table in tests: emptied, and records added under its mutex.
#pragma once

#include <glib.h>

#include <cstdio>
#include <cstring>
#include <string>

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

// Eight connected tools as long as names and model texts go: names of 31 and
// 32 characters that differ only at their ends, in pairs, and LNVR and LNVR+
// models of four-digit numbers among them.
inline void AddLongNamedTools() {
  const uint8_t types[] = {4, 6, 2, 3};
  for (int i = 0; i < 8; i++) {
    std::string name = "Assembly line 3 station 1" + std::to_string(2 + i / 2) + (i % 2 ? " right" : " left");
    RegTool_t t = RegTool(name.c_str(), types[i % 4], 3);
    snprintf(t.reportedName, sizeof t.reportedName, "A1B2C3%02d", i);
    t.modelNumber = 1500 + (uint32_t)i;
    t.fwVersion = 1405;
    t.ip = 0xC0A80A15 + (uint32_t)i;
    t.port = 5020;
    const uint8_t mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, uint8_t(0x70 + i)};
    memcpy(t.mac, mac, sizeof mac);
    AddRegTool(t);
  }
}

}  // namespace test
