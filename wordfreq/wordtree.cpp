#include "wordtree.h"

#include "arena_memory.h"
#include "processor.h"
#include "word_sort.h"

namespace {
// Starts fetching a node: both of its cache lines where it lies across two
// (a 24-byte node does one time in eight), as a lookup reads its word and
// its count.
void PrefetchNode(const WordNode& node) {
  FetchToRead(&node);
  FetchToRead(reinterpret_cast<const char*>(&node) + sizeof node - 1);
}
// How far ahead of the entry being counted its batch's memory is fetched:
// far enough that a fetch has come in by the time it is needed, a few
// hundred nanoseconds of counting.
constexpr std::size_t kSlotsAhead = 32;
constexpr std::size_t kNodesAhead = 16;
}  // namespace

bool WordTree::MakeRoomForWords(std::size_t words) {
  return words <= most_words_ && nodes_.Reserve(words) && index_.Reserve(words, nodes_.data());
}

// Inline: a list of many words makes one for each.
inline bool WordTree::MakeNode(const Str10& word, std::uint32_t& made) {
  if (!nodes_.Allocate(made)) return false;
  nodes_[made] = WordNode{word, 0, kNoNode, kNoNode};
  return true;
}

// Inline, as the lookup in it is: it is reached once a line of the list.
inline Status WordTree::CountIndexed(const Str10& word, std::uint64_t hash, std::uint64_t times) {
  std::uint32_t node = index_.Find(word, hash, nodes_.data());
  if (node == kNoNode) {
    if (!MakeNode(word, node)) return Status::OfCode(status_code::kNoMemory);
    index_.Add(node, hash);
  }
  return AddTimes(node, times);
}

Status WordTree::InsertWord(const Str10& word, std::uint64_t times) {
  std::uint64_t hash = word.Hash();
  // Without room for a new word, a word met before is counted all the same.
  if (!MakeRoomForWords(nodes_.size() + 1) && index_.Find(word, hash, nodes_.data()) == kNoNode) {
    return Status::OfCode(status_code::kNoMemory);
  }
  return CountIndexed(word, hash, times);
}

Status WordTree::InsertWords(const Str10* words, std::size_t count) {
  // Room for a node for every word, should they all be new; without it,
  // word by word, so that only a new word beyond the room fails.
  if (!MakeRoomForWords(nodes_.size() + count)) return InsertOneByOne(words, count);
  return CountIndexedBatch(words, count);
}

Status WordTree::InsertOneByOne(const Str10* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (Status status = InsertWord(words[i]); !status.ok()) return status;
  }
  return Status();
}

Status WordTree::CountIndexedBatch(const Str10* words, std::size_t count) {
  // A run of one word becomes one entry.
  std::uint64_t hashes[kBatch];
  std::uint32_t firsts[kBatch];
  std::uint32_t times[kBatch];
  std::size_t entries = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // The line before belongs to the latest entry, which it began or joined.
    if (i > 0 && words[i - 1] == words[i]) {
      ++times[entries - 1];
      continue;
    }
    hashes[entries] = words[i].Hash();
    if (entries < kSlotsAhead) index_.PrefetchSlot(hashes[entries]);
    firsts[entries] = static_cast<std::uint32_t>(i);
    times[entries++] = 1;
  }
  // The entries are counted in turn while the memory of those a little
  // way ahead is fetched: the slot of the one kSlotsAhead on, and the
  // first candidate node of the one kNodesAhead on, whose slot came in by
  // then. The fetches wait on memory while the counting works.
  auto fetch_node = [&](std::size_t e) {
    std::uint32_t candidate = index_.FirstCandidate(hashes[e]);
    if (candidate != kNoNode) PrefetchNode(nodes_[candidate]);
  };
  for (std::size_t e = 0; e < entries && e < kNodesAhead; ++e) fetch_node(e);
  for (std::size_t e = 0; e < entries; ++e) {
    if (e + kSlotsAhead < entries) index_.PrefetchSlot(hashes[e + kSlotsAhead]);
    if (e + kNodesAhead < entries) fetch_node(e + kNodesAhead);
    Status status = CountIndexed(words[firsts[e]], hashes[e], times[e]);
    if (!status.ok()) return status;
  }
  return Status();
}

Status WordTree::Build() {
  auto count = static_cast<std::uint32_t>(nodes_.size());
  WordNode* nodes = nodes_.data();
  // A node's arrival is its place in the array until it is sorted; while
  // the nodes are ordered, each carries it in its left link, which the
  // linking sets only after. The index, done with, gives its table (every
  // node is indexed, and the table is at most half full: at least eight
  // bytes a node): first the sort's digits, then the arrivals and the
  // linking's stack, then the walk's stack.
  built_ = index_.TakeTable();
  // Borrowed for twice four bytes a node: the arrivals, and beside them
  // first the sort's digits, then the linking's stack. A smaller table
  // would be a fault of the index: the memory to order the nodes is not
  // there, and the tree stops as memory that ran out.
  if (built_.bytes < 2 * sizeof(std::uint32_t) * std::size_t{count}) {
    return Status::OfCode(status_code::kNoMemory);
  }
  auto* arrivals = static_cast<std::uint32_t*>(built_.memory);
  auto* digits = reinterpret_cast<unsigned char*>(arrivals + count);
  for (std::uint32_t i = 0; i < count; ++i) nodes[i].left = i;
  SortNodesByWord(nodes, digits, count);
  for (std::uint32_t i = 0; i < count; ++i) arrivals[i] = nodes[i].left;
  LinkByArrival(
      nodes, count, [arrivals](std::uint32_t i) { return arrivals[i]; }, arrivals + count, root_);
  stack_ = arrivals;
  return Status();
}

void WordTree::Clear() {
  root_ = kNoNode;
  index_.Clear();
  ReleaseMemoryBlock(built_.memory, built_.bytes);
  built_ = {nullptr, 0};
  stack_ = nullptr;
  nodes_.Release();
  carries_.Clear();
}
