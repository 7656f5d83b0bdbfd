#pragma once

#include <cstddef>
#include <cstdint>

#include "node_arena.h"
#include "processor.h"
#include "str10.h"
#include "word_node.h"

/// A hash index from word to node, so that a word met again is counted
/// without a search through the tree. Open addressing with 32-bit slots,
/// kept at most half full: a table grown twofold is a quarter to half
/// full, 8 to 16 bytes per distinct word; the small tables, up to 1 MiB,
/// grow fourfold and may be an eighth full (32 bytes a word). The nodes are
/// indexed in the order they were made, every one of them.
///
/// A slot holds its node's index and, in the bits that index does not need
/// (all but log2 of the capacity), a tag of the word's hash: a lookup reads
/// only the node whose tag matches, instead of every node it passes.
///
/// Room is made ahead (Reserve) and adding never fails: a caller that has
/// its room knows before it queues a word that the word can be indexed.
class WordIndex {
 public:
  WordIndex() = default;
  /// An index that never grows to hold more than most_entries, as if memory
  /// ran out beyond them: for tests of what follows.
  explicit WordIndex(std::size_t most_entries) : most_entries_(most_entries) {}
  WordIndex(const WordIndex&) = delete;
  WordIndex& operator=(const WordIndex&) = delete;
  ~WordIndex() { Clear(); }

  /// The index of word's node among nodes, or kNoNode. Inline: it is
  /// asked once a line of the list.
  std::uint32_t Find(const Str10& word, std::uint64_t hash, const WordNode* nodes) const {
    if (slots_ == nullptr) return kNoNode;
    std::uint32_t tag = TagOf(hash);
    for (std::size_t i = HomeSlot(hash);; i = (i + 1) & mask_) {
      std::uint32_t slot = slots_[i];
      if (slot == 0) return kNoNode;
      if ((slot & ~index_bits_) != tag) continue;
      std::uint32_t node = (slot & index_bits_) - 1;
      if (nodes[node].word == word) return node;
    }
  }
  /// Starts fetching the slot where a word with this hash is looked up.
  void PrefetchSlot(std::uint64_t hash) const {
    if (slots_ != nullptr) FetchToRead(&slots_[HomeSlot(hash)]);
  }
  /// The node index in the first slot a word with this hash is looked up
  /// in, or kNoNode: for fetching that node ahead of the lookup.
  std::uint32_t FirstCandidate(std::uint64_t hash) const {
    return slots_ == nullptr ? kNoNode : (slots_[HomeSlot(hash)] & index_bits_) - 1;
  }
  /// Makes room for entries in all; nodes are the ones indexed so far.
  /// False when no memory is left for them, or when a table for them would
  /// be larger than this system can address or a slot can number: the
  /// index stays as it was.
  bool Reserve(std::size_t entries, const WordNode* nodes) {
    return entries <= room_ || Grow(entries, nodes);
  }
  /// Adds the node at index, whose word is not yet indexed, into room made
  /// by Reserve. Inline: a list of many words adds one for each.
  void Add(std::uint32_t index, std::uint64_t hash) {
    Put(index, hash);
    ++size_;
  }
  /// Forgets every node and gives the table back.
  void Clear();

  /// The table, which the caller then owns, to be given back with
  /// ReleaseMemoryBlock: memory that the nodes' ordering can use once the counting
  /// is done, at least eight bytes an entry since the table is kept at most
  /// half full. The index is left empty, as after Clear.
  struct Table {
    void* memory;
    std::size_t bytes;
  };
  Table TakeTable();

 private:
  // Rehashes every indexed node, read in order, into a new table. The
  // table it replaces is given back only once the new one is had, so a
  // failed growth loses nothing.
  bool Grow(std::size_t entries, const WordNode* nodes);
  // Places the first size_ nodes in the slots.
  void Place(const WordNode* nodes);
  std::size_t TableBytes() const { return (mask_ + 1) * sizeof *slots_; }

  // Puts the node at index, with this hash, in the first empty slot from
  // the hash's own: a lookup meets it before any empty slot.
  void Put(std::uint32_t index, std::uint64_t hash) {
    std::size_t i = HomeSlot(hash);
    while (slots_[i] != 0) i = (i + 1) & mask_;
    slots_[i] = TagOf(hash) | (index + 1);
  }
  // The slot a word with this hash is looked up in first: the hash's low
  // bits, which a size_t of any width holds.
  std::size_t HomeSlot(std::uint64_t hash) const { return static_cast<std::size_t>(hash) & mask_; }
  // The slot's tag for a word with this hash.
  std::uint32_t TagOf(std::uint64_t hash) const {
    return static_cast<std::uint32_t>(hash >> 32) & ~index_bits_;
  }

  std::uint32_t* slots_ = nullptr;  // tag | (node index + 1); 0 is an empty slot
  std::size_t mask_ = 0;            // capacity - 1; capacity is a power of two
  std::uint32_t index_bits_ = 0;    // the bits of a slot that hold node index + 1
  std::size_t size_ = 0;
  std::size_t room_ = 0;  // entries held without growing: half the capacity, at most most_entries_
  std::size_t most_entries_ = SIZE_MAX;
};
