#include "word_sort.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

#include "break_check.h"
#include "tree_walk.h"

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

// A node and its arrival, moved as one.
struct Sorted {
  WordNode* nodes;
  std::uint32_t* arrivals;

  void Swap(std::size_t i, WordNode& node, std::uint32_t& arrival) const {
    std::swap(node, nodes[i]);
    std::swap(arrival, arrivals[i]);
  }
  Sorted operator+(std::size_t start) const { return {nodes + start, arrivals + start}; }
};

void InsertionSort(Sorted sorted, std::size_t count) {
  for (std::size_t i = 1; i < count; ++i) {
    WordNode moving = sorted.nodes[i];
    std::uint32_t arrival = sorted.arrivals[i];
    std::size_t j = i;
    for (; j > 0 && moving.word < sorted.nodes[j - 1].word; --j) {
      sorted.nodes[j] = sorted.nodes[j - 1];
      sorted.arrivals[j] = sorted.arrivals[j - 1];
    }
    sorted.nodes[j] = moving;
    sorted.arrivals[j] = arrival;
  }
}

// In-place most-significant-digit radix sort (American flag sort), at most
// eleven levels. Only the digits that occur are visited, so that the many
// small ranges of the deeper levels cost little.
//
// Each level notes every node's digit as it counts them, and moving nodes
// to their buckets follows those bytes: the chain of moves then waits on a
// small array instead of on each node it carries, which in a large tree is
// far off in memory. A big sort takes long enough that a Ctrl-Break must
// be acted on while it runs. A level's frame holds two tables of 32-bit places (a
// tree has fewer than 2^32 nodes), so that the deepest sort takes little
// of the stack.
void RadixSort(Sorted sorted, unsigned char* digits, std::size_t count, int digit) {
  WordNode* nodes = sorted.nodes;
  std::uint32_t head[256];
  std::uint32_t end[256];
  unsigned low = 255;
  unsigned high = 0;
  for (;;) {
    if (count <= kSmallRange || digit == kDigits) {
      InsertionSort(sorted, count);
      return;
    }
    std::fill(std::begin(end), std::end(end), 0);
    low = 255;
    high = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (i % kNodesBetweenBreakChecks == 0) ActOnPendingBreak();
      unsigned d = Digit(nodes[i].word, digit);
      digits[i] = static_cast<unsigned char>(d);
      ++end[d];
      low = std::min(low, d);
      high = std::max(high, d);
    }
    if (low != high) break;
    ++digit;  // one digit for all (a shared prefix): on to the next
  }
  // end holds each bucket's size until it is turned into where it ends.
  std::uint32_t at = 0;
  for (unsigned b = low; b <= high; ++b) {
    head[b] = at;
    at += end[b];
    end[b] = at;
  }
  // Nodes at or past a bucket's head have not moved yet, so their noted
  // digits still hold.
  for (unsigned b = low; b <= high; ++b) {
    while (head[b] < end[b]) {
      std::size_t from = head[b];
      if (from % kNodesBetweenBreakChecks == 0) ActOnPendingBreak();
      unsigned d = digits[from];
      if (d != b) {
        // Carry the node to its bucket, and the one found there to its
        // own, until one belongs where the first was.
        WordNode moving = nodes[from];
        std::uint32_t arrival = sorted.arrivals[from];
        do {
          std::size_t to = head[d]++;
          // The bucket's next places are met later, in order: fetch ahead.
          if (to + kFetchAhead < count) __builtin_prefetch(&nodes[to + kFetchAhead], 1);
          unsigned next = digits[to];
          sorted.Swap(to, moving, arrival);
          d = next;
        } while (d != b);
        nodes[from] = moving;
        sorted.arrivals[from] = arrival;
      }
      ++head[b];
    }
  }
  std::uint32_t start = 0;
  for (unsigned b = low; b <= high; ++b) {
    std::size_t bucket_size = end[b] - start;
    if (bucket_size > 1) RadixSort(sorted + start, digits + start, bucket_size, digit + 1);
    start = end[b];
  }
}

}  // namespace

void SortNodesByWord(WordNode* nodes, std::uint32_t* arrivals, unsigned char* digits,
                     std::size_t count) {
  auto by_word = [](const WordNode& a, const WordNode& b) { return a.word < b.word; };
  // Sorted input, the common order of a prepared list, is met in order already.
  if (std::is_sorted(nodes, nodes + count, by_word)) return;
  RadixSort({nodes, arrivals}, digits, count, 0);
}
