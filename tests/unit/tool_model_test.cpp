// The model table and the tool-link registers of this program: the names a
// tool is given and shown with, its frame rules and the registers written to
// it, type by type, and the record that stands for any other type. Also the
// profile's settings tables, which must stay inside the settings record.
#include <gtest/gtest.h>

#include <string>

#include "native/edition.h"
#include "native/mbus.h"
#include "native/model.h"
#include "native/operation.h"
#include "native/setting.h"
#include "native/tools.h"

namespace {

// Fixed MAC for the default names, which are a family word followed by the six bytes in lowercase
// hex; for example, type 1 gives LN001a2b3c4d5e.
const uint8_t kMac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};

TEST(ToolModel, NamesByModelType) {
  struct Case {
    int type;
    const char* prefix;       // registration
    const char* defaultName;  // for kMac
    const char* modelText;    // tool lists
    const char* backupWord;   // parameter backup file; null: none
    uint8_t family;
  } cases[] = {
      {1, "LNR", "LN001a2b3c4d5e", "LNR", "LN", TOOL_FAMILY_LN},
      {2, "KJ", "KJ001a2b3c4d5e", "KJ", "KJ", TOOL_FAMILY_KJ},
      {3, "KJV", "KJ001a2b3c4d5e", "KJV", "KJV", TOOL_FAMILY_KJ},
      {4, "LNVR", "LN001a2b3c4d5e", "LNVR", "LNV", TOOL_FAMILY_LN},
      {5, "KWV", "KW001a2b3c4d5e", "KWV", "KWV", TOOL_FAMILY_KW},
      {6, "LNVR+", "LN001a2b3c4d5e", "LNVR+", nullptr, TOOL_FAMILY_LN},
      {0, "", "001a2b3c4d5e", "", nullptr, TOOL_FAMILY_NONE},
      {7, "", "001a2b3c4d5e", "", nullptr, TOOL_FAMILY_NONE},
      {255, "", "001a2b3c4d5e", "", nullptr, TOOL_FAMILY_NONE},
  };
  // The default name follows the family, not the prefix: types 1, 4 and 6 all give LN, and 2 and 3
  // give KJ. Types 0, 7 and 255 get the record with no prefix and family NONE, so their default
  // name is the bare hex.
  for (const auto& c : cases) {
    const ToolModel_t* m = ToolModel_Get(c.type);
    EXPECT_STREQ(c.prefix, m->regPrefix) << c.type;
    EXPECT_STREQ(c.modelText, m->modelText) << c.type;
    if (c.backupWord) {
      EXPECT_STREQ(c.backupWord, m->backupWord) << c.type;
    } else {
      EXPECT_EQ(nullptr, m->backupWord) << c.type;
    }
    EXPECT_EQ(c.family, m->family) << c.type;
    // One extra byte holds the terminator.
    char name[TOOL_DEFAULT_NAME_LEN + 1];
    ToolManager_MakeDefaultName((uint8_t)c.type, kMac, name);
    EXPECT_STREQ(c.defaultName, name) << c.type;
  }
}

// Type 3 switches at firmware 1400: below it, a 37-byte result frame and a 40-byte graph header;
// from 1400 on, 45 and 48. Types 4 and 6 use 45 at any firmware and chunked graphs, so no header
// is checked for them. Unknown types 0 and 9 take the 37/40 values.
TEST(ToolModel, FrameRulesByModelTypeAndFirmware) {
  struct Case {
    int type;
    uint16_t fw;
    int resultFrame;  // smallest result frame
    int graphHeader;  // 0: sample chunks and a result frame instead
  } cases[] = {
      {1, 1400, 37, 40}, {2, 65535, 37, 40}, {3, 1399, 37, 40}, {3, 1400, 45, 48}, {4, 0, 45, 0},
      {5, 1400, 37, 40}, {6, 0, 45, 0},      {0, 1400, 37, 40}, {9, 65535, 37, 40},
  };
  for (const auto& c : cases) {
    const ToolModel_t* m = ToolModel_Get(c.type);
    EXPECT_EQ(c.resultFrame, Modbus_ResultFrameLen((uint8_t)c.type, c.fw)) << c.type << " fw " << c.fw;
    // The extended check must agree exactly with a result frame of FASTEN_FRAME_EXTENDED length.
    EXPECT_EQ(c.resultFrame == FASTEN_FRAME_EXTENDED, tool_is_extended((uint8_t)c.type, c.fw)) << c.type;
    EXPECT_EQ(c.graphHeader == 0, m->chunkedGraph) << c.type;
    if (c.graphHeader) {
      EXPECT_EQ(c.graphHeader, ToolModel_GraphHeader(m, c.fw)) << c.type << " fw " << c.fw;
    }
  }
}

// Only type 5 writes the tool-index register. pendingWrap is 100 for types 1 and 4 and 65032 for
// all others, unknown types included. The four per-model registers checked in the loop are the
// same for every type.
TEST(ToolModel, RegistersByModelType) {
  struct Case {
    int type;
    bool toldIndex;  // the tool-index register is written with its index + 1
    uint16_t pendingWrap;
  } cases[] = {{1, false, 100},  {2, false, 65032}, {3, false, 65032}, {4, false, 100},
               {5, true, 65032}, {6, false, 65032}, {0, false, 65032}, {8, false, 65032}};
  for (const auto& c : cases) {
    const ToolModel_t* m = ToolModel_Get(c.type);
    EXPECT_EQ(c.toldIndex, m->toldIndex) << c.type;
    EXPECT_EQ(c.pendingWrap, m->pendingWrap) << c.type;
    EXPECT_EQ(277, m->regs.clear) << c.type;
    EXPECT_EQ(252, m->regs.torqueUnit) << c.type;
    EXPECT_EQ(247, m->regs.screwCount) << c.type;
    EXPECT_EQ(283, m->regs.autoLock) << c.type;
  }
  // The tool-link registers come from the edition profile, not from a model record.
  const ToolLinkRegs_t* link = Edition().toolLink;
  EXPECT_EQ(4001, link->lock);
  EXPECT_EQ(4100, link->graphTrigger);
  EXPECT_EQ(4015, link->eventMode);
  EXPECT_EQ(4016, link->resultAck);
  EXPECT_EQ(4120, link->toolIndex);
  EXPECT_EQ(1002, link->torqueMin);
  EXPECT_EQ(2002, link->torqueMax);
  EXPECT_EQ(254, link->toolInit);
  EXPECT_EQ(77, link->toolInitCommand);
}

TEST(ToolModel, EachRecordStandsForItsTypeAndRecordZeroForTheRest) {
  const EditionProfile& e = Edition();
  // There is one record per type from 0 to TOOL_MODEL_MAX, each stored at the index of its type.
  // Valid types map straight to their record, and anything outside 1..TOOL_MODEL_MAX, negatives
  // included, gets record 0.
  ASSERT_EQ(TOOL_MODEL_MAX + 1, e.modelCount);
  for (int i = 0; i < e.modelCount; i++) EXPECT_EQ(i, e.models[i].type);
  for (int t = 1; t <= TOOL_MODEL_MAX; t++) EXPECT_EQ(&e.models[t], ToolModel_Get(t));
  for (int t : {-1, 0, TOOL_MODEL_MAX + 1, 255, 1000}) EXPECT_EQ(&e.models[0], ToolModel_Get(t)) << t;
}

TEST(EditionProfile, SettingsTablesStayInsideTheRecord) {
  const EditionProfile& e = Edition();
  ASSERT_GT(e.settingKeyCount, 0u);
  for (uint32_t i = 0; i < e.settingKeyCount; i++) {
    const ConfigEntry_t& k = e.settingKeys[i];
    ASSERT_NE(nullptr, k.key) << i;
    // Section entries are skipped: the bounds and names checks apply only to stored keys.
    if (k.type == CONFIG_SECTION) continue;
    EXPECT_LE(k.offset + k.size, sizeof(Setting_t)) << k.key;
    // Only enum keys carry a names list.
    EXPECT_EQ(k.type == CONFIG_ENUM, k.names != nullptr) << k.key;
  }
  const SettingLegacyMap_t* legacy = e.settingLegacy;
  uint32_t fileBytes = 0;
  // Each span copies length bytes between the old file and the record, so both its ends must fit.
  for (uint32_t i = 0; i < legacy->spanCount; i++) {
    const SettingLegacySpan_t& s = legacy->spans[i];
    EXPECT_LE(s.fileOffset + s.length, legacy->size) << i;
    EXPECT_LE(s.recordOffset + s.length, sizeof(Setting_t)) << i;
    fileBytes += s.length;
  }
  EXPECT_EQ(legacy->size, fileBytes);  // every byte of the old file is taken
}

}  // namespace
