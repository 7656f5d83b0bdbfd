#pragma once

#include <cstddef>
#include <cstdint>

#include "str10.h"
#include "word_node.h"

/// A hash index from word to node, so that a word met again is counted
/// without a search through the tree. Open addressing with 32-bit node
/// indices, kept at most half full: 8 to 16 bytes per distinct word. The
/// nodes are indexed in the order they were made, every one of them.
class WordIndex {
 public:
  /// What Find answers when the word is not indexed.
  static constexpr std::uint32_t kAbsent = 0xFFFFFFFF;

  WordIndex() = default;
  WordIndex(const WordIndex&) = delete;
  WordIndex& operator=(const WordIndex&) = delete;
  ~WordIndex() { Clear(); }

  /// The index of word's node among nodes, or kAbsent.
  std::uint32_t Find(const Str10& word, std::uint64_t hash, const WordNode* nodes) const;
  /// Starts fetching the slot where a word with this hash is looked up.
  void PrefetchSlot(std::uint64_t hash) const {
    if (slots_ != nullptr) __builtin_prefetch(&slots_[hash & mask_]);
  }
  /// The node index in the first slot a word with this hash is looked up
  /// in, or kAbsent: for fetching that node ahead of the lookup.
  std::uint32_t FirstCandidate(std::uint64_t hash) const {
    return slots_ == nullptr ? kAbsent : slots_[hash & mask_] - 1;
  }
  /// Adds the node at index, whose word is not yet indexed; false when no
  /// memory is left.
  bool Add(std::uint32_t index, std::uint64_t hash, const WordNode* nodes);
  /// Forgets every node and gives the table back.
  void Clear();

 private:
  // Rehashes from the nodes, read in order, rather than from the old slots,
  // which are given back first: growing never holds two tables.
  bool Grow(const WordNode* nodes);

  std::uint32_t* slots_ = nullptr;  // node index + 1; 0 is an empty slot
  std::size_t mask_ = 0;            // capacity - 1; capacity is a power of two
  std::size_t size_ = 0;
};
