/*
 * Tests the advanced WLAN pop-up: which manual channels it offers for a band and country, how its
 * channel text follows country and mode changes, and that it stores nothing in the settings. Open
 * presents a scrim and then the pop-up before going modal. Offered taps the channel box and reads
 * the list that opens, which it leaves open.
 */
#include <gtest/gtest.h>

#include "gui/unit/wlan_advanced.hpp"
#include "native/setting.h"
#include "tests/gui/unit_fixture.hpp"

namespace {

class WlanAdvancedTest : public test::UnitFixture {
 protected:
  // Band is set before presenting; the scrim is presented first so that the pop-up sits above it.
  Core::Ref<Unit::WlanAdvanced> Open(int32_t band) {
    auto p = Core::New<Unit::WlanAdvanced>();
    p->Band = band;
    root->PresentDialog(p->Scrim);
    root->PresentDialog(p);
    p->BeginModal();
    driver->RunUntilIdle();
    return p;
  }
  std::vector<std::string> Offered(Unit::WlanAdvanced& p) {
    Tap(*p.ChannelBox);
    driver->RunUntilIdle();
    std::vector<std::string> out;
    // No list opens for an unknown band, and then the result is empty.
    if (!p.ManualList) return out;
    for (int32_t i = 0; i < p.ManualList->NoItems; i++) out.push_back(Core::ToNative(p.ManualList->Items[size_t(i)], 8));
    return out;
  }
  std::string Channel(Unit::WlanAdvanced& p) { return Core::ToNative(p.ChannelText(), 8); }
};

using Strings = std::vector<std::string>;

TEST_F(WlanAdvancedTest, ChannelsFollowBandAndCountry) {
  // Country 1 in manual mode with channel 44 saved: the pop-up starts from these settings.
  setting.network.country = 1;
  setting.network.channel_mode = 1;
  setting.network.manual_channel = 44;
  auto p = Open(1);
  EXPECT_EQ(p->Country, 1);
  EXPECT_EQ(Channel(*p), "44");
  EXPECT_EQ(Offered(*p), (Strings{"36", "40", "44", "48"}));
  // A touch outside the list closes it and changes nothing.
  driver->Tap({100, 700});
  driver->RunUntilIdle();
  EXPECT_FALSE(p->ManualList);
  EXPECT_EQ(Channel(*p), "44");
  // US on 5 GHz: nine channels; the country change resets a manual channel.
  Tap(*p->CountryRadios[0]);
  driver->RunUntilIdle();
  EXPECT_EQ(Channel(*p), "48");
  auto us = Offered(*p);
  EXPECT_EQ(us, (Strings{"36", "40", "44", "48", "149", "153", "157", "161", "165"}));
  Core::Rect r = p->ManualList->List->GetItemRect(4);
  // Tapping list item 4 picks "149" and closes the list.
  driver->Tap({r.x1 + 50, r.y1 + 20});
  driver->RunUntilIdle();
  EXPECT_FALSE(p->ManualList);
  EXPECT_EQ(Channel(*p), "149");
  EXPECT_EQ(p->ChannelNumber(), 149);
  // Automatic keeps the text; a country change then leaves it alone.
  Tap(*p->ChannelRadios[0]);
  Tap(*p->CountryRadios[2]);
  driver->RunUntilIdle();
  EXPECT_EQ(p->Channel, 0);
  EXPECT_EQ(Channel(*p), "149");
  // Manual again: the band's default.
  Tap(*p->ChannelRadios[1]);
  driver->RunUntilIdle();
  EXPECT_EQ(Channel(*p), "48");
  EXPECT_EQ(setting.network.manual_channel, 44u);  // the pop-up stores nothing
}

TEST_F(WlanAdvancedTest, TwoPointFourGigahertzAndUnknownBands) {
  setting.network.channel_mode = 0;
  auto p = Open(0);
  Tap(*p->ChannelRadios[1]);
  driver->RunUntilIdle();
  EXPECT_EQ(Channel(*p), "1");
  EXPECT_EQ(Offered(*p).size(), 11u);
  driver->Tap({100, 700});
  driver->RunUntilIdle();
  // 7 is no band the list knows, so nothing is offered.
  p->Band = 7;
  EXPECT_TRUE(Offered(*p).empty());
  // Text that is not a number makes ChannelNumber return -1.
  p->ChannelBox->Text->SetString(u"x");
  EXPECT_EQ(p->ChannelNumber(), -1);
}

}  // namespace
