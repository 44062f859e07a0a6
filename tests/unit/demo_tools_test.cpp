// The demo's simulated tools (scripts/demo-tools, as the demo script hands
// them to toolsim): the current profile's tools come with plausible values,
// minima and maxima for every register the installed parameter maps show,
// every tool with a Wi-Fi passphrase the pages take, and the two programs'
// demos, which share run/regtools, never give one address or MAC to two
// different tools.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "native/xml.h"
#include "sim/toolsim/toolsim.hpp"
#include "tests/support/support.hpp"

namespace {

struct Demo {
  std::string program;
  bool earlier = false;
  std::vector<toolsim::ToolSpec> tools;  // MACs filled in as toolsim fills them
};

std::vector<Demo> ReadDemos() {
  std::vector<Demo> demos;
  std::istringstream lines(test::ReadFile(QTD_SOURCE_DIR "/scripts/demo-tools"));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Demo d;
    words >> d.program;
    toolsim::Options o;
    o.discoPort = 0;
    toolsim::Sim sim(o);
    for (std::string w; words >> w;) {
      if (w == "--earlier") {
        d.earlier = true;
        continue;
      }
      toolsim::ToolSpec s;
      EXPECT_TRUE(toolsim::ParseTool(w, s)) << d.program << ": " << w;
      EXPECT_LT(0, sim.Add(s)) << d.program << ": " << w;
      d.tools.push_back(s);
    }
    for (size_t k = 0; k < d.tools.size(); k++) d.tools[k].mac = sim.Mac((int)k + 1);
    demos.push_back(d);
  }
  return demos;
}

std::string Who(const Demo& d, const toolsim::ToolSpec& t) {
  return d.program + " " + t.name + " (model " + std::to_string(t.model) + ", " + t.addr + ")";
}

TEST(DemoTools, NoAddressOrMacIsGivenToTwoDifferentTools) {
  auto demos = ReadDemos();
  ASSERT_EQ(2u, demos.size());
  EXPECT_EQ("qtdapp", demos[0].program);
  EXPECT_FALSE(demos[0].earlier);
  EXPECT_EQ("qtdapp-ed1", demos[1].program);
  EXPECT_TRUE(demos[1].earlier);
  for (const Demo& a : demos)
    for (const Demo& b : demos)
      for (const auto& x : a.tools)
        for (const auto& y : b.tools) {
          if (&x == &y || (x.addr != y.addr && x.mac != y.mac)) continue;
          // Met in both demos: the same tool in each, or two tools in one demo.
          EXPECT_NE(&a, &b) << Who(a, x) << " and " << Who(b, y) << " share an address or a MAC";
          EXPECT_EQ(x.name, y.name) << Who(a, x) << " / " << Who(b, y);
          EXPECT_EQ(x.model, y.model) << Who(a, x) << " / " << Who(b, y);
          EXPECT_EQ(x.addr, y.addr) << Who(a, x) << " / " << Who(b, y);
          EXPECT_EQ(x.mac, y.mac) << Who(a, x) << " / " << Who(b, y);
        }
}

// The Wi-Fi passphrase every tool comes with is one the parameter pages take
// (8 to 32 characters), in each profile's registers, for the demos' tools and
// for names of one and of sixteen characters.
TEST(DemoTools, SeededWifiPassphrasesHave8To32Characters) {
  std::vector<std::pair<bool, toolsim::ToolSpec>> tools;
  for (const Demo& d : ReadDemos())
    for (const auto& t : d.tools) tools.emplace_back(d.earlier, t);
  for (bool earlier : {false, true})
    for (const char* name : {"X", "ABCDEFGHIJKLMNOP"}) {
      toolsim::ToolSpec s;
      s.name = name;
      tools.emplace_back(earlier, s);
    }
  for (auto& [earlier, tool] : tools) {
    tool.profile = earlier ? toolsim::Profile::Earlier : toolsim::Profile::Current;
    toolsim::Options o;
    o.discoPort = 0;
    toolsim::Sim sim(o);
    ASSERT_EQ(1, sim.Add(tool));
    const int first = earlier ? 303 : 376;
    std::string pass;
    for (int k = 0; k < 16; k++)
      for (int c : {sim.Reg(1, first + k) >> 8, sim.Reg(1, first + k) & 0xFF})
        if (c) pass += (char)c;
    EXPECT_GE(pass.size(), 8u) << tool.name << (earlier ? " (earlier)" : "") << ": " << pass;
    EXPECT_LE(pass.size(), 32u) << tool.name << (earlier ? " (earlier)" : "") << ": " << pass;
  }
}

TEST(DemoTools, ToolDescriptionsAreReadWithTheirMac) {
  struct Case {
    const char* text;
    bool ok;
    std::string name, addr;
    uint8_t model;
    uint16_t firmware, port;
    std::array<uint8_t, 6> mac;
  } cases[] = {
      {"A1", true, "A1", "127.0.0.1", 1, 1000, 0, {}},
      {"A1:4:1500:127.0.0.21", true, "A1", "127.0.0.21", 4, 1500, 0, {}},
      {"L3:1:1000:127.0.0.24::02005e100024", true, "L3", "127.0.0.24", 1, 1000, 0, {2, 0, 0x5e, 0x10, 0, 0x24}},
      {"L3:1:1000:127.0.0.24:5020:0A0b0C0d0E0f", true, "L3", "127.0.0.24", 1, 1000, 5020, {10, 11, 12, 13, 14, 15}},
      {"L3:1:1000:127.0.0.24::02005e10002", false},       // 11 digits
      {"L3:1:1000:127.0.0.24::02005e10002g", false},      // not hex
      {"L3:1:1000:127.0.0.24::02005e100024:x", false},    // a field too many
      {"L3:7", false},                                     // no such model
      {":4", false},                                       // no name
      {"ABCDEFGHIJKLMNOPQ:1", false},                      // 17 characters
  };
  for (const Case& c : cases) {
    toolsim::ToolSpec s;
    ASSERT_EQ(c.ok, toolsim::ParseTool(c.text, s)) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(c.name, s.name) << c.text;
    EXPECT_EQ(c.addr, s.addr) << c.text;
    EXPECT_EQ(c.model, s.model) << c.text;
    EXPECT_EQ(c.firmware, s.firmware) << c.text;
    EXPECT_EQ(c.port, s.port) << c.text;
    EXPECT_EQ(c.mac, s.mac) << c.text;
  }
}

// The register that initialises the controller parameters when 77 is written
// to it: it reads 0.
constexpr int kInitialise = 254;

std::string Unpack(const toolsim::Sim& sim, int n, const ParamMapItem& item) {
  std::string s;
  for (int k = 0; k < item.noAddrs; k++)
    for (int c : {sim.Reg(n, item.addrs[k]) >> 8, sim.Reg(n, item.addrs[k]) & 0xFF})
      if (c) s += (char)c;
  return s;
}

// Every item of every group of the tool's map, in every column, as the
// parameter pages read it: the value between its minimum and maximum, and a
// value that fits the item's kind.
void CheckParameters(const toolsim::Sim& sim, int n, uint8_t type) {
  const Xmap_t* map = xmap_Get(type);
  ASSERT_TRUE(map && map->ver) << "no map for model " << (int)type;
  int registers = 0;
  for (int g = 0; g < XMAP_GROUPS; g++)
    for (int i = 0; i < xmap_GetParamGroup_NoItems(type, g); i++) {
      const ParamMapItem* item = xmap_GetItem(type, g, i);
      ASSERT_TRUE(item);
      const std::string what = std::string(map->model) + " group " + std::to_string(g) + " \"" +
                               (item->name ? item->name : "") + "\"";
      const int options = item->options ? (int)item->options->len : 0;
      if (item->kind == XMAP_KIND_IPV4) {
        ASSERT_EQ(4, item->noAddrs) << what;
        int sum = 0;
        for (int k = 0; k < 4; k++) {
          EXPECT_GE(255, sim.Reg(n, item->addrs[k])) << what << " octet " << k;
          sum += sim.Reg(n, item->addrs[k]);
        }
        EXPECT_NE(0, sum) << what << ": 0.0.0.0";
        registers += 4;
        continue;
      }
      if (item->kind == XMAP_KIND_TEXT) {
        std::string text = Unpack(sim, n, *item);
        EXPECT_FALSE(text.empty()) << what;
        for (char c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << what << ": " << text;
        registers += item->noAddrs;
        continue;
      }
      for (int k = 0; k < item->noAddrs; k++) {
        const int a = item->addrs[k];
        if (a <= 0) continue;
        registers++;
        const int v = sim.Reg(n, a), lo = sim.Reg(n, a + 1000), hi = sim.Reg(n, a + 2000);
        const std::string at = what + " register " + std::to_string(a) + ": " + std::to_string(lo) + " <= " +
                               std::to_string(v) + " <= " + std::to_string(hi);
        EXPECT_LT(lo, hi) << at;
        EXPECT_LE(lo, v) << at;
        EXPECT_LE(v, hi) << at;
        switch (item->kind) {
          case XMAP_KIND_NUMERIC:
            if (a == kInitialise) {
              EXPECT_EQ(0, v) << at;
              EXPECT_LE(77, hi) << at;
            } else {
              EXPECT_NE(0, v) << at;
            }
            if (g == XMAP_GROUP_MULTISEQ) {
              EXPECT_GE(8, v / 1000) << at << ": no such command";
            }
            break;
          case XMAP_KIND_SWITCH:
            EXPECT_EQ(0, lo) << at;
            EXPECT_EQ(1, hi) << at;
            break;
          case XMAP_KIND_SELECT:
            EXPECT_EQ(0, lo) << at;
            EXPECT_EQ(options - 1, hi) << at;
            break;
          case XMAP_KIND_CHECKLIST:
            EXPECT_EQ(0, lo) << at;
            EXPECT_EQ((1 << options) - 1, hi) << at;
            break;
          default:
            ADD_FAILURE() << at << ": kind " << item->kind;
        }
      }
    }
  EXPECT_LT(100, registers) << map->model;
}

class DemoToolParameters : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int t = 0; t < XMAP_TYPES; t++) xmap_ClearAll(t);
  }
};

// The demo's tools of the current program, and one of each model besides.
TEST_F(DemoToolParameters, CurrentToolsShowPlausibleValuesWithinTheirLimits) {
  std::vector<toolsim::ToolSpec> tools;
  for (const Demo& d : ReadDemos())
    if (!d.earlier) tools = d.tools;
  ASSERT_FALSE(tools.empty());
  for (uint8_t type = 1; type <= 6; type++) {
    toolsim::ToolSpec s;
    s.name = "M" + std::to_string(type);
    s.model = type;
    s.firmware = 1500;
    tools.push_back(s);
  }
  for (uint8_t type = 1; type <= 6; type++)
    ASSERT_EQ(0, xml_ParseFile((std::string(QTD_SOURCE_DIR "/data/") + xmap_FileName(type)).c_str(), type));
  for (const auto& tool : tools) {
    toolsim::Options o;
    o.discoPort = 0;
    toolsim::Sim sim(o);
    ASSERT_EQ(1, sim.Add(tool));
    SCOPED_TRACE("tool " + tool.name);
    CheckParameters(sim, 1, tool.model);
  }
}

}  // namespace
