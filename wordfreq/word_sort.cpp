#include "word_sort.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

#include "break_check.h"
#include "processor.h"
#include "tree_walk.h"

namespace {

// The word order digit by digit: the ten bytes (zero behind the end of a
// shorter word), then the length, so that a prefix sorts first.
constexpr int kDigits = static_cast<int>(Str10::kCapacity) + 1;
constexpr std::size_t kSmallRange = 48;
constexpr std::size_t kFetchAhead = 4;
// A range of at most this many nodes (96 KiB, a level-one cache or two)
// is moved to its buckets through a copy, in one pass that waits on no
// chain of moves, and copied back.
constexpr std::size_t kCopiedRange = 4096;
WordNode g_copy[kCopiedRange];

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

// One level's buckets, by digit: where each begins and ends, and the
// lowest and highest digit met. 32-bit places (a tree has fewer than 2^32
// nodes), so that the deepest sort takes little of the stack.
struct Buckets {
  std::uint32_t head[256];
  std::uint32_t end[256];
  unsigned low;
  unsigned high;
};

// Notes every node's digit, and counts each digit into end.
void CountDigits(const WordNode* nodes, unsigned char* digits, std::size_t count, int digit,
                 Buckets& buckets, BreakPace& pace) {
  std::fill(std::begin(buckets.end), std::end(buckets.end), 0);
  buckets.low = 255;
  buckets.high = 0;
  for (std::size_t i = 0; i < count; ++i) {
    pace.Step();
    unsigned d = Digit(nodes[i].word, digit);
    digits[i] = static_cast<unsigned char>(d);
    ++buckets.end[d];
    buckets.low = std::min(buckets.low, d);
    buckets.high = std::max(buckets.high, d);
  }
}

// Turns the counts in end into each bucket's head and end.
void PlaceBuckets(Buckets& buckets) {
  std::uint32_t at = 0;
  for (unsigned b = buckets.low; b <= buckets.high; ++b) {
    buckets.head[b] = at;
    at += buckets.end[b];
    buckets.end[b] = at;
  }
}

// Moves every node into its bucket, following the noted digits: nodes at
// or past a bucket's head have not moved yet, so their digits still hold.
void MoveToBuckets(WordNode* nodes, const unsigned char* digits, std::size_t count,
                   Buckets& buckets, BreakPace& pace) {
  for (unsigned b = buckets.low; b <= buckets.high; ++b) {
    while (buckets.head[b] < buckets.end[b]) {
      std::size_t from = buckets.head[b];
      pace.Step();
      unsigned d = digits[from];
      if (d != b) {
        // Carry the node to its bucket, and the one found there to its
        // own, until one belongs where the first was.
        WordNode moving = nodes[from];
        do {
          std::size_t to = buckets.head[d]++;
          // The bucket's next places are met later, in order: fetch ahead.
          if (to + kFetchAhead < count) FetchToWrite(&nodes[to + kFetchAhead]);
          unsigned next = digits[to];
          std::swap(moving, nodes[to]);
          d = next;
        } while (d != b);
        nodes[from] = moving;
      }
      ++buckets.head[b];
    }
  }
}

// The same through the copy: each node goes straight to its place there,
// and the range is copied back whole.
void CopyToBuckets(WordNode* nodes, const unsigned char* digits, std::size_t count,
                   Buckets& buckets, BreakPace& pace) {
  for (std::size_t i = 0; i < count; ++i) {
    pace.Step();
    g_copy[buckets.head[digits[i]]++] = nodes[i];
  }
  std::copy(g_copy, g_copy + count, nodes);
}

// In-place most-significant-digit radix sort (American flag sort), at most
// eleven levels. Only the digits that occur are visited, so that the many
// small ranges of the deeper levels cost little.
//
// Each level notes every node's digit as it counts them, and moving nodes
// to their buckets follows those bytes: the chain of moves then waits on a
// small array instead of on each node it carries, which in a large tree is
// far off in memory. A big sort takes long enough that a Ctrl-Break must
// be acted on while it runs.
void RadixSort(WordNode* nodes, unsigned char* digits, std::size_t count, int digit,
               BreakPace& pace) {
  Buckets buckets;
  for (;; ++digit) {  // a digit shared by all (a common prefix) sorts nothing: the next
    if (count <= kSmallRange || digit == kDigits) {
      InsertionSort(nodes, count);
      return;
    }
    CountDigits(nodes, digits, count, digit, buckets, pace);
    if (buckets.low != buckets.high) break;
  }
  PlaceBuckets(buckets);
  if (count <= kCopiedRange) {
    CopyToBuckets(nodes, digits, count, buckets, pace);
  } else {
    MoveToBuckets(nodes, digits, count, buckets, pace);
  }
  std::uint32_t start = 0;
  for (unsigned b = buckets.low; b <= buckets.high; ++b) {
    std::size_t bucket_size = buckets.end[b] - start;
    if (bucket_size > 1) RadixSort(nodes + start, digits + start, bucket_size, digit + 1, pace);
    start = buckets.end[b];
  }
}

}  // namespace

void SortNodesByWord(WordNode* nodes, unsigned char* digits, std::size_t count) {
  auto by_word = [](const WordNode& a, const WordNode& b) { return a.word < b.word; };
  // Sorted input, the common order of a prepared list, is met in order already.
  if (std::is_sorted(nodes, nodes + count, by_word)) return;
  BreakPace pace;
  RadixSort(nodes, digits, count, 0, pace);
}
