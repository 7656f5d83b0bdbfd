#pragma once

#include <cstddef>
#include <cstdint>

#include "str10.h"

struct WordNode;

/// A hash index from word to tree node, so that a word met again is counted
/// without a descent through the tree. Open addressing, kept at most half
/// full.
class WordIndex {
 public:
  WordIndex() = default;
  WordIndex(const WordIndex&) = delete;
  WordIndex& operator=(const WordIndex&) = delete;
  ~WordIndex() { Clear(); }

  WordNode* Find(const Str10& word, std::uint64_t hash) const;
  /// Starts fetching the slot where a word with this hash is looked up.
  void PrefetchSlot(std::uint64_t hash) const {
    if (slots_ != nullptr) __builtin_prefetch(&slots_[hash & mask_]);
  }
  /// Starts fetching the node in that slot, once the slot is at hand.
  void PrefetchNode(std::uint64_t hash) const {
    if (slots_ != nullptr && slots_[hash & mask_] != nullptr) __builtin_prefetch(slots_[hash & mask_]);
  }
  /// Adds a node whose word is not yet indexed; false when no memory is left.
  bool Add(WordNode* node, std::uint64_t hash);
  /// Forgets every node and gives the table back.
  void Clear();

 private:
  bool Grow();

  WordNode** slots_ = nullptr;
  std::size_t mask_ = 0;  // capacity - 1; capacity is a power of two
  std::size_t size_ = 0;
};
