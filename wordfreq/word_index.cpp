#include "word_index.h"

#include <algorithm>
#include <cstdint>

#include "arena_memory.h"
#include "break_check.h"
#include "processor.h"
#include "tree_walk.h"

namespace {
constexpr std::size_t kInitialCapacity = 1024;
// Tables grow four times over up to this many slots (1 MiB), then two:
// a list of many words is rehashed fewer times on its way up, and the
// tables past it, which hold most of a big tree's memory, are what
// doubling makes them.
constexpr std::size_t kQuadrupleUpTo = std::size_t{1} << 18;

// About 35 ms of making a table resident, a multiple of any page size.
constexpr std::size_t kResidentSliceBytes = std::size_t{16} << 20;
// The most slots a table has: its size in bytes is a size_t, and a slot
// holds node index + 1 in 32 bits, which half the capacity may reach.
constexpr std::size_t kMostCapacity = static_cast<std::size_t>(
    std::min<std::uint64_t>(std::uint64_t{1} << 32, (SIZE_MAX / sizeof(std::uint32_t) / 2) + 1));

std::size_t GrownCapacity(std::size_t capacity) {
  return capacity * 4 <= kQuadrupleUpTo ? capacity * 4 : capacity * 2;
}
}  // namespace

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
  // Each node's word is fetched, then its slot, a few dozen nodes ahead
  // of the one being placed, so that a big table's misses overlap; a node
  // is placed before the one kAhead after it takes its entry of hashed.
  constexpr std::size_t kAhead = 32;
  std::uint64_t hashed[kAhead];
  BreakPace pace;
  for (std::size_t step = 0; step < size_ + 2 * kAhead; ++step) {
    if (step < size_) FetchToRead(&nodes[step]);
    pace.Step();
    if (step >= 2 * kAhead && step - 2 * kAhead < size_) {
      std::size_t node = step - 2 * kAhead;
      Put(static_cast<std::uint32_t>(node), hashed[node % kAhead]);
    }
    if (step >= kAhead && step - kAhead < size_) {
      std::size_t node = step - kAhead;
      hashed[node % kAhead] = nodes[node].word.Hash();
      FetchToWrite(&slots_[HomeSlot(hashed[node % kAhead])]);
    }
  }
}

bool WordIndex::Grow(std::size_t entries, const WordNode* nodes) {
  if (entries > most_entries_) return false;
  std::size_t capacity = slots_ == nullptr ? kInitialCapacity : GrownCapacity(mask_ + 1);
  // A table that could not be had is refused as one that memory cannot
  // hold, before its size would wrap.
  while (capacity / 2 < entries) {
    if (capacity >= kMostCapacity) return false;
    capacity = GrownCapacity(capacity);
  }
  if (capacity > kMostCapacity) return false;
  std::size_t bytes = capacity * sizeof(std::uint32_t);
  auto* slots = static_cast<std::uint32_t*>(MapTableMemory(bytes));
  if (slots == nullptr) return false;
  // In slices of a few tens of milliseconds each: a big table takes half a
  // second to be made resident, and a Ctrl-Break or a stop waits at most
  // a slice.
  for (std::size_t from = 0; from < bytes; from += kResidentSliceBytes) {
    ActOnPendingBreak();
    MakeBlockResident(slots, from, std::min(kResidentSliceBytes, bytes - from));
  }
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
