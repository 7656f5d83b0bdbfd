#pragma once

#include <cstddef>
#include <cstdint>

#include "node_arena.h"
#include "status.h"
#include "str10.h"
#include "tree_walk.h"
#include "word_carries.h"
#include "word_index.h"
#include "word_node.h"

/// The counting tree of one pass: an unbalanced binary search tree, one
/// node per distinct word, its shape fixed by the order in which the words
/// were first met and never rebalanced.
///
/// That shape is fully decided by the words and the order of their first
/// arrival, so the tree is built after the list is read instead of by a
/// descent per word. A word met for the first time gets its node then, in
/// the order of arrival (so running out of memory stops at that word); a
/// word met again adds to its node's count. Build then orders the nodes by
/// word in place and links them in one pass (LinkByArrival): exactly the
/// tree that inserting the words one by one from the root gives, with its
/// nodes lying in ascending order. The walk follows the links, and so reads
/// memory from front to back. Nothing after the counting asks for memory,
/// so nothing after it can fail: the index's table, done with, serves the
/// ordering, the linking and the walk.
///
/// A word is counted through the index by one of two paths:
/// - a batch: its words are hashed, and then each word is looked up and
///   counted in turn while the index slot of a word a few dozen on is
///   fetched, and the first candidate node of one a dozen or so on, so
///   that the lookups wait on memory while the counting works instead of
///   one after another. A word equal to the one before it, as in the runs
///   of a sorted list, joins that word's entry.
/// - one by one: a batch without room for a node for each of its words is
///   counted a word at a time, so that an insert that finds no memory fails
///   for its own word, as one descent per word would.
class WordTree {
 public:
  WordTree() = default;
  /// A tree that holds at most most_words distinct words, as if memory ran
  /// out at the next one: for tests of what follows.
  explicit WordTree(std::size_t most_words) : most_words_(most_words), index_(most_words) {}
  WordTree(const WordTree&) = delete;
  WordTree& operator=(const WordTree&) = delete;
  ~WordTree() { Clear(); }

  /// Counts times occurrences of word, making its node when it is new.
  /// Returns ok, after which the word is counted (the walk sees it after
  /// Build), or the no-memory code when the word is new and no node can be
  /// made for it; a word already met never fails. (The one exception: a
  /// count passing 2^32 takes a little memory of its own, and when that is
  /// not to be had, the insert that passes it fails with the no-memory code.)
  Status InsertWord(const Str10& word, std::uint64_t times = 1);

  /// The most words InsertWords takes at once.
  static constexpr std::size_t kBatch = 128;
  /// Counts each of count words (at most kBatch) once, in order: the same
  /// as an InsertWord for each, stopping at the first that fails.
  Status InsertWords(const Str10* words, std::size_t count);

  /// Orders and links the tree; after it the walk sees every word. Asks
  /// for no memory: what it needs was had while the words were counted,
  /// and the memory failure (203) is had only if that went wrong.
  Status Build();

  /// Visits the nodes in ascending word order (after Build), following the
  /// links.
  template <typename Visit>
  void WalkInOrder(Visit&& visit) const {
    ::WalkInOrder(nodes_.data(), root_, stack_, visit);
  }

  /// The root's index and the node array.
  std::uint32_t root() const { return root_; }
  const WordNode* nodes() const { return nodes_.data(); }
  std::size_t size() const { return nodes_.size(); }

  /// The whole number of occurrences of a node's word.
  std::uint64_t Count(const WordNode& node) const { return carries_.CountOf(node); }

  /// Drops every node: the next insert starts a new tree.
  void Clear();

 private:
  // Makes room for this many distinct words in all: their nodes and their
  // index entries. False when memory (or the bound of a test's tree) does
  // not allow them.
  bool MakeRoomForWords(std::size_t words);
  // Counts a word whose new node, if it needs one, has room already.
  Status CountIndexed(const Str10& word, std::uint64_t hash, std::uint64_t times);
  Status CountIndexedBatch(const Str10* words, std::size_t count);
  Status InsertOneByOne(const Str10* words, std::size_t count);
  // A new node with no count yet for a word not met before; false when no
  // memory is left for it. Indexing it is the caller's.
  bool MakeNode(const Str10& word, std::uint32_t& made);
  // Adds to a node's count; fails only when a carry beyond 32 bits finds no memory.
  Status AddTimes(std::uint32_t node, std::uint64_t times) {
    return carries_.AddTo(nodes_[node], times);
  }

  // The ordering's, the linking's and the walk's memory: the index's table
  // once the counting is done (at least eight bytes a node); none for a
  // tree of no nodes, whose walk takes no stack.
  WordIndex::Table built_{nullptr, 0};
  std::uint32_t* stack_ = nullptr;

  std::size_t most_words_ = SIZE_MAX;
  std::uint32_t root_ = kNoNode;
  NodeArena<WordNode> nodes_;
  WordIndex index_;
  WordCarries carries_;
};
