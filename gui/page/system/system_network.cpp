/*
 * Builds the network page as two blocks of label and value rows, eth0 above wlan0 with a line
 * between them, and fills the value texts from get_ifaddr. Init keeps each value text in EthValues
 * or WifiValues. Refresh, called at the end of Init and callable again later, only rewrites their
 * strings.
 */
#include "gui/page/system/system_network.hpp"

#include <cstdio>

#include "gui/page/settings/pages_edition.hpp"
#include "gui/unit/job_popups.hpp"
#include "kit/views/put.hpp"
#include "native/ethernet.h"
#include "resources/palette.hpp"

namespace Page {

namespace {

Core::String Dotted(uint32_t a) {
  char buf[20];
  snprintf(buf, sizeof buf, "%d.%d.%d.%d", int(a >> 24 & 0xFF), int(a >> 16 & 0xFF), int(a >> 8 & 0xFF),
           int(a & 0xFF));
  return Core::FromNative(buf);
}

// Six two-digit hexadecimal numbers joined by the program's separator.
Core::String Mac(const uint8_t* m) {
  // Six pairs of digits and five separators make 17 characters plus the terminator.
  char buf[20];
  char c = PagesEdition().macSeparator;
  snprintf(buf, sizeof buf, "%02x%c%02x%c%02x%c%02x%c%02x%c%02x", m[0], c, m[1], c, m[2], c, m[3], c, m[4], c, m[5]);
  return Core::FromNative(buf);
}

}  // namespace

void SystemNetwork::Init() {
  SetBounds({0, 0, 1090, 760});
  Views::PutRect(*this, {0, 0, 1090, 760}, "Background", Palette::Panel);
  struct Block {
    const char* heading;
    int32_t y;
    std::vector<const char*> labels;
    Core::Ref<Views::Text>* values;
  } blocks[] = {
      {"Ethernet", 40, {"-   IP address   :", "-   Netmask   :", "-   Gateway   :", "-   MAC   :"}, EthValues.data()},
      {"Wi-Fi", 420, {"-   IP address   :", "-   Netmask   :", "-   MAC   :"}, WifiValues.data()},
  };
  for (auto& b : blocks) {
    // The tag is chosen by the block's y, and only 40 gives "Eth". Moving the Ethernet block means
    // changing this test too, or both blocks get "Wifi" view names.
    std::string tag = b.y == 40 ? "Eth" : "Wifi";
    Views::PutText(*this, {60, b.y, 1030, b.y + 60}, tag + "Heading", b.heading, Resources::FontE30(), Palette::Ink,
                   Views::AlignHorzLeft | Views::AlignVertCenter);
    for (size_t i = 0; i < b.labels.size(); i++) {
      // Rows are 60 apart, starting 70 below the heading: Ethernet rows at 110, 170, 230 and 290,
      // and Wi-Fi rows at 490, 550 and 610.
      int32_t y = b.y + 70 + int32_t(i) * 60;
      Views::PutText(*this, {80, y, 400, y + 55}, tag + "Label" + std::to_string(i), b.labels[i],
                     Resources::FontN30(), Palette::Ink, Views::AlignHorzLeft | Views::AlignVertCenter);
      // The last label of each block is the MAC row, so it alone gets the MAC placeholder. The
      // values array must have a slot for every label, which is 4 and 3 here.
      bool mac = i + 1 == b.labels.size();
      b.values[i] = Views::PutText(*this, {400, y, 1030, y + 55}, tag + "Value" + std::to_string(i),
                                   mac ? "00:00:00:00:00:00" : "0.0.0.0", Resources::FontN30(), Palette::Ink,
                                   Views::AlignHorzLeft | Views::AlignVertCenter);
    }
  }
  Unit::PutLine(*this, {60, 395}, {1030, 395}, Palette::BorderGrey);
  Refresh();
}

void SystemNetwork::Refresh() {
  // What get_ifaddr cannot fill stays zero.
  IfAddr_t a{};
  get_ifaddr("eth0", &a);
  EthValues[0]->SetString(Dotted(a.ip));
  EthValues[1]->SetString(Dotted(a.netmask));
  EthValues[2]->SetString(Dotted(a.gateway));
  EthValues[3]->SetString(Mac(a.mac));
  // The struct is cleared between the two calls, so wlan0 fields that get_ifaddr leaves unfilled
  // show zeros instead of eth0's values.
  a = IfAddr_t{};
  get_ifaddr("wlan0", &a);
  WifiValues[0]->SetString(Dotted(a.ip));
  WifiValues[1]->SetString(Dotted(a.netmask));
  WifiValues[2]->SetString(Mac(a.mac));
}

}  // namespace Page
