#pragma once

#include <cstddef>
#include <cstdint>

#include "str10.h"

struct WordNode;

/// A hash index from word to node, so that a word met again is counted
/// without a search through the tree. Open addressing with 32-bit node
/// indices, kept at most half full: 8 to 16 bytes per distinct word.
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
  /// Starts fetching the node in that slot, once the slot is at hand.
  void PrefetchNode(std::uint64_t hash, const WordNode* nodes) const;
  /// Adds the node at index, whose word is not yet indexed; false when no
  /// memory is left.
  bool Add(std::uint32_t index, std::uint64_t hash, const WordNode* nodes);
  /// Forgets every node and gives the table back.
  void Clear();

 private:
  bool Grow(const WordNode* nodes);

  std::uint32_t* slots_ = nullptr;  // node index + 1; 0 is an empty slot
  std::size_t mask_ = 0;            // capacity - 1; capacity is a power of two
  std::size_t size_ = 0;
};
