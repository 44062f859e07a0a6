// What the tool lists show of a tool.
#include <gtest/gtest.h>

#include "gui/unit/tool_text.hpp"

namespace {

TEST(ToolText, ModelTextIsTheWordAndTheNumber) {
  struct Case {
    int32_t type, number;
    const char* text;
  } cases[] = {{1, 10, "LNR10"},    {2, 3201, "KJ3201"}, {3, 5, "KJV5"},  {4, 1500, "LNVR1500"},
               {5, 0, "KWV0"},      {6, 12, "LNVR+12"},  {7, 3201, "3201"}, {0, 8, "8"}};
  // Types without a word, 7 and 0 here, show the bare number.
  for (auto& c : cases) EXPECT_EQ(c.text, Core::ToUtf8(Unit::ToolModelText(c.type, c.number))) << c.type;
}

TEST(ToolText, StatusIconAndTint) {
  // Connection state 0..6 to the row status.
  const int32_t status[] = {2, 3, 2, 0, 1, 1, 2};
  for (int32_t s = 0; s <= 6; s++) EXPECT_EQ(status[s], Unit::ToolStatusOfState(s)) << s;
  // A state outside the table, such as -1, gives status 2.
  EXPECT_EQ(2, Unit::ToolStatusOfState(-1));
  Graphics::Color tint = 1;
  // State 4 has no tint: the call returns false and tint keeps its earlier value 1. State 3 sets
  // the orange tint.
  EXPECT_FALSE(Unit::ToolStatusTint(4, tint));
  EXPECT_EQ(1u, tint);
  ASSERT_TRUE(Unit::ToolStatusTint(3, tint));
  EXPECT_EQ(Graphics::Hex(0xFA6800), tint);
  // Icon frame 73 for types 1, 4 and 6, 3 for types 2, 3 and 5, and 255 for any other type.
  for (int32_t t : {1, 4, 6}) EXPECT_EQ(73, Unit::ToolIconFrame(t));
  for (int32_t t : {2, 3, 5}) EXPECT_EQ(3, Unit::ToolIconFrame(t));
  for (int32_t t : {0, 7, 255}) EXPECT_EQ(255, Unit::ToolIconFrame(t));
}

TEST(ToolText, FirmwareAddressAndMac) {
  // The number splits as n / 1000, then (n % 1000) / 10 in two digits, then n % 10; for example,
  // 12099 gives 12, 09, 9.
  EXPECT_EQ("1.40.5", Core::ToUtf8(Unit::ToolFirmwareText(1405)));
  EXPECT_EQ("1.00.5", Core::ToUtf8(Unit::ToolFirmwareText(1005)));
  EXPECT_EQ("12.09.9", Core::ToUtf8(Unit::ToolFirmwareText(12099)));
  EXPECT_EQ("192.168.131.20", Core::ToUtf8(Unit::ToolIpText(0xC0A88314)));
  EXPECT_EQ("00:0a:ff:10:c3:01", Core::ToUtf8(Unit::ToolMacText({0x00, 0x0a, 0xff, 0x10, 0xc3, 0x01})));
}

}  // namespace
