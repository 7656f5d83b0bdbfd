#pragma once

#include <chrono>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "terminal.h"

/// Gathers screen bytes and hands them to the terminal in large writes:
/// one system call per write operation would cost far more on a long
/// report and show a person nothing different.
class OutputBuffer {
 public:
  static constexpr std::size_t kCapacity = 64 * 1024;
  /// Bytes may wait at most this long before the end of a write operation
  /// hands them over.
  static constexpr std::chrono::milliseconds kMaxDelay{10};

  explicit OutputBuffer(Terminal& terminal) : terminal_(terminal) {}

  void Append(std::string_view bytes) {
    if (bytes.size() > kCapacity - size_) Flush();
    if (size_ == 0) oldest_ = std::chrono::steady_clock::now();
    if (bytes.size() > kCapacity) {
      terminal_.Send(bytes);
      return;
    }
    std::memcpy(data_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }

  /// Hands everything waiting to the terminal.
  void Flush() {
    if (size_ == 0) return;
    std::size_t size = size_;
    size_ = 0;
    terminal_.Send({data_, size});
  }

  /// Called at the end of each write operation.
  void FlushIfStale() {
    if (size_ != 0 && std::chrono::steady_clock::now() - oldest_ >= kMaxDelay) Flush();
  }

 private:
  Terminal& terminal_;
  std::chrono::steady_clock::time_point oldest_{};
  std::size_t size_ = 0;
  char data_[kCapacity];
};
