#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "node_arena.h"
#include "str10.h"
#include "word_carries.h"
#include "word_index.h"
#include "word_node.h"

/// The counting of a long list shared out among helper threads while the
/// thread that reads the list reads on. A word's hash names its share; each
/// helper counts the words of its own share in an index of its own, and
/// makes their nodes in places of the one node array that it claims a
/// chunk at a time. A share is a fraction of the index and of the nodes,
/// small enough to stay in the cache of the processor that counts it, and
/// no two threads ever write the same word, node or slot.
///
/// The reader hands over a block of words at a time: the helpers count it
/// while the next is read, and the reader learns how a block went when it
/// hands over the next (or settles).
///
/// Nodes of different shares are made out of the order of arrival, so each
/// node carries its place in that order (SetArrival) from the moment it is
/// made; the tree is linked by those places.
class WordShards {
 public:
  /// The most words of a block: enough to pay for waking the helpers many
  /// times over.
  static constexpr std::size_t kBlock = 16384;

  WordShards() = default;
  WordShards(const WordShards&) = delete;
  WordShards& operator=(const WordShards&) = delete;
  /// Stops the helpers.
  ~WordShards();

  /// Takes over the counting of nodes, whose nodes so far were made in
  /// order of arrival and are indexed nowhere else, and of their carries;
  /// at most most_nodes nodes are ever made. False, with nothing taken,
  /// when no helper can be started or no memory is left for the shares.
  bool Start(NodeArena<WordNode>& nodes, WordCarries& carries, std::size_t most_nodes);

  /// Hands over count words (at most kBlock) to be counted once each, in
  /// order; they must stay as they are until the next Hand or Settle.
  /// Returns 0, or how the block handed over before went (see Settle), in
  /// which case this block is not counted.
  int Hand(const Str10* words, std::size_t count);
  /// Waits for the block handed over last. Returns 0, or the no-memory
  /// code when a word of it could not be counted: a new word with no node
  /// to be had, or a count passing 32 bits with no carry to be had. The
  /// shares count on past a failure of another's; the tree is then good
  /// only to be cleared.
  int Settle();
  /// Counts one word times, on this thread (after settling).
  int CountOne(const Str10& word, std::uint64_t times);

  /// Stops the helpers and hands the nodes and carries back (after
  /// settling): the places claimed but not used are filled with nodes
  /// from the end, and every node holds its place in the order of arrival.
  void Finish(WordCarries& carries);

 private:
  static constexpr unsigned kMostShares = 8;
  // Places are claimed this many at a time: 24 cache lines, so that the
  // chunks of two threads never share one.
  static constexpr std::uint64_t kChunk = 64;

  struct alignas(64) Share {
    WordIndex index;
    WordCarries carries;
    std::uint64_t next = 0;  // the chunk of places being filled: next to end
    std::uint64_t end = 0;
    int status = 0;  // of the block: the first failure met, and where
    std::size_t failed_at = 0;
  };

  // The hash of each word of the block and the share it falls in.
  struct Hashed {
    std::uint64_t hash[kBlock];
    alignas(16) unsigned char share[kBlock];
  };

  unsigned ShareOf(std::uint64_t hash) const {
    return static_cast<unsigned>((((hash >> 16) & 0xFFFF) * share_count_) >> 16);
  }
  static void* Help(void* shards);
  // Hashes the share's part of the block, waits for the others', then
  // counts the share's words.
  void HashPart(unsigned share);
  void CountShare(unsigned share);
  // Makes room for count more words, should they all be new.
  void MakeRoom(std::size_t count);
  int CountWord(Share& share, const Str10& word, std::uint64_t hash, std::uint64_t times,
                std::uint64_t arrival);
  // The first failure of the block in the order of the words.
  int FirstFailure() const;
  void StopHelpers();

  Share shares_[kMostShares];
  unsigned share_count_ = 0;  // one for each helper
  pthread_t helpers_[kMostShares];
  std::atomic<unsigned> next_helper_share_{0};
  std::unique_ptr<Hashed> hashed_;

  NodeArena<WordNode>* arena_ = nullptr;
  // The block being counted, set before the helpers are woken.
  const Str10* block_ = nullptr;
  std::size_t block_count_ = 0;
  std::uint64_t block_arrival_ = 0;  // the place in arrival order of its first word
  WordNode* nodes_ = nullptr;
  std::uint64_t capacity_ = 0;       // places that may be claimed in this block
  std::size_t most_nodes_ = 0;

  std::uint64_t first_claim_ = 0;          // where chunks start: beyond the nodes taken over
  std::uint64_t taken_over_ = 0;           // how many nodes Start found
  std::uint64_t arrival_ = 0;              // the place of the next word handed over

  // Each on a cache line of its own: the helpers wait on them.
  alignas(64) std::atomic<std::uint64_t> round_{0};  // one more for each block, and for stopping
  alignas(64) std::atomic<unsigned> done_{0};        // helpers that have counted the block
  alignas(64) std::atomic<std::uint64_t> parts_hashed_{0};  // in all rounds
  alignas(64) std::atomic<std::uint64_t> claimed_{0};  // the end of the last chunk claimed
  alignas(64) std::uint64_t rounds_ = 0;  // blocks handed over
  bool counting_ = false;                // a block is out with the helpers
  bool stopping_ = false;
};
