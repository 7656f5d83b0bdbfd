#include "word_index.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace {
constexpr std::size_t kInitialCapacity = 1024;
}

std::uint32_t WordIndex::Find(const Str10& word, std::uint64_t hash, const WordNode* nodes) const {
  if (slots_ == nullptr) return kAbsent;
  std::uint32_t tag = TagOf(hash);
  for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
    std::uint32_t slot = slots_[i];
    if (slot == 0) return kAbsent;
    if ((slot & ~index_bits_) != tag) continue;
    std::uint32_t node = (slot & index_bits_) - 1;
    if (nodes[node].word == word) return node;
  }
}

void WordIndex::Add(std::uint32_t index, std::uint64_t hash) {
  std::size_t i = hash & mask_;
  while (slots_[i] != 0) i = (i + 1) & mask_;
  slots_[i] = TagOf(hash) | (index + 1);
  ++size_;
}

bool WordIndex::IndexNodes(std::size_t count, const WordNode* nodes) {
  std::size_t indexed = size_;
  size_ = count;  // growing rehashes that many nodes
  if (Grow(count + 1, nodes, Rehash::kFromNodes)) return true;
  size_ = indexed;
  return false;
}

void WordIndex::Clear() {
  std::free(slots_);
  slots_ = nullptr;
  mask_ = 0;
  index_bits_ = 0;
  size_ = 0;
  room_ = 0;
}

template <typename Next>
void WordIndex::Place(Next&& next, const WordNode* nodes) {
  // Each node's word is fetched, then its slot, a few nodes ahead of the
  // one being placed.
  constexpr std::size_t kAhead = 8;
  std::uint32_t fetched[kAhead];
  std::uint64_t hashed[kAhead];
  std::uint32_t hashed_node[kAhead];
  std::size_t taken = 0;
  bool more = true;
  for (std::size_t step = 0;; ++step) {
    if (step >= 2 * kAhead) {
      std::size_t k = (step - 2 * kAhead) % kAhead;
      if (step - 2 * kAhead >= taken) break;
      std::size_t j = hashed[k] & mask_;
      while (slots_[j] != 0) j = (j + 1) & mask_;
      slots_[j] = TagOf(hashed[k]) | (hashed_node[k] + 1);
    }
    if (step >= kAhead && step - kAhead < taken) {
      std::size_t k = (step - kAhead) % kAhead;
      hashed_node[k] = fetched[k];
      hashed[k] = nodes[fetched[k]].word.Hash();
      __builtin_prefetch(&slots_[hashed[k] & mask_], 1);
    }
    if (more) {
      std::uint32_t node = next();
      if (node == kAbsent) {
        more = false;
      } else {
        fetched[step % kAhead] = node;
        __builtin_prefetch(&nodes[node]);
        ++taken;
      }
    }
  }
}

bool WordIndex::Grow(std::size_t entries, const WordNode* nodes, Rehash from) {
  if (entries > most_entries_) return false;
  std::size_t capacity = slots_ == nullptr ? kInitialCapacity : 2 * (mask_ + 1);
  while (capacity / 2 < entries) capacity *= 2;
  return Rebuild(capacity, nodes, from);
}

void WordIndex::HoldIndexesBelow(std::size_t bound) {
  auto bits = static_cast<std::uint32_t>(std::min<std::size_t>(std::bit_ceil(bound + 1) - 1, 0xFFFFFFFF));
  least_index_bits_ = std::max(least_index_bits_, bits);
  if (slots_ == nullptr || bits <= index_bits_) return;
  // A slot stays where it is, for its place comes from the low bits of the
  // hash; its tag loses the bits the index now takes. The node index + 1
  // it holds is the same, and never 0, so an empty slot stays the only 0.
  std::uint32_t kept = ~bits | index_bits_;
  for (std::size_t i = 0; i <= mask_; ++i) slots_[i] &= kept;
  index_bits_ = bits;
}

bool WordIndex::Rebuild(std::size_t capacity, const WordNode* nodes, Rehash from) {
  auto* slots = static_cast<std::uint32_t*>(std::calloc(capacity, sizeof(std::uint32_t)));
  if (slots == nullptr) return false;
  std::uint32_t* old = slots_;
  std::size_t old_capacity = old == nullptr ? 0 : mask_ + 1;
  std::uint32_t old_index_bits = index_bits_;
  slots_ = slots;
  mask_ = capacity - 1;
  room_ = std::min(capacity / 2, most_entries_);
  // Node index + 1 is at most half the capacity when every node is
  // indexed: as many bits as the capacity's log2 hold it, and the rest are
  // the tag's.
  index_bits_ = std::max(least_index_bits_, static_cast<std::uint32_t>(std::min<std::size_t>(mask_, 0xFFFFFFFF)));
  if (from == Rehash::kFromNodes) {
    // The nodes alone are read: the table replaced goes before the new one fills.
    std::free(old);
    old = nullptr;
    std::uint32_t node = 0;
    Place([&] { return node < size_ ? node++ : kAbsent; }, nodes);
  } else {
    std::size_t i = 0;
    Place(
        [&] {
          for (; i < old_capacity; ++i) {
            if (old[i] != 0) return (old[i++] & old_index_bits) - 1;
          }
          return kAbsent;
        },
        nodes);
  }
  std::free(old);
  return true;
}
