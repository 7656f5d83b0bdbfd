#include "wordtree.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "failure.h"
#include "word_sort.h"


int WordTree::InsertWord(const Str10& word, std::uint64_t times) {
  if (shards_) return shards_->CountOne(word, times);
  // A run of one word, as sorted lists have, costs a comparison a line.
  if (latest_ != kNoNode && nodes_[latest_].word == word) return AddTimes(latest_, times);
  if (ascending_) {
    // New when after the last node, the greatest of all.
    if (nodes_.size() == 0 || nodes_[LastNode()].word < word) {
      if (!Reserve(nodes_.size() + 1)) return io_status::kNoMemory;
      return MakeNode(word, 0, times);
    }
    if (!EndAscending()) {
      // No memory for the index: the nodes, still in ascending order, are
      // searched instead, for a word met before never fails.
      const WordNode* nodes = nodes_.data();
      const WordNode* end = nodes + nodes_.size();
      const WordNode* found = std::lower_bound(
          nodes, end, word, [](const WordNode& node, const Str10& w) { return node.word < w; });
      if (found == end || !(found->word == word)) return io_status::kNoMemory;
      latest_ = static_cast<std::uint32_t>(found - nodes);
      return AddTimes(latest_, times);
    }
  }
  std::uint64_t hash = word.Hash();
  if (!Reserve(nodes_.size() + 1) && index_.Find(word, hash, nodes_.data()) == WordIndex::kAbsent) {
    return io_status::kNoMemory;
  }
  return CountWithRoom(word, hash, times);
}

int WordTree::InsertOneByOne(const Str10* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (int status = InsertWord(words[i])) return status;
  }
  return io_status::kOk;
}

int WordTree::InsertWords(const Str10* words, std::size_t count) {
  if (shards_) {
    int status = shards_->Hand(words, count);
    return status != io_status::kOk ? status : shards_->Settle();
  }
  // Room for a node for every word, should they all be new; without it,
  // word by word, so that only a new word beyond the room fails.
  if (!Reserve(nodes_.size() + count)) return InsertOneByOne(words, count);
  if (ascending_) {
    int status = io_status::kOk;
    std::size_t taken = TakeAscending(words, count, status);
    if (status != io_status::kOk || taken == count) return status;
    words += taken;
    count -= taken;
    if (!EndAscending() || !Reserve(nodes_.size() + count)) return InsertOneByOne(words, count);
  }
  // A run of one word becomes one entry. Each entry's slot is fetched as it
  // is made, each one's first candidate node once all slots are on their way.
  std::uint64_t hashes[kBatch];
  std::uint32_t firsts[kBatch];
  std::uint32_t times[kBatch];
  std::size_t entries = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (entries > 0 && words[firsts[entries - 1]] == words[i]) {
      ++times[entries - 1];
      continue;
    }
    hashes[entries] = words[i].Hash();
    index_.PrefetchSlot(hashes[entries]);
    firsts[entries] = static_cast<std::uint32_t>(i);
    times[entries++] = 1;
  }
  for (std::size_t e = 0; e < entries; ++e) {
    std::uint32_t candidate = index_.FirstCandidate(hashes[e]);
    if (candidate != WordIndex::kAbsent) __builtin_prefetch(&nodes_[candidate]);
  }
  for (std::size_t e = 0; e < entries; ++e) {
    if (int status = CountWithRoom(words[firsts[e]], hashes[e], times[e])) return status;
  }
  return io_status::kOk;
}

int WordTree::InsertBlock(const Str10* words, std::size_t count) {
  if (!shards_ && !ascending_ && !tried_sharing_ && count >= WordShards::kBlock) ShareTheCounting();
  if (shards_) return shards_->Hand(words, count);
  for (std::size_t i = 0; i < count; i += kBatch) {
    if (int status = InsertWords(words + i, std::min(kBatch, count - i))) return status;
  }
  return io_status::kOk;
}

int WordTree::SettleCounting() { return shards_ ? shards_->Settle() : io_status::kOk; }

void WordTree::ShareTheCounting() {
  tried_sharing_ = true;  // what fails now, for want of processors or threads, fails again
  shards_.reset(new (std::nothrow) WordShards);
  if (shards_ && shards_->Start(nodes_, carries_, most_words_)) {
    index_.Clear();  // each share has its own
    room_ = 0;
    latest_ = kNoNode;
  } else {
    shards_.reset();
  }
}

std::size_t WordTree::TakeAscending(const Str10* words, std::size_t count, int& status) {
  std::size_t i = 0;
  if (nodes_.size() == 0 && count > 0) MakeNode(words[i++], 0, 1);  // a count of one carries nothing
  while (i < count) {
    std::uint32_t last = LastNode();
    const Str10& greatest = nodes_[last].word;
    // A run of the word counted last is counted at once.
    std::size_t run_end = i;
    while (run_end < count && words[run_end] == greatest) ++run_end;
    if (run_end != i) {
      latest_ = last;
      status = AddTimes(last, run_end - i);
      i = run_end;
      if (status != io_status::kOk) return i;
      continue;
    }
    if (words[i] < greatest) return i;
    MakeNode(words[i++], 0, 1);
  }
  return count;
}

bool WordTree::EndAscending() {
  if (!index_.IndexNodes(nodes_.size(), nodes_.data())) return false;
  ascending_ = false;
  room_ = 0;  // room from now on takes the index's too
  return true;
}

// Room for the word's node was made before: only a carry can fail.
int WordTree::CountWithRoom(const Str10& word, std::uint64_t hash, std::uint64_t times) {
  std::uint32_t known = index_.Find(word, hash, nodes_.data());
  if (known == WordIndex::kAbsent) return MakeNode(word, hash, times);
  latest_ = known;
  return AddTimes(known, times);
}

int WordTree::MakeNode(const Str10& word, std::uint64_t hash, std::uint64_t times) {
  std::uint32_t made = nodes_.Allocate();
  nodes_[made].word = word;
  if (!ascending_) index_.Add(made, hash);
  latest_ = made;
  return AddTimes(made, times);
}

int WordTree::AddTimes(std::uint32_t known, std::uint64_t times) {
  return carries_.AddTo(nodes_[known], times);
}

std::uint64_t WordTree::Count(const WordNode& node) const { return carries_.CountOf(node); }

int WordTree::Build() {
  latest_ = kNoNode;  // the nodes are about to move
  // The index has done its work; its memory goes before the tree is ordered.
  index_.Clear();
  room_ = 0;
  // A node's arrival is its index when one thread made the nodes in order;
  // shares keep each node's place in the list instead, which may pass 32
  // bits. The link's stack, as deep as a sorted list is long, holds the
  // narrower one when it can.
  bool shared = shards_ != nullptr;
  if (shared) {
    if (int status = shards_->Settle()) return status;
    shards_->Finish(carries_);
    shards_.reset();
  } else {
    for (std::size_t i = 0; i < nodes_.size(); ++i) nodes_[i].left = static_cast<std::uint32_t>(i);
  }
  auto count = static_cast<std::uint32_t>(nodes_.size());
  WordNode* nodes = nodes_.data();
  SortNodesByWord(nodes, count);
  if (shared) {
    return StatusOf(LinkByArrival(nodes, count, [nodes](std::uint32_t i) { return ArrivalOf(nodes[i]); }, root_));
  }
  return StatusOf(LinkByArrival(nodes, count, [nodes](std::uint32_t i) { return nodes[i].left; }, root_));
}

void WordTree::Clear() {
  shards_.reset();
  tried_sharing_ = false;
  root_ = kNoNode;
  room_ = 0;
  latest_ = kNoNode;
  ascending_ = true;
  index_.Clear();
  nodes_.Release();
  carries_.Clear();
}
