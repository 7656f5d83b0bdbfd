#include "wordtree.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

#include "failure.h"

namespace {

// The word order digit by digit: the ten bytes (zero behind the end of a
// shorter word), then the length, so that a prefix sorts first.
constexpr int kDigits = static_cast<int>(Str10::kCapacity) + 1;
constexpr std::size_t kSmallRange = 48;
constexpr std::size_t kFetchAhead = 4;

unsigned Digit(const Str10& word, int digit) {
  if (digit == kDigits - 1) return static_cast<unsigned>(word.size());
  return word.PaddedByte(static_cast<std::size_t>(digit));
}

void InsertionSort(WordNode* nodes, std::size_t count) {
  for (std::size_t i = 1; i < count; ++i) {
    WordNode moving = nodes[i];
    std::size_t j = i;
    for (; j > 0 && moving.word < nodes[j - 1].word; --j) nodes[j] = nodes[j - 1];
    nodes[j] = moving;
  }
}

// In-place most-significant-digit radix sort (American flag sort), at most
// eleven levels. Only the digits that occur are visited, so that the many
// small ranges of the deeper levels cost little.
//
// With digits (a byte for each node, given when memory allows), each
// level notes every node's digit as it counts them, and moving nodes to
// their buckets follows those bytes: the chain of moves then waits on a
// small array instead of on each node it carries, which in a large tree
// is far off in memory.
template <bool kDigitsKept>
void RadixSort(WordNode* nodes, unsigned char* digits, std::size_t count, int digit) {
  for (;;) {
    if (count <= kSmallRange || digit == kDigits) {
      InsertionSort(nodes, count);
      return;
    }
    std::size_t size[256] = {};
    unsigned low = 255;
    unsigned high = 0;
    for (std::size_t i = 0; i < count; ++i) {
      unsigned d = Digit(nodes[i].word, digit);
      if constexpr (kDigitsKept) digits[i] = static_cast<unsigned char>(d);
      ++size[d];
      low = std::min(low, d);
      high = std::max(high, d);
    }
    // One digit for all (a shared prefix): on to the next.
    if (low == high) {
      ++digit;
      continue;
    }
    // Nodes at or past a bucket's head have not moved yet, so their noted
    // digits still hold.
    auto digit_at = [&](std::size_t i) -> unsigned {
      if constexpr (kDigitsKept) {
        return digits[i];
      } else {
        return Digit(nodes[i].word, digit);
      }
    };
    std::size_t head[256];
    std::size_t end[256];
    std::size_t at = 0;
    for (unsigned b = low; b <= high; ++b) {
      head[b] = at;
      at += size[b];
      end[b] = at;
    }
    for (unsigned b = low; b <= high; ++b) {
      while (head[b] < end[b]) {
        std::size_t from = head[b];
        unsigned d = digit_at(from);
        if (d != b) {
          // Carry the node to its bucket, and the one found there to its
          // own, until one belongs where the first was.
          WordNode moving = nodes[from];
          do {
            std::size_t to = head[d]++;
            // The bucket's next places are met later, in order: fetch ahead.
            if (to + kFetchAhead < count) __builtin_prefetch(&nodes[to + kFetchAhead], 1);
            unsigned next = digit_at(to);
            std::swap(moving, nodes[to]);
            d = next;
          } while (d != b);
          nodes[from] = moving;
        }
        ++head[b];
      }
    }
    std::size_t start = 0;
    for (unsigned b = low; b <= high; ++b) {
      if (size[b] > 1) {
        RadixSort<kDigitsKept>(nodes + start, kDigitsKept ? digits + start : nullptr, size[b],
                               digit + 1);
      }
      start += size[b];
    }
    return;
  }
}

}  // namespace

int WordTree::QueueWord(const Str10& word, std::uint64_t times) {
  std::uint64_t hash = word.Hash();
  index_.PrefetchSlot(hash);
  // Halfway through the queue its slot has arrived: fetch its node.
  if (queued_ > kQueued / 2) {
    std::uint32_t candidate = index_.FirstCandidate(queue_[(oldest_ + kQueued / 2) % kQueued].hash);
    if (candidate != WordIndex::kAbsent) __builtin_prefetch(&nodes_[candidate]);
  }
  int status = io_status::kOk;
  if (queued_ == kQueued) {
    status = Apply(queue_[oldest_]);
    oldest_ = (oldest_ + 1) % kQueued;
    --queued_;
  }
  // Room for a node for this word and for each one ahead of it, should
  // they all be new: then none of them can fail once queued.
  if (!Reserve(nodes_.size() + queued_ + 1)) {
    int alone = InsertWithoutRoomAhead(word, hash, times);
    return status != io_status::kOk ? status : alone;
  }
  // Field by field: a whole-entry copy goes through a temporary on the stack.
  newest_ = (oldest_ + queued_++) % kQueued;
  Queued& newest = queue_[newest_];
  newest.word = word;
  newest.hash = hash;
  newest.times = times;
  return status;
}

// No memory for room ahead. The queued words have theirs, so they are
// applied now; then this word needs a node only when it is new.
int WordTree::InsertWithoutRoomAhead(const Str10& word, std::uint64_t hash, std::uint64_t times) {
  int status = ApplyQueue();
  if (!Reserve(nodes_.size() + 1) && index_.Find(word, hash, nodes_.data()) == WordIndex::kAbsent) {
    return io_status::kNoMemory;
  }
  int applied = Apply({word, hash, times});
  return status != io_status::kOk ? status : applied;
}

// Applies every queued word, even past a failed carry, so that each is
// counted; returns the first failure.
int WordTree::ApplyQueue() {
  int status = io_status::kOk;
  for (; queued_ > 0; --queued_) {
    int applied = Apply(queue_[oldest_]);
    oldest_ = (oldest_ + 1) % kQueued;
    if (status == io_status::kOk) status = applied;
  }
  return status;
}

// Room for the word's node was made before: only a carry can fail.
int WordTree::Apply(const Queued& queued) {
  std::uint32_t known = index_.Find(queued.word, queued.hash, nodes_.data());
  if (known == WordIndex::kAbsent) {
    known = nodes_.Allocate();
    nodes_[known].word = queued.word;
    index_.Add(known, queued.hash);
  }
  WordNode& node = nodes_[known];
  std::uint64_t sum = node.count + queued.times;
  node.count = static_cast<std::uint32_t>(sum);
  if (sum >> 32 != 0) return Carry(node.word, sum >> 32);
  return io_status::kOk;
}

int WordTree::Carry(const Str10& word, std::uint64_t carries) {
  for (auto& [carried, times] : carries_) {
    if (carried == word) {
      times += carries;
      return io_status::kOk;
    }
  }
  try {
    carries_.emplace_back(word, carries);
  } catch (const std::bad_alloc&) {
    return io_status::kNoMemory;
  }
  return io_status::kOk;
}

std::uint64_t WordTree::Count(const WordNode& node) const {
  std::uint64_t count = node.count;
  for (const auto& [carried, times] : carries_) {
    if (carried == node.word) count += times << 32;
  }
  return count;
}

int WordTree::Build() {
  if (int status = ApplyQueue()) return status;
  // The index has done its work; its memory goes before the tree is ordered.
  index_.Clear();
  room_ = 0;
  std::size_t count = nodes_.size();
  WordNode* nodes = nodes_.data();
  // Until linked, a node's left link holds its place in the order of arrival.
  for (std::size_t i = 0; i < count; ++i) nodes[i].left = static_cast<std::uint32_t>(i);
  SortByWord();
  return StatusOf(LinkByArrival(
      nodes, static_cast<std::uint32_t>(count), [nodes](std::uint32_t i) { return nodes[i].left; },
      root_));
}

void WordTree::SortByWord() {
  WordNode* nodes = nodes_.data();
  std::size_t count = nodes_.size();
  auto by_word = [](const WordNode& a, const WordNode& b) { return a.word < b.word; };
  // Sorted input, the common order of a prepared list, is met in order already.
  if (std::is_sorted(nodes, nodes + count, by_word)) return;
  std::unique_ptr<unsigned char[]> digits(new (std::nothrow) unsigned char[count]);
  if (digits) {
    RadixSort<true>(nodes, digits.get(), count, 0);
  } else {
    RadixSort<false>(nodes, nullptr, count, 0);  // slower, but needs no memory
  }
}

void WordTree::Clear() {
  root_ = kNoNode;
  room_ = 0;
  oldest_ = queued_ = 0;
  index_.Clear();
  nodes_.Release();
  carries_.clear();
}
