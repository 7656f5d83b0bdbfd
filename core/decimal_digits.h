#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>

/// Room for the decimal digits of any 64-bit integer, its minus sign included.
inline constexpr std::size_t kMostDecimalChars = 20;

/// Writes value in decimal from out on, a minus sign first when it is
/// negative, and returns the end: kMostDecimalChars of room are enough.
/// Asks for no memory and looks at no locale, so a failure report written
/// after memory ran out, or from a signal handler, may use it.
template <typename Integer>
char* PutDecimal(char* out, Integer value) {
  return std::to_chars(out, out + kMostDecimalChars, value).ptr;
}

/// The same for a value that is not negative, with zeros in front to at
/// least width digits (at most kMostDecimalChars).
inline char* PutDecimal(char* out, std::uint64_t value, std::size_t width) {
  char digits[kMostDecimalChars];
  char* end = PutDecimal(digits, value);
  for (std::size_t length = static_cast<std::size_t>(end - digits); length < width; ++length) {
    *out++ = '0';
  }
  for (const char* digit = digits; digit != end; ++digit) *out++ = *digit;
  return out;
}
