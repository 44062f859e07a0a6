#include "native/model.h"

#include "native/edition.h"

const ToolModel_t* ToolModel_Get(int type) {
  const EditionProfile& e = Edition();
  return type >= 1 && type <= TOOL_MODEL_MAX && type < e.modelCount ? &e.models[type] : &e.models[0];
}

bool ToolModel_ExtendedFrame(const ToolModel_t* model, uint16_t fwVersion) { return fwVersion >= model->extendedFw; }

int ToolModel_ResultFrameLen(const ToolModel_t* model, uint16_t fwVersion) {
  return ToolModel_ExtendedFrame(model, fwVersion) ? FASTEN_FRAME_EXTENDED : FASTEN_FRAME_BASIC;
}

int ToolModel_GraphHeader(const ToolModel_t* model, uint16_t fwVersion) {
  return ToolModel_ExtendedFrame(model, fwVersion) ? GRAPH_HEADER_EXTENDED : GRAPH_HEADER_BASIC;
}
