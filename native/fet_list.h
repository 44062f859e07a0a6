// A compact list of fastening results (FetItem_t): each item a record of 60
// bytes (number, kind, values, references to its five texts); the texts lie
// in a pool of blocks, and a text met lately is stored only once. Items are
// added at the end and dropped only from the front. Every member locks, so
// one thread may add while others read.
#pragma once

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

struct FetItem_t;

class FetList {
 public:
  FetList();
  ~FetList();
  FetList(const FetList&) = delete;
  FetList& operator=(const FetList&) = delete;

  size_t Size() const;
  void Append(const FetItem_t& item);
  // Item i (0 oldest), each text field as it was added (up to its first NUL
  // or its full size) and zeros behind it; false when there is none.
  bool Get(size_t i, FetItem_t* out) const;
  // Leaves out the n oldest items.
  void DropOldest(size_t n);
  // Bytes taken from the heap for the items and their texts.
  size_t Bytes() const;

 private:
  struct Record {
    uint32_t number;
    uint32_t text[5];  // pool offsets: time, job, step, barcode, tool
    uint16_t values[17];
    uint8_t kind;
  };
  static_assert(sizeof(Record) == 60);
  static constexpr size_t kChunkRecords = 1024;
  static constexpr size_t kBlockBytes = 1 << 16;
  static constexpr size_t kRecentTexts = 4096;

  uint32_t Keep(const char* text, size_t size);
  const char* Text(uint32_t at) const { return blocks_[at / kBlockBytes].get() + at % kBlockBytes; }

  mutable GMutex mutex_;
  std::deque<std::unique_ptr<Record[]>> chunks_;
  size_t head_ = 0;  // the oldest item's place in the first chunk
  size_t size_ = 0;
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t used_ = 0;  // bytes of the pool in use (the last block's fill)
  std::vector<uint32_t> recent_;  // by a text's hash: where it was kept last, 0 none
};
