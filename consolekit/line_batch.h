#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console.h"
#include "decimal_digits.h"
#include "line_end.h"

/// Report lines composed in memory and handed to WriteText a batch at a
/// time: a long report then costs one console write per batch instead of
/// one per piece, and the screen shows exactly the bytes that writing each
/// piece on its own would show (WriteText and WriteLineEnd without widths
/// are plain byte writes).
class LineBatch {
 public:
  /// Callers hand the batch over once it holds this much.
  static constexpr std::size_t kBatchBytes = 32 * 1024;

  void Text(std::string_view text) {
    if (text.size() > sizeof bytes_ - size_) Send();
    if (text.size() > sizeof bytes_) {
      WriteText(text);
      return;
    }
    std::memcpy(bytes_ + size_, text.data(), text.size());
    size_ += text.size();
  }
  /// In decimal, a minus sign first when it is negative.
  void Number(std::int64_t value) {
    char digits[kMostDecimalChars];
    Text({digits, static_cast<std::size_t>(PutDecimal(digits, value) - digits)});
  }
  /// The console's line end, as WriteLineEnd writes it.
  void LineEnd() { Text(kLineEnd); }

  /// Room for up to n bytes (n at most 4096) to be filled and then counted
  /// with Used: a line composed in place, without a call per piece.
  char* Room(std::size_t n) {
    if (n > sizeof bytes_ - size_) Send();
    return bytes_ + size_;
  }
  void Used(std::size_t n) { size_ += n; }

  bool full() const { return size_ >= kBatchBytes; }

  /// Writes the batch to the console and starts a new one.
  void Send() {
    if (size_ != 0) WriteText({bytes_, size_});
    size_ = 0;
  }

 private:
  char bytes_[kBatchBytes + 4096];
  std::size_t size_ = 0;
};
