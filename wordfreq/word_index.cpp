#include "word_index.h"

#include <algorithm>

#include "arena_memory.h"
#include "break_check.h"
#include "tree_walk.h"

namespace {
constexpr std::size_t kInitialCapacity = 1024;
// Tables grow four times over up to this many slots (1 MiB), then two:
// a list of many words is rehashed fewer times on its way up, and the
// tables past it, which hold most of a big tree's memory, are what
// doubling makes them.
constexpr std::size_t kQuadrupleUpTo = std::size_t{1} << 18;

std::size_t GrownCapacity(std::size_t capacity) {
  return capacity * 4 <= kQuadrupleUpTo ? capacity * 4 : capacity * 2;
}
}  // namespace

bool WordIndex::IndexNodes(std::size_t count, const WordNode* nodes) {
  std::size_t indexed = size_;
  size_ = count;  // growing rehashes that many nodes
  if (Grow(count + 1, nodes)) return true;
  size_ = indexed;
  return false;
}

void WordIndex::Clear() {
  ReleaseMemoryBlock(slots_, TableBytes());
  slots_ = nullptr;
  mask_ = 0;
  index_bits_ = 0;
  size_ = 0;
  room_ = 0;
}

WordIndex::Table WordIndex::TakeTable() {
  Table table{slots_, slots_ == nullptr ? 0 : TableBytes()};
  slots_ = nullptr;
  Clear();
  return table;
}

void WordIndex::Place(const WordNode* nodes) {
  // Each node's word is fetched, then its slot, a few nodes ahead of the
  // one being placed; a node is placed before the one kAhead after it
  // takes its entry of hashed.
  constexpr std::size_t kAhead = 8;
  std::uint64_t hashed[kAhead];
  for (std::size_t step = 0; step < size_ + 2 * kAhead; ++step) {
    if (step < size_) __builtin_prefetch(&nodes[step]);
    if (step % kNodesBetweenBreakChecks == 0) ActOnPendingBreak();
    if (step >= 2 * kAhead && step - 2 * kAhead < size_) {
      std::size_t node = step - 2 * kAhead;
      Put(static_cast<std::uint32_t>(node), hashed[node % kAhead]);
    }
    if (step >= kAhead && step - kAhead < size_) {
      std::size_t node = step - kAhead;
      hashed[node % kAhead] = nodes[node].word.Hash();
      __builtin_prefetch(&slots_[hashed[node % kAhead] & mask_], 1);
    }
  }
}

bool WordIndex::Grow(std::size_t entries, const WordNode* nodes) {
  if (entries > most_entries_) return false;
  std::size_t capacity = slots_ == nullptr ? kInitialCapacity : GrownCapacity(mask_ + 1);
  while (capacity / 2 < entries) capacity = GrownCapacity(capacity);
  auto* slots = static_cast<std::uint32_t*>(MapTableMemory(capacity * sizeof(std::uint32_t)));
  if (slots == nullptr) return false;
  // The nodes alone are read: the table replaced goes before the new one fills.
  ReleaseMemoryBlock(slots_, TableBytes());
  slots_ = slots;
  mask_ = capacity - 1;
  room_ = std::min(capacity / 2, most_entries_);
  // Node index + 1 is at most half the capacity when every node is
  // indexed: as many bits as the capacity's log2 hold it, and the rest are
  // the tag's.
  index_bits_ = static_cast<std::uint32_t>(std::min<std::size_t>(mask_, 0xFFFFFFFF));
  Place(nodes);
  return true;
}
