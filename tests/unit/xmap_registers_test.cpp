// Parameter maps and the tool's registers: a map whose item names a register
// beyond the tool's parameter registers (whose minimum and maximum would lie
// past the last register) is refused whole with a clear error, and the
// installed maps all keep within them.
#include <gtest/gtest.h>

#include <string>

#include "native/mbus.h"
#include "native/xml.h"
#include "tests/support/support.hpp"

namespace {

std::string Map(const std::string& addr) {
  return "<ParameterMap><Meta><ver value=\"v1.0\"/></Meta><Parameter><Network>"
         "<item addr=\"" + addr + "\"><name>Port</name><type kind=\"Numeric\"><decimals>0</decimals></type></item>"
         "</Network></Parameter></ParameterMap>";
}

class XmapRegisters : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int t = 0; t < XMAP_TYPES; t++) xmap_ClearAll(t);
  }
  test::TempDir dir;
};

TEST_F(XmapRegisters, AnItemBeyondTheToolsRegistersRefusesTheMap) {
  const int last = MBUS_REG_COUNT - 1 - 2000;
  struct Case {
    std::string addr;
    bool taken;
  } cases[] = {{std::to_string(last), true},
               {std::to_string(last + 1), false},
               {"320,70000", false},
               {"3990~4010", false},
               {"0,-3,12", true}};  // 0 and negatives name no register
  for (auto& c : cases) {
    test::WriteFile("map.xml", Map(c.addr));
    testing::internal::CaptureStdout();
    int rc = xml_ParseFile("map.xml", 1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.taken ? 0 : -1, rc) << c.addr;
    EXPECT_EQ(c.taken ? 1 : 0, xmap_GetParamGroup_NoItems(1, XMAP_GROUP_NETWORK)) << c.addr;
    if (c.taken) {
      EXPECT_STREQ("v1.0", xmap_GetMeta_Version(1));
    } else {
      EXPECT_EQ(nullptr, xmap_GetMeta_Version(1)) << "nothing of the map is kept";
      EXPECT_NE(log.find("map.xml : item \"Port\" of Network names register"), std::string::npos) << log;
      EXPECT_NE(log.find("map refused"), std::string::npos) << log;
    }
  }
}

TEST_F(XmapRegisters, TheInstalledMapsKeepWithinTheRegisters) {
  for (int type = 1; type <= 6; type++) {
    const std::string file = std::string(QTD_SOURCE_DIR) + "/data/" + xmap_FileName(type);
    ASSERT_EQ(0, xml_ParseFile(file.c_str(), type)) << file;
    EXPECT_STREQ(xmap_ModelWord(type), xmap_GetMeta_Model(type)) << file;
  }
}

}  // namespace
