/*
 * Tests the parameter-map reader: xml_ParseFile reads a map file into one of the family slots 1 to
 * 6, and the xmap_Get* accessors answer from that slot with null, 0 or -1 for anything missing.
 * Doc and Item build small maps; Addrs, RangesOf and Dump read a slot back, Dump as text so that
 * two parses can be compared. A parse replaces the slot's contents and a failed one leaves it
 * empty, while xml_CheckFile only judges a file. TearDown clears every slot, and the last test
 * checks the installed maps against the groups their screens use.
 */
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "native/xml.h"
#include "tests/support/support.hpp"

namespace {

// Builds a map whose Meta, Parameter and Error sections hold the given inner text; empty strings
// give empty sections.
std::string Doc(const std::string& parameter, const std::string& meta = "", const std::string& errors = "") {
  return "<?xml version=\"1.0\"?>\n<map>\n  <Meta>" + meta + "</Meta>\n  <Parameter>\n" + parameter +
         "\n  </Parameter>\n  <Error>" + errors + "</Error>\n</map>\n";
}

// The address attribute is named a here and addr in the register tests; both are read, so its name
// does not matter.
std::string Item(const std::string& addr, const std::string& name, const std::string& kind = "Numeric",
                 const std::string& data = "<d>0</d>") {
  return "<item a=\"" + addr + "\"><name>" + name + "</name><type kind=\"" + kind + "\">" + data + "</type></item>";
}

// Reads an item's addresses through the count and index accessors; a missing item has a count of 0
// and so gives an empty vector.
std::vector<int> Addrs(int type, int group, int item) {
  std::vector<int> out;
  for (int k = 0; k < xmap_GetParamGroupItem_NoAddrs(type, group, item); k++)
    out.push_back(xmap_GetParamGroupItem_Addr(type, group, item, k));
  return out;
}

using Ranges = std::vector<std::pair<int, int>>;  // start, count

// Collects the register runs of one column as start and count pairs, checking that every index
// below the reported number answers 0.
Ranges RangesOf(int type, int group, int column) {
  Ranges out;
  for (int k = 0; k < xmap_GetParamGroup_NoAddrSpace(type, group, column); k++) {
    int32_t start = -1, count = -1;
    EXPECT_EQ(xmap_GetParamGroup_AddrSpace(type, group, column, k, &start, &count), 0);
    out.push_back({start, count});
  }
  return out;
}

// Everything a slot holds, as text, to compare two parses.
std::string Dump(int type) {
  std::string s;
  // A null text is written "(null)" so it stays apart from an empty one, and "|" ends every field.
  auto add = [&](const char* t) { s += (t ? t : "(null)") + std::string("|"); };
  add(xmap_GetMeta_Version(type));
  add(xmap_GetMeta_Model(type));
  add(xmap_GetMeta_Backup(type));
  add(xmap_GetMeta_Restore(type));
  for (int g = 0; g < XMAP_GROUPS; g++) {
    s += "\ng" + std::to_string(g) + ":";
    for (int i = 0; i < xmap_GetParamGroup_NoItems(type, g); i++) {
      add(xmap_GetParamGroupItem_Name(type, g, i));
      s += std::to_string(xmap_GetParamGroupItem_Kind(type, g, i)) + "/";
      for (int a : Addrs(type, g, i)) s += std::to_string(a) + ",";
      add(xmap_GetParamGroupItem_SwLabel(type, g, i, 0));
      add(xmap_GetParamGroupItem_SwLabel(type, g, i, 1));
      s += std::to_string(xmap_GetParamGroupItem_Decimals(type, g, i));
      add(xmap_GetParamGroupItem_Unit(type, g, i));
      for (int k = 0; k < xmap_GetParamGroupItem_NoOptions(type, g, i); k++)
        add(xmap_GetParamGroupItem_Option(type, g, i, k));
    }
    // Every column up to XMAP_MAX_ITEMS is dumped, so a run in any column shows in the text.
    for (int c = 0; c < XMAP_MAX_ITEMS; c++)
      for (auto [st, n] : RangesOf(type, g, c)) s += " c" + std::to_string(c) + ":" + std::to_string(st) + "+" + std::to_string(n);
  }
  // Only codes that have a description appear.
  for (int code = 0; code < XMAP_MAX_ERRCODE; code++)
    if (const char* d = xmap_GetError_Desc(type, code)) s += "\ne" + std::to_string(code) + "=" + d;
  return s;
}

class Xml : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int t = 0; t < XMAP_TYPES; t++) xmap_ClearAll(t);
  }
  // Writes text to map.xml in the temporary directory and parses it into slot type, which is 1
  // unless given.
  int Parse(const std::string& text, int type = 1) {
    test::WriteFile("map.xml", text);
    return xml_ParseFile("map.xml", type);
  }
  test::TempDir dir;
};

TEST_F(Xml, AddressAttributeFormsAndTheirRanges) {
  // "a~b" gives a to b when a < b. Equal or reversed ends give nothing, as do a missing or blank
  // attribute. "12~" gives its start only.
  ASSERT_EQ(Parse(Doc("<Controller>" + Item("100~102", "range") + Item("102~100", "backwards") +
                      Item("5~5", "single") + Item("7,9,11", "list") + Item("12~", "tilde last") +
                      "<item><name>no address</name><type kind=\"Numeric\"/></item>" + Item(" ", "blank") +
                      "</Controller>")),
            0);
  const int G = XMAP_GROUP_CONTROLLER;
  EXPECT_EQ(Addrs(1, G, 0), (std::vector<int>{100, 101, 102}));
  EXPECT_EQ(Addrs(1, G, 1), std::vector<int>{});
  EXPECT_EQ(Addrs(1, G, 2), std::vector<int>{});
  EXPECT_EQ(Addrs(1, G, 3), (std::vector<int>{7, 9, 11}));
  EXPECT_EQ(Addrs(1, G, 4), std::vector<int>{12});
  EXPECT_EQ(Addrs(1, G, 5), std::vector<int>{});
  EXPECT_EQ(Addrs(1, G, 6), std::vector<int>{});
  EXPECT_EQ(xmap_GetParamGroupItem_Addr(1, G, 3, 3), 0) << "beyond the count";
  EXPECT_EQ(xmap_GetParamGroupItem_Addr(1, G, 9, 0), -1) << "missing item";
  // Controller keeps one run list for all its addresses: 7, 9 and 11 from the list, then 12, which
  // joins 11 into {11, 2}, and 100 to 102 as {100, 3}.
  EXPECT_EQ(RangesOf(1, G, 0), (Ranges{{7, 1}, {9, 1}, {11, 2}, {100, 3}}));
}

TEST_F(Xml, PerColumnAndMergedGroupsMakeTheirRangeLists) {
  const std::string two = Item("3,18,33", "a") + Item("4,19,34", "b");
  // Fastening puts the k-th address of each item into column k, so 3 and 4 make {3, 2} in column
  // 0. Network merges all addresses into column 0.
  ASSERT_EQ(Parse(Doc("<Fastening>" + two + "</Fastening><Network>" + two + "</Network>")), 0);
  EXPECT_EQ(RangesOf(1, XMAP_GROUP_FASTENING, 0), (Ranges{{3, 2}}));
  EXPECT_EQ(RangesOf(1, XMAP_GROUP_FASTENING, 1), (Ranges{{18, 2}}));
  EXPECT_EQ(RangesOf(1, XMAP_GROUP_FASTENING, 2), (Ranges{{33, 2}}));
  EXPECT_EQ(xmap_GetParamGroup_NoAddrSpace(1, XMAP_GROUP_FASTENING, 3), 0);
  EXPECT_EQ(RangesOf(1, XMAP_GROUP_NETWORK, 0), (Ranges{{3, 2}, {18, 2}, {33, 2}}));
  EXPECT_EQ(xmap_GetParamGroup_NoAddrSpace(1, XMAP_GROUP_NETWORK, 1), 0);

  // A column without a list reads as start 0, count 1; a range past the list as 0, 0.
  int32_t start = -1, count = -1;
  EXPECT_EQ(xmap_GetParamGroup_AddrSpace(1, XMAP_GROUP_NETWORK, 1, 0, &start, &count), -1);
  EXPECT_EQ(std::make_pair(start, count), std::make_pair(0, 1));
  EXPECT_EQ(xmap_GetParamGroup_AddrSpace(1, XMAP_GROUP_NETWORK, 0, 3, &start, &count), -1);
  EXPECT_EQ(std::make_pair(start, count), std::make_pair(0, 0));
  // A type without a slot gives the same -1, with start 0 and count 1.
  EXPECT_EQ(xmap_GetParamGroup_AddrSpace(9, XMAP_GROUP_NETWORK, 0, 0, &start, &count), -1);
  EXPECT_EQ(std::make_pair(start, count), std::make_pair(0, 1));
}

TEST_F(Xml, RunsKeepEqualAndAdjacentAddressesTogetherInSortedOrder) {
  ASSERT_EQ(Parse(Doc("<InOut>" + Item("9,8,8,20,7", "x") + Item("0,-3,21,10", "y") + "</InOut>")), 0);
  // Sorted, the positive addresses are 7, 8, 8, 9, 10, 20, 21. The repeated 8 stays in the first
  // run without adding to its count, which gives {7, 4} and {20, 2}.
  EXPECT_EQ(RangesOf(1, XMAP_GROUP_INOUT, 0), (Ranges{{7, 4}, {20, 2}})) << "0 and negatives are no registers";
}

TEST_F(Xml, ColumnsReachAsFarAsAnyItemHasAddresses) {
  // The last item has one column only; the others' further columns still count.
  ASSERT_EQ(Parse(Doc("<Advanced>" + Item("10,20,30", "a") + Item("11,21,31", "b") + Item("12", "c") +
                      "</Advanced>")),
            0);
  // Item c stops at column 0, yet columns 1 and 2 still hold 20, 21 and 30, 31 from the other
  // items.
  EXPECT_EQ(RangesOf(1, XMAP_GROUP_ADVANCED, 0), (Ranges{{10, 3}}));
  EXPECT_EQ(RangesOf(1, XMAP_GROUP_ADVANCED, 1), (Ranges{{20, 2}}));
  EXPECT_EQ(RangesOf(1, XMAP_GROUP_ADVANCED, 2), (Ranges{{30, 2}}));
}

TEST_F(Xml, ItemKindsNamesAndTheirData) {
  const std::string items =
      Item("1", "Sw", "Switch", "<a>Off</a><b>On</b>") + Item("2", "Num", "Numeric", "<d>2</d><u>N.m</u>") +
      Item("3", "NoUnit", "Numeric", "<d>1</d>") + Item("4", "Sel", "Select", "<o>A</o><!-- c --><o>B</o><o>C</o>") +
      Item("", "Head", "Header", "") + Item("5", "Chk", "CheckList", "<o>x</o><o></o>") +
      Item("6~9", "Ip", "Ipv4", "") + Item("10~25", "Txt", "Text", "") + Item("", "", "Dummy", "") +
      Item("26", "Odd", "Slider", "<o>A</o>") + Item("27", "Not use") +
      "<item a=\"28\"/>" +                                                          // no children
      "<item a=\"29\"><wrap><title><!-- note -->Nested</title><type kind=\"Switch\"><a><b>deep</b></a><x/></type></wrap></item>" +
      "<!-- a comment between items -->" + Item("30", "Last");
  ASSERT_EQ(Parse(Doc("<ScrewCount>" + items + "</ScrewCount>")), 0);
  const int G = XMAP_GROUP_SCREWCOUNT;
  ASSERT_EQ(xmap_GetParamGroup_NoItems(1, G), 13) << "\"Not use\" takes no position";
  // Kind numbers as the reader gives them: Switch 0, Numeric 1, Select 2, Header 3, CheckList 4,
  // Ipv4 7, Text 8, Dummy 9. The unknown Slider and the childless item read as 0.
  struct Expect {
    const char* name;
    int kind;
  } expect[] = {{"Sw", 0},  {"Num", 1}, {"NoUnit", 1}, {"Sel", 2}, {"Head", 3}, {"Chk", 4},  {"Ip", 7},
                {"Txt", 8}, {"", 9},    {"Odd", 0},    {nullptr, 0}, {"Nested", 0}, {"Last", 1}};
  for (int i = 0; i < 13; i++) {
    if (expect[i].name)
      EXPECT_STREQ(xmap_GetParamGroupItem_Name(1, G, i), expect[i].name) << i;
    else
      EXPECT_EQ(xmap_GetParamGroupItem_Name(1, G, i), nullptr) << i;
    EXPECT_EQ(xmap_GetParamGroupItem_Kind(1, G, i), expect[i].kind) << i;
  }
  // Switch labels come from a and b, and Numeric decimals and unit from d and u. Select options
  // skip the comment between them.
  EXPECT_STREQ(xmap_GetParamGroupItem_SwLabel(1, G, 0, 0), "Off");
  EXPECT_STREQ(xmap_GetParamGroupItem_SwLabel(1, G, 0, 1), "On");
  EXPECT_EQ(xmap_GetParamGroupItem_Decimals(1, G, 1), 2);
  EXPECT_STREQ(xmap_GetParamGroupItem_Unit(1, G, 1), "N.m");
  EXPECT_EQ(xmap_GetParamGroupItem_Decimals(1, G, 2), 1);
  EXPECT_EQ(xmap_GetParamGroupItem_Unit(1, G, 2), nullptr);
  ASSERT_EQ(xmap_GetParamGroupItem_NoOptions(1, G, 3), 3);
  EXPECT_STREQ(xmap_GetParamGroupItem_Option(1, G, 3, 1), "B");
  EXPECT_EQ(xmap_GetParamGroupItem_Option(1, G, 3, 3), nullptr);
  ASSERT_EQ(xmap_GetParamGroupItem_NoOptions(1, G, 5), 2);
  EXPECT_STREQ(xmap_GetParamGroupItem_Option(1, G, 5, 1), "") << "an empty option keeps its place";
  // Ranges include both ends: 6~9 gives 4 addresses and 10~25 gives 16.
  EXPECT_EQ(Addrs(1, G, 6), (std::vector<int>{6, 7, 8, 9}));
  EXPECT_EQ(xmap_GetParamGroupItem_NoAddrs(1, G, 7), 16);
  EXPECT_EQ(xmap_GetParamGroupItem_NoOptions(1, G, 9), 0) << "unknown kind: no data";
  // The childless item keeps its address 28 though it has no name.
  EXPECT_EQ(Addrs(1, G, 10), std::vector<int>{28});
  EXPECT_STREQ(xmap_GetParamGroupItem_SwLabel(1, G, 11, 0), "deep") << "text taken one level deeper";
  EXPECT_EQ(xmap_GetParamGroupItem_SwLabel(1, G, 11, 1), nullptr);
  // Missing items answer quietly.
  EXPECT_EQ(xmap_GetParamGroupItem_Name(1, G, 13), nullptr);
  EXPECT_EQ(xmap_GetParamGroupItem_Kind(1, G, -1), -1);
  // Group 13 and types 0 and 7 lie outside the tables, so they answer no addresses and no items.
  EXPECT_EQ(xmap_GetParamGroupItem_NoAddrs(1, 13, 0), 0);
  EXPECT_EQ(xmap_GetParamGroup_NoItems(0, G), 0);
  EXPECT_EQ(xmap_GetParamGroup_NoItems(7, G), 0);
}

TEST_F(Xml, GroupsAreFoundByElementAndAdvancedPlusByItsFirstAttribute) {
  const char* modes[] = {"Not use", "Clamp control", "Prevailing control", "Thread tapping", "Engaging torque"};
  std::string body;
  // Each AdvancedPlus mode attribute picks one of groups 4 to 8, in the order of modes. Another
  // value, a missing attribute or an unknown element puts its item in none of the checked groups.
  for (int m = 0; m < 5; m++) body += "<AdvancedPlus mode=\"" + std::string(modes[m]) + "\">" + Item("1", "m" + std::to_string(m)) + "</AdvancedPlus>";
  body += "<AdvancedPlus mode=\"Something else\">" + Item("2", "x") + "</AdvancedPlus><AdvancedPlus>" + Item("3", "y") +
          "</AdvancedPlus><Unknown>" + Item("4", "z") + "</Unknown>";
  const char* plain[] = {"Fastening", "InOut", "ScrewCount", "Advanced", "Controller", "MultiSeq", "Model", "Network"};
  // plainIdx gives the group number of each plain element; groups 4 to 8 belong to AdvancedPlus.
  const int plainIdx[] = {0, 1, 2, 3, 9, 10, 11, 12};
  for (const char* g : plain) body += std::string("<") + g + ">" + Item("5", g) + "</" + g + ">";
  ASSERT_EQ(Parse(Doc(body)), 0);
  for (int m = 0; m < 5; m++) {
    ASSERT_EQ(xmap_GetParamGroup_NoItems(1, 4 + m), 1) << modes[m];
    // Comparing a const char* with a std::string compares the text.
    EXPECT_EQ(xmap_GetParamGroupItem_Name(1, 4 + m, 0), "m" + std::to_string(m));
  }
  for (int i = 0; i < 8; i++) {
    ASSERT_EQ(xmap_GetParamGroup_NoItems(1, plainIdx[i]), 1) << plain[i];
    EXPECT_STREQ(xmap_GetParamGroupItem_Name(1, plainIdx[i], 0), plain[i]);
  }
}

TEST_F(Xml, MetaTextsAndTheRestoreList) {
  // Each Meta child's text comes from its attribute, whatever the attribute is named; unknown
  // children are ignored.
  ASSERT_EQ(Parse(Doc("", "<ver v=\"v1.1\"/><model m=\"KJV\"/><backup b=\"1~300\"/><other x=\"y\"/>"
                          "<restore><r>247</r><r>4015</r><r>x</r><r>12345</r></restore>")),
            0);
  EXPECT_STREQ(xmap_GetMeta_Version(1), "v1.1");
  EXPECT_STREQ(xmap_GetMeta_Model(1), "KJV");
  EXPECT_STREQ(xmap_GetMeta_Backup(1), "1~300");
  // Restore entries shorter than four digits are zero-padded, so 247 becomes 0247, and the entries
  // are joined by commas; "x" is dropped and 12345 is kept whole.
  EXPECT_STREQ(xmap_GetMeta_Restore(1), "0247,4015,12345");
  EXPECT_EQ(xmap_GetMeta_Version(2), nullptr);
  // Parsing again replaces the earlier Meta texts rather than keeping them.
  ASSERT_EQ(Parse(Doc("", "<ver/><model>KJ</model>")), 0);
  EXPECT_EQ(xmap_GetMeta_Version(1), nullptr) << "a Meta child without attribute gives no text";
  EXPECT_EQ(xmap_GetMeta_Model(1), nullptr);
}

TEST_F(Xml, ErrorTextsAreFoundByCodeIncludingTheFirstEntry) {
  ASSERT_EQ(Parse(Doc("", "",
                      "<e><c>104</c><l>E104</l><d>Under voltage</d></e>"
                      "<e><c>0</c><l/><d>Code zero</d></e>"
                      "<e><c>1234</c><l/><d>Too high a code</d></e>"
                      "<e><c>300</c><l/></e>"
                      "<e><c>abc</c><l/><d>No code</d></e>"
                      "<e><c>999</c><l/><d>Last code</d></e>"
                      "<e><c>104</c><l/><d>Again</d></e>")),
            0);
  // All seven entries count, including those with a bad code or no description.
  EXPECT_EQ(xmap_GetNoErrors(1), 7);
  EXPECT_STREQ(xmap_GetError_Desc(1, 0), "Code zero");
  EXPECT_STREQ(xmap_GetError_Desc(1, 999), "Last code");
  EXPECT_STREQ(xmap_GetError_Desc(1, 300), "") << "an entry without description has an empty text";
  EXPECT_STREQ(xmap_GetError_Desc(1, 104), "Again") << "the later entry of a code wins";
  // 1234 has an entry yet finds nothing, as do 1000, -1 and 105, which have none.
  EXPECT_EQ(xmap_GetError_Desc(1, 1234), nullptr);
  EXPECT_EQ(xmap_GetError_Desc(1, 1000), nullptr);
  EXPECT_EQ(xmap_GetError_Desc(1, -1), nullptr);
  EXPECT_EQ(xmap_GetError_Desc(1, 105), nullptr);
  EXPECT_EQ(xmap_GetError_Desc(2, 104), nullptr) << "a family without map";

  // The very first entry of the list is found like any other.
  ASSERT_EQ(Parse(Doc("", "", "<e><c>104</c><l/><d>Under voltage</d></e><e><c>105</c><l/><d>Sensor</d></e>")), 0);
  EXPECT_STREQ(xmap_GetError_Desc(1, 104), "Under voltage");
  EXPECT_STREQ(xmap_GetError_Desc(1, 105), "Sensor");
}

TEST_F(Xml, ItemsAndAddressesBeyond99AreCutWithALoggedError) {
  std::string many;
  for (int i = 0; i < 105; i++) many += Item(std::to_string(i + 1), "p" + std::to_string(i));
  testing::internal::CaptureStdout();
  ASSERT_EQ(Parse(Doc("<Controller>" + many + "</Controller><Fastening>" + Item("1~150", "wide") +
                      Item(std::string(300, ',') + "7", "commas") + "</Fastening>")),
            0);
  const std::string log = testing::internal::GetCapturedStdout();
  // The group keeps the first 99 items, p0 to p98, and the cut is logged.
  EXPECT_EQ(xmap_GetParamGroup_NoItems(1, XMAP_GROUP_CONTROLLER), 99);
  EXPECT_STREQ(xmap_GetParamGroupItem_Name(1, XMAP_GROUP_CONTROLLER, 98), "p98");
  // "1~150" keeps 1 to 99, and the 300 commas before 7 also fill 99 positions.
  EXPECT_EQ(xmap_GetParamGroupItem_NoAddrs(1, XMAP_GROUP_FASTENING, 0), 99);
  EXPECT_EQ(xmap_GetParamGroupItem_Addr(1, XMAP_GROUP_FASTENING, 0, 98), 99);
  EXPECT_EQ(xmap_GetParamGroupItem_NoAddrs(1, XMAP_GROUP_FASTENING, 1), 99);
  // Fastening keeps a column per address position, so the cut-down range reaches column 98.
  EXPECT_EQ(xmap_GetParamGroup_NoAddrSpace(1, XMAP_GROUP_FASTENING, 98), 1);
  EXPECT_NE(log.find("more than 99 items"), std::string::npos) << log;
  EXPECT_NE(log.find("more than 99 addresses"), std::string::npos) << log;
}

// A map whose entity is expanded far beyond its size: one 100 kB entity
// named 3,000 times in an attribute.
std::string EntityBomb() {
  std::string refs;
  for (int i = 0; i < 3000; i++) refs += "&big;";
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE map [\n<!ENTITY big \"" + std::string(100000, 'A') +
         "\">\n]>\n" + Doc("<Fastening>" + Item("1,16", "T") + "</Fastening>", "<ver v=\"" + refs + "\"/><model m=\"LN\"/>");
}

// Damaged and hostile maps: at start their slot stays empty with the cause
// logged, and a check of the file gives the same verdict and leaves the slots
// alone.
TEST_F(Xml, DamagedOrMissingMapsLeaveTheirSlotEmpty) {
  const std::string good = Doc("<Fastening>" + Item("1,16", "T") + "</Fastening>", "<ver v=\"v1.0\"/>",
                               "<e><c>104</c><l/><d>Under voltage</d></e>");
  ASSERT_EQ(Parse(good), 0);
  ASSERT_STREQ(xmap_GetMeta_Version(1), "v1.0");
  const std::string map = "<map><Meta><ver v=\"v9\"/><model m=\"LN\"/></Meta></map>";
  struct Case {
    const char* what;
    std::string text;
    int verdict;
    const char* said;  // in the logged line and the check's reason
  } cases[] = {
      {"cut short", good.substr(0, good.size() / 2), XMAP_UNREADABLE, "line "},
      {"not xml", "this is not a parameter map\n", XMAP_UNREADABLE, "line 1: "},
      {"empty", "", XMAP_UNREADABLE, "empty file"},
      {"mismatched tags", "<map><Meta><ver v=\"v9\"/></Parameter></map>", XMAP_UNREADABLE, "line 1: "},
      {"an entity", "<!DOCTYPE map [<!ENTITY v \"v9\">]><map><Meta><ver v=\"&v;\"/></Meta></map>", XMAP_ENTITIES,
       "entity declarations are not allowed (line 1)"},
      {"an entity expanded 3,000 times", EntityBomb(), XMAP_ENTITIES, "entity declarations are not allowed (line 3)"},
      {"a parameter entity", "<!DOCTYPE map [\n<!ENTITY % p \"<!ENTITY v 'v9'>\">\n%p;\n]>\n" + map, XMAP_ENTITIES,
       "entity declarations are not allowed (line 2)"},
      {"an external entity", "<!DOCTYPE map [<!ENTITY e SYSTEM \"/etc/passwd\">]><map>&e;</map>", XMAP_ENTITIES,
       "entity declarations are not allowed"},
      {"an unparsed entity", "<!DOCTYPE map [<!NOTATION n SYSTEM \"x\"><!ENTITY u SYSTEM \"x\" NDATA n>]>" + map,
       XMAP_ENTITIES, "entity declarations are not allowed"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The good map is parsed again before each case, so every bad parse is seen to empty a filled
    // slot.
    ASSERT_EQ(Parse(good), 0);
    test::WriteFile("bad.xml", c.text);
    testing::internal::CaptureStdout();
    char* why = nullptr;
    // The check returns the verdict and gives the reason the parse logs, and it leaves slot 1 as
    // it was.
    EXPECT_EQ(xml_CheckFile("bad.xml", 1, &why), c.verdict);
    EXPECT_STREQ(xmap_GetMeta_Version(1), "v1.0") << "a check leaves the slots alone";
    ASSERT_TRUE(why);
    EXPECT_NE(std::string(why).find(c.said), std::string::npos) << why;
    g_free(why);
    // The failed parse empties the slot: no version, items, runs or error texts remain.
    EXPECT_EQ(Parse(c.text), -1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("map.xml : open fail !!! ("), std::string::npos) << log;
    EXPECT_NE(log.find(c.said), std::string::npos) << log;
    EXPECT_EQ(xmap_GetMeta_Version(1), nullptr);
    EXPECT_EQ(xmap_GetParamGroup_NoItems(1, XMAP_GROUP_FASTENING), 0);
    EXPECT_EQ(xmap_GetParamGroup_NoAddrSpace(1, XMAP_GROUP_FASTENING, 0), 0);
    EXPECT_EQ(xmap_GetError_Desc(1, 104), nullptr);
  }
  testing::internal::CaptureStdout();
  // A missing file, type 7 and a null path are all refused with -1.
  EXPECT_EQ(xml_ParseFile("nothing-here.xml", 1), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("nothing-here.xml : open fail !!!"), std::string::npos);
  testing::internal::CaptureStdout();
  EXPECT_EQ(xml_ParseFile("map.xml", 7), -1);
  EXPECT_EQ(xml_ParseFile(nullptr, 1), -1);
  // The captured output is read only to end the capture.
  testing::internal::GetCapturedStdout();

  // A root without children is a valid, empty map.
  EXPECT_EQ(Parse("<map/>"), 0);
  EXPECT_EQ(xmap_GetMeta_Version(1), nullptr);
}

TEST_F(Xml, MapsOfAbsurdSizeAreRefusedUnread) {
  const std::string body = Doc("<Fastening>" + Item("1,16", "T") + "</Fastening>", "<ver v=\"v1.0\"/>");
  // The filler comment goes just before the closing root tag, so the file stays a well-formed map.
  const size_t cut = body.rfind("</");
  const std::string big = body.substr(0, cut) + "<!--" + std::string(5 << 20, 'x') + "-->" + body.substr(cut);
  testing::internal::CaptureStdout();
  EXPECT_EQ(Parse(big), -1);
  const std::string log = testing::internal::GetCapturedStdout();
  // The size is refused before reading: 5 MiB of filler is over the 4194304-byte (4 MiB) limit,
  // and the slot stays empty.
  EXPECT_NE(log.find("map.xml is " + std::to_string(big.size()) + " bytes, more than the 4194304 allowed"),
            std::string::npos)
      << log;
  EXPECT_EQ(xmap_GetMeta_Version(1), nullptr);
  // A large but sane map still parses.
  const std::string large = body.substr(0, cut) + "<!--" + std::string(1 << 20, 'x') + "-->" + body.substr(cut);
  EXPECT_EQ(Parse(large), 0);
  EXPECT_STREQ(xmap_GetMeta_Version(1), "v1.0");
}

TEST_F(Xml, ClearAndParseAgainGivesTheSameContents) {
  const std::string path = std::string(QTD_SOURCE_DIR) + "/data/xmap/LNV+.xml";
  ASSERT_EQ(xml_ParseFile(path.c_str(), 6), 0);
  const std::string first = Dump(6);
  // Clearing empties Meta, items, runs and error texts.
  xmap_ClearAll(6);
  EXPECT_EQ(xmap_GetMeta_Version(6), nullptr);
  EXPECT_EQ(xmap_GetParamGroup_NoItems(6, XMAP_GROUP_FASTENING), 0);
  EXPECT_EQ(xmap_GetParamGroup_NoAddrSpace(6, XMAP_GROUP_FASTENING, 0), 0);
  EXPECT_EQ(xmap_GetNoErrors(6), 0);
  ASSERT_EQ(xml_ParseFile(path.c_str(), 6), 0);
  EXPECT_EQ(Dump(6), first);
  // Parsing over a filled slot replaces, never adds.
  ASSERT_EQ(xml_ParseFile(path.c_str(), 6), 0);
  EXPECT_EQ(Dump(6), first);
  // Clearing the out-of-range types -1 and 7 changes no slot.
  xmap_ClearAll(-1);
  xmap_ClearAll(7);
  EXPECT_EQ(Dump(6), first);
}

TEST_F(Xml, MetaModelOfACandidateFile) {
  char* model = nullptr;
  test::WriteFile("ok.xml", Doc("", "<ver v=\"v1\"/><model m=\"KJV\"/>"));
  // On success, model is a new copy that the caller frees with g_free.
  ASSERT_EQ(xml_GetMetaModel("ok.xml", &model), 0);
  EXPECT_STREQ(model, "KJV");
  g_free(model);

  char sentinel[] = "untouched";
  model = sentinel;
  test::WriteFile("nometa.xml", "<map><Parameter/></map>");
  // A file without Meta, or without a model, still returns 0 but leaves the pointer as it was.
  EXPECT_EQ(xml_GetMetaModel("nometa.xml", &model), 0);
  EXPECT_EQ(model, sentinel);
  test::WriteFile("nomodel.xml", Doc("", "<ver v=\"v1\"/>"));
  EXPECT_EQ(xml_GetMetaModel("nomodel.xml", &model), 0);
  EXPECT_EQ(model, sentinel);

  testing::internal::CaptureStdout();
  test::WriteFile("junk.xml", "\x89PNG not xml at all");
  EXPECT_EQ(xml_GetMetaModel("junk.xml", &model), -1);
  EXPECT_EQ(xml_GetMetaModel("missing.xml", &model), -1);
  // A null path or a null result pointer is refused like an unreadable or missing file, and the
  // pointer is not written on any of these failures.
  EXPECT_EQ(xml_GetMetaModel(nullptr, &model), -1);
  EXPECT_EQ(xml_GetMetaModel("ok.xml", nullptr), -1);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("junk.xml open fail"), std::string::npos) << log;
  EXPECT_EQ(model, sentinel);
}

TEST_F(Xml, ParseAllReadsTheSixFamiliesOnceAndSurvivesABadOne) {
  ASSERT_EQ(g_mkdir("xmap", 0755), 0);
  const std::string src = std::string(QTD_SOURCE_DIR) + "/data/xmap/";
  // xmap_FileName gives a path under xmap/, so substr(5) drops those five characters to find the
  // source file.
  for (int t = 1; t <= 6; t++) {
    const std::string name = xmap_FileName(t);
    test::WriteFile(name, test::ReadFile(src + name.substr(5)));
  }
  // KJ is made unreadable and KWV is removed, so families 2 and 5 fail while the others parse.
  test::WriteFile("xmap/KJ.xml", "<broken");
  ASSERT_EQ(remove("xmap/KWV.xml"), 0);
  EXPECT_EQ(xml_IsParsingDone(), 0);
  testing::internal::CaptureStdout();
  // ParseAll still returns 0 and marks parsing done after the two failures.
  EXPECT_EQ(xml_ParseAll(), 0);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(xml_IsParsingDone(), 1);
  EXPECT_NE(log.find("xmap/KJ.xml : open fail !!!"), std::string::npos) << log;
  EXPECT_NE(log.find("xmap/KWV.xml : open fail !!!"), std::string::npos) << log;
  for (int t : {1, 3, 4, 6}) EXPECT_STREQ(xmap_GetMeta_Model(t), xmap_ModelWord(t)) << t;
  for (int t : {2, 5}) EXPECT_EQ(xmap_GetMeta_Version(t), nullptr) << t;
  // Types 0 and 7 have no slot.
  EXPECT_EQ(xmap_Get(0), nullptr);
  EXPECT_EQ(xmap_Get(7), nullptr);
}

// ---- The maps installed beside the program.

struct Family {
  int type;
  const char* file;
  std::vector<int> groups;  // groups the family's screens use
};

// The six installed families by type, with the groups their screens use; every other group must
// stay empty.
const std::vector<Family> kFamilies = {
    {1, "LN.xml", {0, 1, 2, 3, 9, 10, 11, 12}},   {4, "LNV.xml", {0, 1, 2, 3, 9, 10, 11, 12}},
    {6, "LNV+.xml", {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {2, "KJ.xml", {0, 3, 9, 10, 12}},
    {3, "KJV.xml", {0, 4, 5, 6, 7, 8, 9, 10, 12}}, {5, "KWV.xml", {0, 3, 9, 10, 12}},
};

// The number of run columns each group keeps: 1 for the merged groups, 2 for MultiSeq and 15 for
// the others.
int ColumnsOf(int group) {
  switch (group) {
    case XMAP_GROUP_INOUT:
    case XMAP_GROUP_SCREWCOUNT:
    case XMAP_GROUP_CONTROLLER:
    case XMAP_GROUP_NETWORK: return 1;
    case XMAP_GROUP_MULTISEQ: return 2;
    default: return 15;
  }
}

TEST_F(Xml, EveryInstalledMapParsesWithItsGroupsItemsAndErrorTexts) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.file);
    const std::string path = std::string(QTD_SOURCE_DIR) + "/data/xmap/" + f.file;
    testing::internal::CaptureStdout();
    ASSERT_EQ(xml_ParseFile(path.c_str(), f.type), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no complaint while parsing";

    EXPECT_STREQ(xmap_GetMeta_Model(f.type), xmap_ModelWord(f.type));
    ASSERT_NE(xmap_GetMeta_Version(f.type), nullptr);
    int first = 0, last = 0;
    // Backup is read as "first~last", the range every item address must fall in.
    ASSERT_EQ(sscanf(xmap_GetMeta_Backup(f.type), "%d~%d", &first, &last), 2);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, last);
    EXPECT_NE(std::string(xmap_GetMeta_Restore(f.type)).find("0254"), std::string::npos);

    bool kinds[10] = {};
    for (int g = 0; g < XMAP_GROUPS; g++) {
      const bool used = std::find(f.groups.begin(), f.groups.end(), g) != f.groups.end();
      const int n = xmap_GetParamGroup_NoItems(f.type, g);
      // A group has items exactly when the family's screens use it.
      EXPECT_EQ(n > 0, used) << "group " << g;
      for (int i = 0; i < n; i++) {
        const int kind = xmap_GetParamGroupItem_Kind(f.type, g, i);
        // Kinds 5 and 6 appear in no installed map.
        ASSERT_TRUE(kind >= 0 && kind <= 9 && kind != 5 && kind != 6) << g << "/" << i;
        kinds[kind] = true;
        ASSERT_NE(xmap_GetParamGroupItem_Name(f.type, g, i), nullptr) << g << "/" << i;
        const int addrs = xmap_GetParamGroupItem_NoAddrs(f.type, g, i);
        // Header and Dummy items carry no registers.
        if (kind == XMAP_KIND_HEADER || kind == XMAP_KIND_DUMMY) {
          EXPECT_EQ(addrs, 0) << g << "/" << i;
          continue;
        }
        // Ipv4 items take 4 registers and Text items 16; other items take one per column. InOut
        // items take 8, although their runs are merged into one column.
        const int want = kind == XMAP_KIND_IPV4 ? 4 : kind == XMAP_KIND_TEXT ? 16 : g == 1 ? 8 : ColumnsOf(g);
        EXPECT_EQ(addrs, want) << g << "/" << i;
        for (int k = 0; k < addrs; k++) {
          const int a = xmap_GetParamGroupItem_Addr(f.type, g, i, k);
          EXPECT_TRUE(a >= first && a <= last && a < 1000) << g << "/" << i << " register " << a;
        }
        if (kind == XMAP_KIND_SWITCH) {
          EXPECT_NE(xmap_GetParamGroupItem_SwLabel(f.type, g, i, 1), nullptr);
        }
        if (kind == XMAP_KIND_SELECT || kind == XMAP_KIND_CHECKLIST) {
          EXPECT_GT(xmap_GetParamGroupItem_NoOptions(f.type, g, i), 1) << g << "/" << i;
        }
      }
      // Every column of a used group must hold runs, and the column just past the last must hold
      // none.
      for (int c = 0; used && c < ColumnsOf(g); c++) {
        EXPECT_GT(xmap_GetParamGroup_NoAddrSpace(f.type, g, c), 0) << g << "/" << c;
      }
      EXPECT_EQ(xmap_GetParamGroup_NoAddrSpace(f.type, g, ColumnsOf(g)), 0) << g;
    }
    // Each family uses every kind except 5 and 6.
    for (int k : {0, 1, 2, 3, 4, 7, 8, 9}) EXPECT_TRUE(kinds[k]) << "kind " << k;

    // Target torque of preset p (register 15(p-1)+2) and the tool network block.
    for (int c = 0; c < 15; c++) EXPECT_EQ(xmap_GetParamGroupItem_Addr(f.type, 0, 1, c), 15 * c + 2);
    bool ip = false;
    // Group 12 is Network, and one Ipv4 item there starts at 308.
    for (int i = 0; i < xmap_GetParamGroup_NoItems(f.type, 12); i++)
      if (xmap_GetParamGroupItem_Kind(f.type, 12, i) == XMAP_KIND_IPV4 && xmap_GetParamGroupItem_Addr(f.type, 12, i, 0) == 308)
        ip = true;
    EXPECT_TRUE(ip) << "tool address in 308 to 311";

    // Advanced with modes: the mode register starts group 4's first range and
    // every mode group leads with the "Mode" list.
    if (std::find(f.groups.begin(), f.groups.end(), 4) != f.groups.end()) {
      for (int c = 0; c < 15; c++) {
        int32_t start = 0, count = 0;
        // In each column, the mode register is item 0's address and starts that column's first
        // run.
        ASSERT_EQ(xmap_GetParamGroup_AddrSpace(f.type, 4, c, 0, &start, &count), 0);
        EXPECT_EQ(start, xmap_GetParamGroupItem_Addr(f.type, 4, 0, c));
      }
      for (int g = 4; g <= 8; g++) {
        EXPECT_STREQ(xmap_GetParamGroupItem_Name(f.type, g, 0), "Mode");
        EXPECT_EQ(xmap_GetParamGroupItem_Kind(f.type, g, 0), XMAP_KIND_SELECT);
        EXPECT_EQ(xmap_GetParamGroupItem_NoOptions(f.type, g, 0), 5);
      }
    }

    ASSERT_GT(xmap_GetNoErrors(f.type), 30);
    const Xmap_t* map = xmap_Get(f.type);
    // The first entry is taken from the error array itself, so this checks that index 0 is
    // searched like any other.
    const XmapError_t& e0 = g_array_index(map->errors, XmapError_t, 0);
    EXPECT_STREQ(xmap_GetError_Desc(f.type, e0.code), e0.desc) << "the first entry is found";
    EXPECT_STREQ(xmap_GetError_Desc(f.type, 104), "Under voltage");
    EXPECT_STREQ(xmap_GetError_Desc(f.type, 336), "Over torque");
    // Code 0 has no entry in the installed maps.
    EXPECT_EQ(xmap_GetError_Desc(f.type, 0), nullptr);
  }
  // The advanced page's choice for type 3: a version other than v1.0 to v1.2 uses the modes.
  const std::string v = xmap_GetMeta_Version(3);
  EXPECT_TRUE(v != "v1.0" && v != "v1.1" && v != "v1.2") << v;
}

}  // namespace
