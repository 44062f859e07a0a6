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

// Builds a one-item Network map whose addresses are taken from addr as written; the v1.0 version
// lets a test see whether any of the map was kept.
std::string Map(const std::string& addr, const std::string& name = "Port") {
  return "<ParameterMap><Meta><ver value=\"v1.0\"/><model value=\"LN\"/></Meta><Parameter><Network>"
         "<item addr=\"" + addr + "\"><name>" + name + "</name><type kind=\"Numeric\"><decimals>0</decimals></type></item>"
         "</Network></Parameter></ParameterMap>";
}

class XmapRegisters : public ::testing::Test {
 protected:
  // Empties every slot so no map carries over into the next test.
  void TearDown() override {
    for (int t = 0; t < XMAP_TYPES; t++) xmap_ClearAll(t);
  }
  test::TempDir dir;
};

TEST_F(XmapRegisters, AnItemBeyondTheToolsRegistersRefusesTheMap) {
  // The expected texts tie last + 1 to register 4000, the first register that is refused.
  const int last = MBUS_REG_COUNT - 1 - 2000;
  const std::string beyond = " is beyond " + std::to_string(last);
  const std::string longName(60, 'W');
  // A 60-character name is cut, in the reason, to its first 45 characters followed by "...".
  struct Case {
    std::string addr, name;
    std::string why;  // the check's reason; empty: taken
  } cases[] = {{std::to_string(last), "Port", ""},
               {std::to_string(last + 1), "Port", "register 4000 of \"Port\""},
               {"320,70000", "Port", "register 70000 of \"Port\""},
               {"3990~4010", "Port", "register 4000 of \"Port\""},
               {"5999", longName, "register 5999 of \"" + std::string(45, 'W') + "...\""},
               {"0,-3,12", "Port", ""}};  // 0 and negatives name no register
  // Each case checks and then parses the same file. A refusal gives XMAP_BAD_REGISTER and a reason
  // naming the first register past the last, plus a -1 parse, an empty Network group and no
  // version.
  for (auto& c : cases) {
    SCOPED_TRACE(c.addr);
    test::WriteFile("map.xml", Map(c.addr, c.name));
    testing::internal::CaptureStdout();
    char* why = nullptr;
    const int verdict = xml_CheckFile("map.xml", 1, &why);
    int rc = xml_ParseFile("map.xml", 1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.why.empty() ? 0 : -1, rc);
    EXPECT_EQ(c.why.empty() ? 1 : 0, xmap_GetParamGroup_NoItems(1, XMAP_GROUP_NETWORK));
    if (c.why.empty()) {
      EXPECT_EQ(XMAP_ACCEPTED, verdict);
      EXPECT_EQ(nullptr, why);
      EXPECT_STREQ("v1.0", xmap_GetMeta_Version(1));
    } else {
      EXPECT_EQ(XMAP_BAD_REGISTER, verdict);
      EXPECT_STREQ((c.why + beyond).c_str(), why);
      EXPECT_EQ(nullptr, xmap_GetMeta_Version(1)) << "nothing of the map is kept";
      EXPECT_NE(log.find("map.xml : item \"" + c.name + "\" of Network names register"), std::string::npos) << log;
      EXPECT_NE(log.find("map refused"), std::string::npos) << log;
    }
    // g_free also accepts the null left when a map is accepted.
    g_free(why);
  }
}

TEST_F(XmapRegisters, TheInstalledMapsKeepWithinTheRegisters) {
  // Each installed family 1 to 6 must parse and report its model word, so none of them names a
  // register past the last.
  for (int type = 1; type <= 6; type++) {
    const std::string file = std::string(QTD_SOURCE_DIR) + "/data/" + xmap_FileName(type);
    ASSERT_EQ(0, xml_ParseFile(file.c_str(), type)) << file;
    EXPECT_STREQ(xmap_ModelWord(type), xmap_GetMeta_Model(type)) << file;
  }
}

}  // namespace
