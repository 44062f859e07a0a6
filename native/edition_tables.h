// Building blocks of the editions' profile tables: tables joined at compile
// time from parts both editions share and parts of their own, and the service
// loops both editions run.
// Included only by the files that define an edition's profile.
#pragma once

#include <array>
#include <cstddef>

#include "native/threads.h"

namespace EditionTables {

// A part of a table: a plain array or one made by a function.
template <typename Part>
struct PartOf;
template <typename T, size_t N>
struct PartOf<T[N]> {
  using Item = T;
  static constexpr size_t size = N;
};
template <typename T, size_t N>
struct PartOf<std::array<T, N>> : PartOf<T[N]> {};

}  // namespace EditionTables

// The parts' items one after the other, in one array.
template <typename First, typename... Rest>
constexpr auto JoinTables(const First& first, const Rest&... rest) {
  using Item = typename EditionTables::PartOf<First>::Item;
  std::array<Item, (EditionTables::PartOf<First>::size + ... + EditionTables::PartOf<Rest>::size)> out{};
  size_t at = 0;
  auto put = [&](const auto& part) {
    for (const Item& item : part) out[at++] = item;
  };
  put(first);
  (put(rest), ...);
  return out;
}

// The service loops both editions run, "0" to "L"; each edition adds its own
// from "M" on.
inline constexpr ThreadsLoop_t kSharedLoops[] = {
    {"0", ThreadFunc_Default, false, nullptr},
    {"A", ThreadFunc_DiscoFromEth, false, nullptr},
    {"B", ThreadFunc_DiscoFromWlan, false, nullptr},
    {"C", ThreadFunc_Modbus, true, nullptr},
    {"D", ThreadFunc_DataBackUp, false, nullptr},
    {"E", ThreadFunc_Graph, false, nullptr},
    {"F", ThreadFunc_Barcode, false, nullptr},
    {"G", ThreadFunc_Netlink, false, nullptr},
    {"H", ThreadFunc_MicroSdState, false, nullptr},
    {"I", ThreadFunc_Hostapd, true, nullptr},
    {"J", ThreadFunc_Sound, true, nullptr},
    {"K", ThreadFunc_Gpio, false, nullptr},
    {"L", ThreadFunc_BEF, true, nullptr},
};
static_assert(std::size(kSharedLoops) == LOOP_BST);
