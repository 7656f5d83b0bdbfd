#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "failure.h"
#include "node_arena.h"
#include "str10.h"
#include "tree_walk.h"
#include "word_index.h"
#include "word_node.h"

/// The counting tree of one pass: an unbalanced binary search tree, one
/// node per distinct word, its shape fixed by the order in which the words
/// were first met and never rebalanced.
///
/// That shape is fully decided by the words and the order of their first
/// arrival, so the tree is built after the list is read instead of by a
/// descent per word. While reading, every word is counted through a hash
/// index, and a word met for the first time gets its node then (so running
/// out of memory stops at that word). Build then orders the nodes by word
/// in place and links them in one pass (LinkByArrival): exactly the tree
/// that inserting the words one by one from the root gives, with its nodes
/// lying in ascending order, so that the in-order walk reads memory from
/// front to back.
///
/// Words wait in a short queue, in order, while the memory their lookup
/// needs is fetched, so that the lookups of neighbouring words overlap
/// instead of each waiting on memory in turn; a word equal to the one
/// before it joins that word's entry.
class WordTree {
 public:
  WordTree() = default;
  WordTree(const WordTree&) = delete;
  WordTree& operator=(const WordTree&) = delete;

  /// Counts times occurrences of word, making its node when it is new; the
  /// count is applied a few words later, or by Flush. Returns 0, or the
  /// no-memory code when no node can be made.
  int InsertWord(const Str10& word, std::uint64_t times = 1) {
    // A run of one word, as sorted lists have, costs a comparison a line.
    if (queued_ > 0 && queue_[newest_].word == word) {
      queue_[newest_].times += times;
      return io_status::kOk;
    }
    return QueueWord(word, times);
  }

  /// Applies every queued word. Returns 0 or the no-memory code.
  int Flush();

  /// Applies every queued word, then orders and links the tree; after it
  /// the walk sees every word. Returns 0, the no-memory code or the
  /// no-stack-room code.
  int Build();

  /// Visits the nodes in ascending word order (after Build). They lie in
  /// that order, so the walk reads them from front to back.
  template <typename Visit>
  void WalkInOrder(Visit&& visit) const {
    WalkLaidOutInOrder(nodes_.data(), nodes_.size(), visit);
  }

  /// The root's index and the node array, for walking the links.
  std::uint32_t root() const { return root_; }
  const WordNode* nodes() const { return nodes_.data(); }
  std::size_t size() const { return nodes_.size(); }

  /// The whole number of occurrences of a node's word.
  std::uint64_t Count(const WordNode& node) const;

  /// Drops every node: the next insert starts a new tree.
  void Clear();

 private:
  static constexpr std::size_t kQueued = 16;
  struct Queued {
    Str10 word;
    std::uint64_t hash;
    std::uint64_t times;
  };

  int QueueWord(const Str10& word, std::uint64_t times);
  int Apply(const Queued& queued);
  int Carry(const Str10& word, std::uint64_t carries);
  void SortByWord();

  Queued queue_[kQueued];
  std::size_t oldest_ = 0;
  std::size_t queued_ = 0;
  std::size_t newest_ = 0;  // the entry queued last, while any is
  std::uint32_t root_ = kNoNode;
  NodeArena<WordNode> nodes_;
  WordIndex index_;
  // Whole multiples of 2^32 counted beyond a node's 32 bits, by word; only
  // a list of billions of lines has any.
  std::vector<std::pair<Str10, std::uint64_t>> carries_;
};
