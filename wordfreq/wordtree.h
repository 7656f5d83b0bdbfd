#pragma once

#include <cstdint>

#include "node_arena.h"
#include "str10.h"
#include "tree_walk.h"
#include "word_index.h"

/// One distinct word of the list and how often it occurred.
struct WordNode {
  Str10 word;
  std::int64_t count;  // wider than the old 16 bits: big lists count truly
  WordNode* left;
  WordNode* right;
};

/// The counting tree of one pass: an unbalanced binary search tree, one
/// node per distinct word, its shape fixed by the order of insertion and
/// never rebalanced.
///
/// Two shortcuts keep sorted input from costing a descent along a chain,
/// and both give exactly the tree the plain descent builds: a word met
/// before is found through the index and counted where it is, and a word
/// above (below) every word so far would descend right (left) all the way,
/// so it is attached straight to the rightmost (leftmost) node.
///
/// Words wait in a short queue, in order, while the memory their lookup
/// needs is fetched, so that the lookups of neighbouring words overlap
/// instead of each waiting on memory in turn. The order of insertion, and
/// with it the tree, is unchanged.
class WordTree {
 public:
  WordTree() = default;
  WordTree(const WordTree&) = delete;
  WordTree& operator=(const WordTree&) = delete;

  const WordNode* root() const { return root_; }

  /// Counts one occurrence of word, making its node when it is new; the
  /// count is applied a few words later, or by Flush. Returns 0, or the
  /// no-memory code when no node can be made.
  int InsertWord(const Str10& word);

  /// Applies every queued word; the tree is then complete. Returns 0 or the
  /// no-memory code.
  int Flush();

  /// Drops every node: the next insert starts a new tree.
  void Clear();

 private:
  static constexpr std::size_t kQueued = 8;
  struct Queued {
    Str10 word;
    std::uint64_t hash;
  };

  int Apply(const Str10& word, std::uint64_t hash);

  Queued queue_[kQueued];
  std::size_t oldest_ = 0;
  std::size_t queued_ = 0;
  WordNode* root_ = nullptr;
  WordNode* leftmost_ = nullptr;
  WordNode* rightmost_ = nullptr;
  NodeArena<WordNode> nodes_;
  WordIndex index_;
};
