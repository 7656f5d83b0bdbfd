#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "decimal_digits.h"
#include "hex_digits.h"

/// One line composed into room of a fixed size, for a report that must
/// come out whole when memory has run out or from a signal handler: it
/// asks for no memory and takes no lock. What does not fit is cut, and the
/// line end always has its byte.
class FixedLine {
 public:
  template <std::size_t N>
  explicit FixedLine(char (&out)[N]) : out_(out), room_(N - 1) {}

  void Put(std::string_view text) {
    for (char c : text) {
      if (size_ < room_) out_[size_++] = c;
    }
  }
  /// In decimal, with zeros in front to at least width digits.
  void PutDecimal(std::uint64_t value, std::size_t width = 1) {
    char digits[kMostDecimalChars];
    Put({digits, static_cast<std::size_t>(::PutDecimal(digits, value, width) - digits)});
  }
  /// The low 4 * digits bits of value, in hexadecimal.
  void PutHex(unsigned value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
      char digit = HexDigit(value >> static_cast<unsigned>(shift));
      Put({&digit, 1});
    }
  }
  /// Ends the line with LF; returns its length.
  std::size_t End() {
    out_[size_++] = '\n';
    return size_;
  }

 private:
  char* out_;
  std::size_t room_;  // for all but the line end
  std::size_t size_ = 0;
};
