/*
 * Stores fastening results compactly. Append turns each FetItem_t into a 60-byte Record in a deque
 * of 1024-record chunks, and Keep moves its five text fields into a pool of 64 KiB blocks. Get
 * rebuilds an item from its record and the pool. A per-hash table of recent pool offsets lets a
 * text that matches the last one kept in its slot reuse the same bytes. head_ marks the oldest
 * record in the first chunk, and DropOldest frees only whole chunks; the pool only grows. Every
 * public member takes mutex_.
 */
#include "native/fet_list.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "native/operation.h"

// values is copied as raw bytes into Record::values (uint16_t[17]), so the two must have the same
// size.
static_assert(sizeof(FetItem_t::values) == sizeof(uint16_t) * 17);

namespace {

// Byte range of one text field inside FetItem_t, so it can be read and written through a char
// pointer.
struct Field {
  size_t offset, size;
};
// The five text fields in the order of Record::text.
constexpr Field kTexts[5] = {
    {offsetof(FetItem_t, time), sizeof(FetItem_t::time)},
    {offsetof(FetItem_t, job_name), sizeof(FetItem_t::job_name)},
    {offsetof(FetItem_t, step_name), sizeof(FetItem_t::step_name)},
    {offsetof(FetItem_t, barcode), sizeof(FetItem_t::barcode)},
    {offsetof(FetItem_t, tool_name), sizeof(FetItem_t::tool_name)},
};

// 32-bit FNV-1a over the text's len bytes; only its value modulo kRecentTexts is used, to pick a
// slot of recent_.
uint32_t Hash(const char* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; i++) h = (h ^ (uint8_t)p[i]) * 16777619u;
  return h;
}

}  // namespace

// Offset 0 is reserved for the empty text, so 0 means both "empty" in Record::text and "none" in
// recent_. Starting used_ at 1 keeps every real text off offset 0.
FetList::FetList() : recent_(kRecentTexts, 0) {
  g_mutex_init(&mutex_);
  blocks_.emplace_back(new char[kBlockBytes]);
  blocks_[0][0] = '\0';  // offset 0: the empty text
  used_ = 1;
}

FetList::~FetList() { g_mutex_clear(&mutex_); }

size_t FetList::Size() const {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&mutex_);
  return size_;
}

uint32_t FetList::Keep(const char* text, size_t size) {
  size_t len = strnlen(text, size);
  if (len == 0) return 0;
  // One slot per hash value. A different text with the same slot overwrites it, so only the latest
  // text of each slot is shared; an older one is stored again when it comes back.
  uint32_t& recent = recent_[Hash(text, len) % kRecentTexts];
  if (recent != 0) {
    // The kept text ends at its NUL inside its block: its length first, so a
    // shorter one near the block's end is not read past.
    const char* kept = Text(recent);
    if (strnlen(kept, len + 1) == len && memcmp(kept, text, len) == 0) return recent;
  }
  // A text never crosses a block boundary. For example, with used_ 65530 and len 10, 65530+11 >
  // 65536, so used_ jumps to 65536, the start of the next block.
  if (used_ % kBlockBytes + len + 1 > kBlockBytes) used_ = (used_ / kBlockBytes + 1) * kBlockBytes;
  // used_ moves by at most one block per call, so at most one new block is needed here.
  if (used_ / kBlockBytes == blocks_.size()) blocks_.emplace_back(new char[kBlockBytes]);
  char* at = blocks_[used_ / kBlockBytes].get() + used_ % kBlockBytes;
  memcpy(at, text, len);
  at[len] = '\0';
  recent = (uint32_t)used_;
  used_ += len + 1;
  return recent;
}

void FetList::Append(const FetItem_t& item) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&mutex_);
  // at is the slot just after the newest item. For example, head_ 5 and size_ 1019 give at 1024,
  // which is chunk 1, allocated here when only chunk 0 exists.
  size_t at = head_ + size_;
  if (at / kChunkRecords == chunks_.size()) chunks_.emplace_back(new Record[kChunkRecords]);
  Record& r = chunks_[at / kChunkRecords][at % kChunkRecords];
  const char* base = reinterpret_cast<const char*>(&item);
  // Keep runs under mutex_, which also guards the pool and recent_.
  for (int k = 0; k < 5; k++) r.text[k] = Keep(base + kTexts[k].offset, kTexts[k].size);
  r.number = item.number;
  r.kind = item.kind;
  memcpy(r.values, base + offsetof(FetItem_t, values), sizeof r.values);
  size_++;
}

bool FetList::Get(size_t i, FetItem_t* out) const {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&mutex_);
  if (i >= size_) return false;
  size_t at = head_ + i;
  const Record& r = chunks_[at / kChunkRecords][at % kChunkRecords];
  // Zeroing first leaves zeros behind each shorter text. A text that filled its field is copied
  // back at full size, with no NUL, just as it was added.
  memset(out, 0, sizeof *out);
  char* base = reinterpret_cast<char*>(out);
  for (int k = 0; k < 5; k++) {
    const char* text = Text(r.text[k]);
    memcpy(base + kTexts[k].offset, text, strnlen(text, kTexts[k].size));
  }
  out->number = r.number;
  out->kind = r.kind;
  memcpy(base + offsetof(FetItem_t, values), r.values, sizeof r.values);
  return true;
}

void FetList::DropOldest(size_t n) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&mutex_);
  n = std::min(n, size_);
  head_ += n;
  size_ -= n;
  // Frees each chunk that head_ has passed, so head_ stays below 1024. For example, head_ 1000
  // after dropping 100 becomes 1100, one chunk is popped, and head_ becomes 76.
  for (; head_ >= kChunkRecords; head_ -= kChunkRecords) chunks_.pop_front();
}

// Counts whole chunks and blocks as allocated, not just their filled part. Blocks are never
// released, so this figure only falls when chunks are dropped.
size_t FetList::Bytes() const {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&mutex_);
  return chunks_.size() * kChunkRecords * sizeof(Record) + blocks_.size() * kBlockBytes +
         recent_.size() * sizeof(uint32_t);
}
