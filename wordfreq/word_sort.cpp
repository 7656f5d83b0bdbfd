#include "word_sort.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "helper_threads.h"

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
//
// Partition takes one level: it leaves the nodes in buckets by their digit
// (past any digit that all of them share, moving digit on) and gives each
// bucket's size, or sorts a small range whole and answers false.
template <bool kDigitsKept>
bool Partition(WordNode* nodes, unsigned char* digits, std::size_t count, int& digit,
               std::size_t (&size)[256]) {
  for (;;) {
    if (count <= kSmallRange || digit == kDigits) {
      InsertionSort(nodes, count);
      return false;
    }
    std::fill(std::begin(size), std::end(size), 0);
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
    return true;
  }
}

template <bool kDigitsKept>
void RadixSort(WordNode* nodes, unsigned char* digits, std::size_t count, int digit) {
  std::size_t size[256];
  if (!Partition<kDigitsKept>(nodes, digits, count, digit, size)) return;
  std::size_t start = 0;
  for (std::size_t bucket_size : size) {
    if (bucket_size > 1) {
      RadixSort<kDigitsKept>(nodes + start, kDigitsKept ? digits + start : nullptr, bucket_size,
                             digit + 1);
    }
    start += bucket_size;
  }
}

// Below this many nodes, helpers would cost more than they save.
constexpr std::size_t kNodesForHelpers = 1 << 16;
constexpr unsigned kMostHelpers = 7;

// Sorts the buckets of the first level on helper threads and this one,
// largest first.
void SortBucketsTogether(WordNode* nodes, unsigned char* digits, int digit,
                         const std::size_t (&size)[256]) {
  struct Bucket {
    std::size_t start, count;
  };
  Bucket buckets[256];
  std::size_t bucket_count = 0;
  std::size_t start = 0;
  for (std::size_t bucket_size : size) {
    if (bucket_size > 1) buckets[bucket_count++] = {start, bucket_size};
    start += bucket_size;
  }
  std::sort(buckets, buckets + bucket_count,
            [](const Bucket& a, const Bucket& b) { return a.count > b.count; });
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < bucket_count;) {
      RadixSort<true>(nodes + buckets[i].start, digits + buckets[i].start, buckets[i].count,
                      digit + 1);
    }
  };
  auto help = [](void* shared_work) -> void* {
    (*static_cast<decltype(work)*>(shared_work))();
    return nullptr;
  };
  pthread_t helpers[kMostHelpers];
  unsigned started = StartHelpers(std::min(kMostHelpers, ProcessorsToRunOn() - 1), help, &work, helpers);
  work();
  JoinHelpers(helpers, started);
}

}  // namespace

void SortNodesByWord(WordNode* nodes, std::size_t count) {
  auto by_word = [](const WordNode& a, const WordNode& b) { return a.word < b.word; };
  // Sorted input, the common order of a prepared list, is met in order already.
  if (std::is_sorted(nodes, nodes + count, by_word)) return;
  std::unique_ptr<unsigned char[]> digits(new (std::nothrow) unsigned char[count]);
  if (digits && count >= kNodesForHelpers) {
    std::size_t size[256];
    int digit = 0;
    if (Partition<true>(nodes, digits.get(), count, digit, size)) {
      SortBucketsTogether(nodes, digits.get(), digit, size);
    }
  } else if (digits) {
    RadixSort<true>(nodes, digits.get(), count, 0);
  } else {
    RadixSort<false>(nodes, nullptr, count, 0);  // slower, but needs no memory
  }
}

