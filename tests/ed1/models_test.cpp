// The earlier edition's model table: names and prefixes, pictures, parameter
// backups, stored-result wraps, registers and frame forms by model type, and
// its tool-link registers.
#include <gtest/gtest.h>

#include "native/edition.h"
#include "native/model.h"
#include "native/tools.h"

namespace {

TEST(Ed1Models, ByModelType) {
  // Each case is one model type's expected entry; types 5, 6 and 0 share the KJ-type registers,
  // wrap and byte barcode form but have an empty word and no picture.
  struct Case {
    int type;
    const char* word;        // default name and registration prefix
    const char* backupWord;  // null: no parameter backup
    int32_t icon;
    uint16_t wrap;
    uint16_t clear, torqueUnit, screwCount;
    uint8_t barcodeForm;
  } cases[] = {
      {1, "LNR", nullptr, TOOL_ICON_LN, 100, 277, 252, 247, TOOL_BARCODE_BLOCK},
      {2, "KJ", "KJ", TOOL_ICON_KJ, 65032, 259, 260, 262, TOOL_BARCODE_BYTES},
      {3, "KJV", "KJV", TOOL_ICON_KJ, 65032, 259, 260, 262, TOOL_BARCODE_BYTES},
      {4, "LNVR", nullptr, TOOL_ICON_LN, 100, 277, 252, 247, TOOL_BARCODE_BLOCK},
      {5, "", nullptr, TOOL_ICON_NONE, 65032, 259, 260, 262, TOOL_BARCODE_BYTES},
      {6, "", nullptr, TOOL_ICON_NONE, 65032, 259, 260, 262, TOOL_BARCODE_BYTES},
      {0, "", nullptr, TOOL_ICON_NONE, 65032, 259, 260, 262, TOOL_BARCODE_BYTES},
  };
  // The default name is the model word followed by these six bytes as twelve lowercase hex digits,
  // e.g. type 2 gives "KJ001a2b3c4d5e".
  const uint8_t mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
  for (auto& c : cases) {
    const ToolModel_t* m = ToolModel_Get(c.type);
    EXPECT_STREQ(c.word, m->regPrefix) << c.type;
    EXPECT_STREQ(c.word, m->modelText) << c.type;
    // One past TOOL_DEFAULT_NAME_LEN leaves room for the terminating null.
    char name[TOOL_DEFAULT_NAME_LEN + 1];
    ToolManager_MakeDefaultName((uint8_t)c.type, mac, name);
    EXPECT_EQ(std::string(c.word) + "001a2b3c4d5e", name) << c.type;
    // A null backup word in the case must be a null pointer in the table, not an empty string.
    if (c.backupWord) {
      EXPECT_STREQ(c.backupWord, m->backupWord) << c.type;
    } else {
      EXPECT_EQ(nullptr, m->backupWord) << c.type;
    }
    EXPECT_EQ(c.icon, m->icon) << c.type;
    EXPECT_EQ(c.wrap, m->pendingWrap) << c.type;
    EXPECT_EQ(c.clear, m->regs.clear) << c.type;
    EXPECT_EQ(c.torqueUnit, m->regs.torqueUnit) << c.type;
    EXPECT_EQ(c.screwCount, m->regs.screwCount) << c.type;
    // The auto-lock register is 264 for every type.
    EXPECT_EQ(264, m->regs.autoLock) << c.type;
    EXPECT_EQ(c.barcodeForm, m->barcodeForm) << c.type;
    EXPECT_FALSE(m->toldIndex) << c.type;
    EXPECT_FALSE(m->chunkedGraph) << c.type;
    // Even with 0xFFFF passed, every model here gets the basic result frame length and graph
    // header.
    EXPECT_EQ(FASTEN_FRAME_BASIC, ToolModel_ResultFrameLen(m, 0xFFFF)) << c.type;
    EXPECT_EQ(GRAPH_HEADER_BASIC, ToolModel_GraphHeader(m, 0xFFFF)) << c.type;
  }
  // The tool-link registers come from the edition rather than a model: no tool-index register, and
  // 252, 287 and 303 for initialisation, SSID and passphrase.
  const ToolLinkRegs_t* link = Edition().toolLink;
  EXPECT_EQ(TOOL_REG_NONE, link->toolIndex);
  EXPECT_EQ(252, link->toolInit);
  EXPECT_EQ(287, link->ssid);
  EXPECT_EQ(303, link->psk);
}

}  // namespace
