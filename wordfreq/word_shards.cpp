#include "word_shards.h"

#include <algorithm>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "failure.h"
#include "helper_threads.h"

namespace {

// Waits until value is no longer seen: spinning first, for a block is read
// in less time than a thread takes to sleep and wake, then asleep.
template <typename T>
T AwaitChange(const std::atomic<T>& value, T seen) {
  constexpr int kSpins = 1 << 10;
  for (int spin = 0; spin < kSpins; ++spin) {
    T now = value.load(std::memory_order_acquire);
    if (now != seen) return now;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  value.wait(seen, std::memory_order_acquire);
  return value.load(std::memory_order_acquire);
}

}  // namespace

WordShards::~WordShards() { StopHelpers(); }

bool WordShards::Start(NodeArena<WordNode>& nodes, WordCarries& carries, std::size_t most_nodes) {
  // The reader keeps a processor of its own.
  unsigned wanted = std::min(kMostShares, ProcessorsToRunOn() - 1);
  if (wanted == 0) return false;
  hashed_.reset(new (std::nothrow) Hashed);
  if (!hashed_) return false;
  share_count_ = StartHelpers(wanted, Help, this, helpers_);
  if (share_count_ == 0) return false;
  arena_ = &nodes;
  nodes_ = nodes.data();
  most_nodes_ = most_nodes;
  // Every node so far goes into its share's index, in order of arrival.
  for (unsigned s = 0; s < share_count_; ++s) shares_[s].index.HoldIndexesBelow(nodes.capacity());
  bool indexed = true;
  for (std::size_t i = 0; indexed && i < nodes.size(); ++i) {
    std::uint64_t hash = nodes_[i].word.Hash();
    Share& share = shares_[ShareOf(hash)];
    indexed = share.index.ReserveAmong(share.index.size() + 1, nodes_);
    if (indexed) share.index.Add(static_cast<std::uint32_t>(i), hash);
    SetArrival(nodes_[i], i);
  }
  if (!indexed) {
    for (Share& share : shares_) share.index.Clear();
    StopHelpers();
    return false;
  }
  for (unsigned s = 0; s < share_count_; ++s) {
    shares_[s].carries.TakeFrom(carries, [&](const Str10& word) { return ShareOf(word.Hash()) == s; });
  }
  taken_over_ = nodes.size();
  first_claim_ = (taken_over_ + kChunk - 1) / kChunk * kChunk;
  claimed_ = first_claim_;
  arrival_ = taken_over_;
  return true;
}

void* WordShards::Help(void* shards) {
  WordShards& self = *static_cast<WordShards*>(shards);
  unsigned share = self.next_helper_share_.fetch_add(1);
  for (std::uint64_t seen = 0;;) {
    seen = AwaitChange(self.round_, seen);
    if (self.stopping_) return nullptr;
    self.HashPart(share);
    self.CountShare(share);
    self.done_.fetch_add(1, std::memory_order_acq_rel);
    self.done_.notify_one();
  }
}

void WordShards::StopHelpers() {
  if (share_count_ == 0) return;
  Settle();
  stopping_ = true;
  round_.fetch_add(1);
  round_.notify_all();
  JoinHelpers(helpers_, share_count_);
  share_count_ = 0;
}

void WordShards::MakeRoom(std::size_t count) {
  // A block that ran out of places leaves claims beyond them unused.
  if (claimed_.load() > capacity_ && capacity_ >= first_claim_) claimed_ = capacity_;
  // Every word new, and every share's chunk cut short: as much of that as can be had.
  std::uint64_t wanted = claimed_.load() + count + std::uint64_t{share_count_} * kChunk;
  arena_->Reserve(std::min<std::uint64_t>(wanted, most_nodes_));
  nodes_ = arena_->data();
  capacity_ = std::min<std::uint64_t>(arena_->capacity(), most_nodes_);
}

int WordShards::Hand(const Str10* words, std::size_t count) {
  if (count == 0) return io_status::kOk;
  if (int status = Settle()) return status;
  MakeRoom(count);
  block_ = words;
  block_count_ = count;
  block_arrival_ = arrival_;
  arrival_ += count;
  ++rounds_;
  for (Share& share : shares_) share.status = io_status::kOk;
  done_.store(0, std::memory_order_relaxed);
  counting_ = true;
  round_.fetch_add(1, std::memory_order_acq_rel);
  round_.notify_all();
  return io_status::kOk;
}

int WordShards::Settle() {
  if (!counting_) return io_status::kOk;
  for (unsigned done = 0; (done = done_.load(std::memory_order_acquire)) != share_count_;) {
    AwaitChange(done_, done);
  }
  counting_ = false;
  return FirstFailure();
}

int WordShards::CountOne(const Str10& word, std::uint64_t times) {
  if (int status = Settle()) return status;
  MakeRoom(1);
  std::uint64_t hash = word.Hash();
  Share& share = shares_[ShareOf(hash)];
  share.index.HoldIndexesBelow(capacity_);
  return CountWord(share, word, hash, times, arrival_++);
}

int WordShards::FirstFailure() const {
  int status = io_status::kOk;
  std::size_t first = SIZE_MAX;
  for (const Share& share : shares_) {
    if (share.status != io_status::kOk && share.failed_at < first) {
      status = share.status;
      first = share.failed_at;
    }
  }
  return status;
}

void WordShards::HashPart(unsigned s) {
  Hashed& hashed = *hashed_;
  std::size_t end = block_count_ * (s + 1) / share_count_;
  for (std::size_t i = block_count_ * s / share_count_; i < end; ++i) {
    hashed.hash[i] = block_[i].Hash();
    hashed.share[i] = static_cast<unsigned char>(ShareOf(hashed.hash[i]));
  }
  // Every part is hashed once the count reaches the shares of all rounds so far.
  std::uint64_t all = rounds_ * share_count_;
  std::uint64_t seen = parts_hashed_.fetch_add(1, std::memory_order_acq_rel) + 1;
  if (seen == all) parts_hashed_.notify_all();
  while (seen < all) seen = AwaitChange(parts_hashed_, seen);
}

void WordShards::CountShare(unsigned s) {
  Share& share = shares_[s];
  const Hashed& hashed = *hashed_;
  // The places of this block may need more bits of the share's slots.
  share.index.HoldIndexesBelow(capacity_);
  // The share's words are gathered a few at a time, each one's slot fetched
  // as it is found, and counted once all are on their way.
  constexpr std::size_t kGather = 32;
  std::size_t at[kGather + 16];
  std::size_t gathered = 0;
  auto count_gathered = [&] {
    for (std::size_t k = 0; k < gathered; ++k) {
      std::size_t i = at[k];
      if (int status = CountWord(share, block_[i], hashed.hash[i], 1, block_arrival_ + i)) {
        share.status = status;
        share.failed_at = i;
        return false;
      }
    }
    gathered = 0;
    return true;
  };
  auto gather = [&](std::size_t i) {
    share.index.PrefetchSlot(hashed.hash[i]);
    at[gathered++] = i;
  };
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen shares compared at once: most words are another's.
  const __m128i mine = _mm_set1_epi8(static_cast<char>(s));
  for (; i + 16 <= block_count_; i += 16) {
    __m128i shares = _mm_load_si128(reinterpret_cast<const __m128i*>(hashed.share + i));
    for (unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(shares, mine))); bits != 0;
         bits &= bits - 1) {
      gather(i + static_cast<std::size_t>(__builtin_ctz(bits)));
    }
    if (gathered >= kGather && !count_gathered()) return;
  }
#endif
  for (; i < block_count_; ++i) {
    if (hashed.share[i] == s) gather(i);
    if (gathered >= kGather && !count_gathered()) return;
  }
  count_gathered();
}

int WordShards::CountWord(Share& share, const Str10& word, std::uint64_t hash, std::uint64_t times,
                          std::uint64_t arrival) {
  std::uint32_t known = share.index.Find(word, hash, nodes_);
  if (known != WordIndex::kAbsent) return share.carries.AddTo(nodes_[known], times);
  if (share.next == share.end) {
    std::uint64_t start = claimed_.fetch_add(kChunk);
    share.next = start;
    share.end = std::max(start, std::min(start + kChunk, capacity_));
  }
  if (share.next == share.end) return io_status::kNoMemory;
  if (!share.index.ReserveAmong(share.index.size() + 1, nodes_)) return io_status::kNoMemory;
  auto made = static_cast<std::uint32_t>(share.next++);
  WordNode& node = nodes_[made];
  node.word = word;
  node.count = 0;
  SetArrival(node, arrival);
  share.index.Add(made, hash);
  return share.carries.AddTo(node, times);
}

void WordShards::Finish(WordCarries& carries) {
  StopHelpers();
  hashed_.reset();
  for (Share& share : shares_) {
    share.index.Clear();
    carries.TakeFrom(share.carries, [](const Str10&) { return true; });
  }
  // Every place below top is claimed; the ones not used lie behind the
  // nodes taken over and at the end of each share's chunk.
  std::uint64_t top = std::min(claimed_.load(), std::max(capacity_, taken_over_));
  struct Places {
    std::uint64_t start, end;
  };
  Places unused[kMostShares + 1];
  std::size_t unused_count = 0;
  std::uint64_t unused_total = 0;
  auto note = [&](std::uint64_t start, std::uint64_t end) {
    end = std::min(end, top);
    if (start >= end) return;
    unused[unused_count++] = {start, end};
    unused_total += end - start;
  };
  note(taken_over_, first_claim_);
  for (const Share& share : shares_) note(share.next, share.end);
  auto is_unused = [&](std::uint64_t place) {
    for (std::size_t k = 0; k < unused_count; ++k) {
      if (unused[k].start <= place && place < unused[k].end) return true;
    }
    return false;
  };
  // As many nodes lie at or beyond the new end as there are unused places
  // before it: each moves into one, from the last down.
  std::uint64_t live = top - unused_total;
  std::uint64_t from = top;
  for (std::size_t k = 0; k < unused_count; ++k) {
    for (std::uint64_t place = unused[k].start; place < std::min(unused[k].end, live); ++place) {
      do --from;
      while (is_unused(from));
      nodes_[place] = nodes_[from];
    }
  }
  arena_->Adopt(live);
}
