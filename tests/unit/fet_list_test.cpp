#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "native/fet_list.h"
#include "native/operation.h"

namespace {

// An item whose texts are as given (cut to their fields, the rest zeros).
FetItem_t Item(uint32_t number, uint8_t kind, const std::string& time, const std::string& job,
               const std::string& step, const std::string& barcode, const std::string& tool, uint16_t status,
               uint16_t others) {
  FetItem_t item;
  memset(&item, 0, sizeof item);
  item.number = number;
  item.kind = kind;
  auto put = [](char* field, size_t size, const std::string& text) { memcpy(field, text.data(), std::min(size, text.size())); };
  put(item.time, sizeof item.time, time);
  put(item.job_name, sizeof item.job_name, job);
  put(item.step_name, sizeof item.step_name, step);
  put(item.barcode, sizeof item.barcode, barcode);
  put(item.tool_name, sizeof item.tool_name, tool);
  uint16_t values[FET_VALUE_COUNT];
  for (int k = 0; k < FET_VALUE_COUNT; k++) values[k] = others;
  values[FET_STATUS] = status;
  memcpy(item.values, values, sizeof values);  // packed: no references into it
  return item;
}

std::string Describe(const FetItem_t& item) {
  return "number " + std::to_string(item.number) + " kind " + std::to_string(item.kind) + " tool " +
         std::string(item.tool_name, strnlen(item.tool_name, sizeof item.tool_name));
}

void ExpectKept(const FetList& list, const std::vector<FetItem_t>& items, size_t from = 0) {
  ASSERT_EQ(items.size() - from, list.Size());
  for (size_t i = from; i < items.size(); i++) {
    FetItem_t got;
    ASSERT_TRUE(list.Get(i - from, &got)) << i;
    ASSERT_EQ(0, memcmp(&items[i], &got, sizeof got)) << "item " << i << ": " << Describe(items[i]);
  }
  FetItem_t none;
  EXPECT_FALSE(list.Get(items.size() - from, &none));
}

// Every item comes back exactly as it was added, whatever its texts and values.
TEST(FetListTest, ItemsComeBackExactly) {
  const std::string full20(20, 'T'), full129(129, 'J'), full33(33, 'B');
  const std::string longest128(128, 'x'), longest32(32, 'y');
  const std::string utf8 = "Schraube \xc3\xbc \xe2\x82\xac \xff\x80";
  std::vector<FetItem_t> items = {
      Item(0, 0, "", "", "", "", "", 0, 0),
      Item(1, 6, "2026-12-31 23:59:59", longest128, longest128 + "z", longest32, longest32, 4, 0xFFFF),
      Item(2, 4, full20, full129, full129, full33, full33, 7, 0xFFFF),  // no NUL in any text field
      Item(0xFFFFFFFFu, 255, "t", utf8, utf8, utf8, utf8, 0xFFFF, 0),
      Item(4, 2, "2024-05-06 07:08:09", "Door, \"left\"", "Door, \"left\"", "", "Door, \"left\"", 1, 1),
      Item(5, 1, "a\nb\r", ",", "\"", " ", "\t", 0, 12345),
  };
  for (uint16_t status = 0; status < 9; status++)  // every status, and one past them
    items.push_back(Item(100 + status, (uint8_t)(status % 7), "2024-05-06 07:08:09", "Job", "Step", "",
                         "tool-" + std::to_string(status), status, (uint16_t)(status * 8191)));
  FetList list;
  for (const FetItem_t& item : items) list.Append(item);
  ExpectKept(list, items);
}

// A day of many items: names that repeat, barcodes and times that do not,
// more distinct texts than the list remembers, across its chunks and blocks.
TEST(FetListTest, ManyItemsWithNewAndRepeatedTexts) {
  std::vector<FetItem_t> items;
  for (uint32_t n = 1; n <= 30000; n++) {
    char time[32], barcode[40];
    snprintf(time, sizeof time, "2024-05-06 %02u:%02u:%02u", n / 3600 % 24, n / 60 % 60, n % 60);
    snprintf(barcode, sizeof barcode, "PN-%027u", n * 2654435761u);
    std::string tool = "tool-" + std::to_string(n % 8);
    items.push_back(Item(n, (uint8_t)(n % 2 ? 6 : 2), time, "Job " + std::to_string(n % 3),
                         std::string(120, 's') + std::to_string(n % 17), barcode, tool, (uint16_t)(n % 8),
                         (uint16_t)n));
  }
  FetList list;
  for (const FetItem_t& item : items) list.Append(item);
  ExpectKept(list, items);
}

// The oldest items are left out; the others stay as they were, and more may
// be added behind them.
TEST(FetListTest, DroppingTheOldest) {
  std::vector<FetItem_t> items;
  for (uint32_t n = 1; n <= 5000; n++)
    items.push_back(Item(n, 0, "2024-05-06 07:08:09", "", "", std::to_string(n), "t", 1, (uint16_t)n));
  FetList list;
  for (size_t i = 0; i < 3000; i++) list.Append(items[i]);
  size_t dropped = 0;
  for (size_t n : {1u, 1022u, 1u, 1500u}) {  // up to, onto and past the ends of chunks
    list.DropOldest(n);
    dropped += n;
    SCOPED_TRACE(dropped);
    ExpectKept(list, std::vector<FetItem_t>(items.begin(), items.begin() + 3000), dropped);
  }
  for (size_t i = 3000; i < items.size(); i++) list.Append(items[i]);
  ExpectKept(list, items, dropped);
  list.DropOldest(items.size());
  EXPECT_EQ(0u, list.Size());
  list.Append(items[0]);
  ExpectKept(list, {items[0]});
}

}  // namespace
