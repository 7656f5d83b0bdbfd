#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "failure.h"
#include "node_arena.h"
#include "str10.h"
#include "tree_walk.h"
#include "word_carries.h"
#include "word_index.h"
#include "word_node.h"
#include "word_shards.h"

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
/// While every new word comes after all the words before it, as in a
/// sorted list, a word is either the one counted last or new, and no index
/// is kept; the first word out of that order has every node indexed.
///
/// Lines come in batches, and a batch is counted in steps over all of
/// it: every word's index slot is fetched, then every word's first
/// candidate node, and only then is each word counted in turn, so that the
/// lookups of the batch wait on memory together instead of one after
/// another. A word equal to the one before it joins that word's entry. A
/// batch is counted this way only once there is room for a node for each
/// of its words; without it, each word is counted alone and an insert that
/// finds no memory fails for its own word, as one descent per word would.
///
/// A long list out of order comes in blocks, and from its first full block
/// on, the counting is shared out among helper threads (WordShards) and
/// goes on while the next block is read. There room runs out a chunk of
/// nodes at a time, and a block fails at the first of its words, in order,
/// that found none. The limit of the testing constructor holds there too.
class WordTree {
 public:
  WordTree() = default;
  /// A tree that holds at most most_words distinct words, as if memory ran
  /// out at the next one: for tests of what follows.
  explicit WordTree(std::size_t most_words) : most_words_(most_words), index_(most_words) {}
  WordTree(const WordTree&) = delete;
  WordTree& operator=(const WordTree&) = delete;

  /// Counts times occurrences of word, making its node when it is new.
  /// Returns 0, after which the word is counted (the walk sees it after
  /// Build), or the no-memory code when the word is new and no node can be
  /// made for it; a word already met never fails. (The one exception: a
  /// count passing 2^32 takes a little memory of its own, and when that is
  /// not to be had, the insert that passes it fails with the no-memory code.)
  int InsertWord(const Str10& word, std::uint64_t times = 1);

  /// The most words InsertWords takes at once.
  static constexpr std::size_t kBatch = 64;
  /// Counts each of count words (at most kBatch) once, in order: the same
  /// as an InsertWord for each, stopping at the first that fails.
  int InsertWords(const Str10* words, std::size_t count);

  /// Counts each of count words (at most WordShards::kBlock) once, in
  /// order, as InsertWords does. From a full block of a long list out of
  /// order on, the counting is shared out among helper threads and goes on
  /// while the caller reads the next block: the words must then stay as
  /// they are until the next InsertBlock or SettleCounting, and a failure
  /// (the first in order of the words) is told by one of those; the tree
  /// is then good only to be cleared.
  int InsertBlock(const Str10* words, std::size_t count);
  /// Waits for the block being counted; returns 0 or how it went.
  int SettleCounting();

  /// Orders and links the tree; after it the walk sees every word.
  /// Returns 0, the no-stack-room code, or a failure of the block being
  /// counted.
  int Build();

  /// Visits the nodes in ascending word order (after Build). They lie in
  /// that order, so the walk reads them from front to back.
  template <typename Visit>
  void WalkInOrder(Visit&& visit) const {
    WalkLaidOutInOrder(nodes_.data(), nodes_.size(), visit);
  }

  /// Whether the counting is shared out among threads (until Build).
  bool sharing() const { return shards_ != nullptr; }

  /// The root's index and the node array, for walking the links.
  std::uint32_t root() const { return root_; }
  const WordNode* nodes() const { return nodes_.data(); }
  std::size_t size() const { return nodes_.size(); }

  /// The whole number of occurrences of a node's word.
  std::uint64_t Count(const WordNode& node) const;

  /// Drops every node: the next insert starts a new tree.
  void Clear();

 private:
  // Room for this many nodes in all, and as many index entries.
  bool Reserve(std::size_t nodes) {
    // The common case, a compare a word: room made before still holds.
    if (nodes <= room_) return true;
    if (nodes > most_words_ || !nodes_.Reserve(nodes)) return false;
    if (!ascending_ && !index_.Reserve(nodes, nodes_.data())) return false;
    room_ = std::min({nodes_.capacity(), most_words_, ascending_ ? SIZE_MAX : index_.room()});
    return true;
  }
  // Counts the words of a list in ascending order for as long as it stays
  // so, with room for a node for each; returns how many it took.
  std::size_t TakeAscending(const Str10* words, std::size_t count, int& status);
  // Ends the ascending order: indexes every node. False when no memory is left for it.
  bool EndAscending();
  // A new node for a word not met before.
  int MakeNode(const Str10& word, std::uint64_t hash, std::uint64_t times);
  int InsertOneByOne(const Str10* words, std::size_t count);
  // The node made last: while ascending, the one of the greatest word.
  std::uint32_t LastNode() const { return static_cast<std::uint32_t>(nodes_.size() - 1); }
  // Hands the counting to shares on helper threads, when they can be had.
  void ShareTheCounting();
  // Counts a word whose new node, if it needs one, has room already.
  int CountWithRoom(const Str10& word, std::uint64_t hash, std::uint64_t times);
  // Adds to a node's count; fails only when a carry beyond 32 bits finds no memory.
  int AddTimes(std::uint32_t node, std::uint64_t times);

  std::uint32_t latest_ = kNoNode;  // the node of the word counted last, until Build
  bool ascending_ = true;  // every node came after the ones before it; none is indexed
  std::size_t most_words_ = SIZE_MAX;
  std::uint32_t root_ = kNoNode;
  std::size_t room_ = 0;  // nodes that the arena and the index both have room for
  NodeArena<WordNode> nodes_;
  WordIndex index_;
  WordCarries carries_;
  std::unique_ptr<WordShards> shards_;  // while the counting is shared
  bool tried_sharing_ = false;           // in this pass
};
