#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

/// One character as UTF-8: up to four bytes and how many of them count.
struct Utf8Bytes {
  char bytes[4];
  unsigned char length;

  std::string_view view() const { return {bytes, length}; }
};

/// Encodes a Unicode code point.
constexpr Utf8Bytes EncodeUtf8(char32_t cp) {
  Utf8Bytes u{};
  if (cp < 0x80) {
    u.bytes[0] = static_cast<char>(cp);
    u.length = 1;
  } else if (cp < 0x800) {
    u.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
    u.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    u.length = 2;
  } else if (cp < 0x10000) {
    u.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
    u.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    u.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    u.length = 3;
  } else {
    u.bytes[0] = static_cast<char>(0xF0 | (cp >> 18));
    u.bytes[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    u.bytes[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    u.bytes[3] = static_cast<char>(0x80 | (cp & 0x3F));
    u.length = 4;
  }
  return u;
}

/// A byte 0x80 to 0xBF, which continues a character that a lead byte began.
constexpr bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

/// Whether a code point decoded from length bytes is a character: not an
/// overlong form (a character in more bytes than it needs), not a surrogate,
/// not beyond Unicode.
constexpr bool IsWellFormedUtf8(char32_t cp, int length) {
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  return length >= 1 && length <= 4 && cp >= kShortest[length] && cp <= 0x10FFFF &&
         !(cp >= 0xD800 && cp <= 0xDFFF);
}

/// Reads one UTF-8 character at text[i] and moves i past it. A malformed
/// or cut-off sequence is no character: then i moves one byte and the
/// answer is empty.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i);
