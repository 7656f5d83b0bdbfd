#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "coarse_clock.h"
#include "terminal.h"

/// Gathers screen bytes and hands them to the terminal in large writes:
/// one system call per write operation would cost far more on a long
/// report and show a person nothing different.
///
/// While a long report is composed, the terminal is offered what waits
/// each time another kOfferBytes have gathered, and takes what it can
/// without waiting: it goes on drawing while the rest is composed, instead
/// of waiting for the buffer to fill.
class OutputBuffer {
 public:
  static constexpr std::size_t kCapacity = 64 * 1024;
  static constexpr std::size_t kOfferBytes = 8 * 1024;
  /// Bytes may wait this long before the end of a write operation hands
  /// them over. Measured on the coarse monotonic clock, which costs a few
  /// nanoseconds where the fine one costs a system call on some machines;
  /// its tick (a few milliseconds) is finer than anyone sees.
  static constexpr std::int64_t kMaxDelayNs = 10'000'000;

  /// Nanoseconds on a monotonic clock.
  using Clock = std::int64_t (*)();

  explicit OutputBuffer(Terminal& terminal, Clock now = CoarseNow)
      : terminal_(terminal), now_(now) {}

  void Append(std::string_view bytes) {
    if (bytes.size() > kCapacity) {
      Flush();
      Send(bytes);
      return;
    }
    std::memcpy(Reserve(bytes.size()), bytes.data(), bytes.size());
    Commit(bytes.size());
  }

  /// Room for up to n bytes (n at most kCapacity), to be filled and then
  /// counted with Commit.
  char* Reserve(std::size_t n) {
    if (n > kCapacity - size_) Flush();
    if (size_ == 0) oldest_ns_ = now_();
    return data_ + size_;
  }
  void Commit(std::size_t n) {
    size_ += n;
    if (size_ - offered_ >= kOfferBytes) Offer();
  }

  /// Hands everything waiting to the terminal.
  void Flush() {
    if (size_ == start_) return;
    std::string_view waiting{data_ + start_, size_ - start_};
    start_ = size_ = offered_ = 0;
    Send(waiting);
  }

  /// The same for the last words before the program ends, which wait for
  /// the terminal up to wait_ms milliseconds in all.
  void FlushWithin(int wait_ms) {
    if (size_ == start_) return;
    std::string_view waiting{data_ + start_, size_ - start_};
    start_ = size_ = offered_ = 0;
    if (!cut_short_) cut_short_ = !terminal_.SendWithin(waiting, wait_ms);
  }

  /// Throws away what waits, for output that is to be drawn anew.
  void Discard() { start_ = size_ = offered_ = 0; }

  /// Hands everything waiting to the terminal once the oldest of it has
  /// waited kMaxDelayNs; called at the end of each write operation.
  void FlushIfStale() {
    if (size_ != start_ && now_() - oldest_ns_ >= kMaxDelayNs) Flush();
  }

  /// For a Ctrl-Break, which must not wait for a slow terminal: hands over
  /// what the terminal takes at once and drops the rest. Returns whether
  /// output was dropped, now or since a send that the break cut short.
  bool HandOverOrDrop() {
    bool dropped = cut_short_;
    cut_short_ = false;
    if (!dropped && size_ != start_) Offer();
    dropped = dropped || size_ != start_;
    start_ = size_ = offered_ = 0;
    return dropped;
  }

 private:
  // Once a Ctrl-Break has cut a send short, nothing more goes out until
  // the break is acted on: the screen would show a gap in the output.
  void Send(std::string_view bytes) {
    if (!cut_short_) cut_short_ = !terminal_.Send(bytes);
  }

  void Offer() {
    if (!cut_short_) start_ += terminal_.Offer({data_ + start_, size_ - start_});
    if (start_ == size_) start_ = size_ = 0;
    offered_ = size_;
  }

  static std::int64_t CoarseNow() { return CoarseMonotonicNs(); }

  Terminal& terminal_;
  Clock now_;
  std::int64_t oldest_ns_ = 0;
  std::size_t start_ = 0;  // data_[start_, size_) waits; before it, the terminal took
  std::size_t size_ = 0;
  std::size_t offered_ = 0;  // size_ at the last offer
  bool cut_short_ = false;
  char data_[kCapacity];
};
