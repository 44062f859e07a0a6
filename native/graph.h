// Graph data: the raw enable request on a tool's command connection and the
// watch (thread "E") that reads the tool's graph frames for the graph screens.
#pragma once

#include <glib.h>

#include <cstdint>

// The lines of the graph watch: traces of a frame received, of the answer to
// the enable request and of graph data (a format for its length), and the log
// line of a frame shorter than its header (a format for its length).
struct GraphWatchLines_t {
  const char* received;
  const char* answer;
  const char* data;
  const char* tooShort;
};

// Enable requests sent and not yet acknowledged.
int32_t Graph_GetEnableTriggerRefCnt(void);
void Graph_SetEnableTriggerRefCnt(int32_t count);

// Watches the tool's command connection: 0, 2 bad index, 3 command connection
// not up (or, for models without chunked graphs, the Modbus proxy enabled).
int Graph_EnableCB_ByTdx(int tdx);
int Graph_DisableCB_ByTdx(int tdx);
int Graph_DisableCB_All(void);
// Sends the raw enable request (unit 255, write 4100 := 1): 0, 2 bad index,
// 3 not connected; a fourth unanswered request dismisses the tool (result 0).
int Modbus_WriteRaw_EnableGraphTrigger(int tdx);
gboolean Graph_RecvCB(GIOChannel* channel, GIOCondition condition, gpointer data);
// Checks a graph frame as the watch does; 0 when it is accepted, with *copy
// set when it goes to the GUI as a heap copy (models with chunked graphs).
int Graph_CheckFrame(const uint8_t* frame, int length, uint8_t modelType, uint16_t fwVersion, bool* copy);
