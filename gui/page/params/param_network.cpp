/*
 * Loads the network group's rows, turning items that span several registers into one value. An
 * IPv4 item packs the low byte of its first four registers, first register highest. A text item
 * hands up to 99 registers to the text editor to unpack. Any other item loads like a plain
 * parameter row.
 */
#include "gui/page/params/param_network.hpp"

#include <algorithm>
#include <vector>

#include "gui/application/current_device.hpp"
#include "gui/unit/param_ipv4.hpp"
#include "gui/unit/param_text.hpp"

namespace Page {

void ParamNetwork::LoadRow(Unit::ParamWrapper& row, int32_t item, bool) {
  LoadCommon(row, item);
  auto dev = Application::Device();
  auto maps = Application::CurrentDevice();
  auto cached = [&](int32_t a) -> uint16_t { return a > 0 ? dev->MbusGetData(a) : 0; };
  if (auto ip = row.EditorAs<Unit::ParamIpv4>()) {
    uint32_t packed = 0;
    for (int32_t k = 0; k < 4; k++) {
      int32_t a = maps->XmapGet_ParamGroupItem_Addr(Type, Group, item, k);
      ip->Addrs[size_t(k)] = a;
      // Registers holding 192, 168, 0 and 10 pack to 0xC0A8000A; a missing register counts as 0.
      packed = packed << 8 | (cached(a) & 0xFF);
    }
    row.OnSetValue(int32_t(packed));
  } else if (auto text = row.EditorAs<Unit::ParamText>()) {
    int32_t n = std::min(maps->XmapGet_ParamGroupItem_NoAddrs(Type, Group, item), 99);
    std::vector<int32_t> addrs;
    std::vector<uint16_t> regs;
    for (int32_t k = 0; k < n; k++) {
      addrs.push_back(maps->XmapGet_ParamGroupItem_Addr(Type, Group, item, k));
      regs.push_back(cached(addrs.back()));
    }
    text->SetAddrs(addrs.data(), n);
    text->OnSetValue(Unit::ParamText::Unpack(regs.data(), n));
  } else {
    LoadLimits(row);
  }
}

}  // namespace Page
