#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cp437.h"

/// The character set that custdat writes and reads names in: the locale's,
/// the set the user's terminal speaks, through the same glyph table and
/// converters the console uses. In UTF-8 every code page byte is its glyph.
/// In another set a byte is the set's own character for its glyph where the
/// set has one as a single byte, and has none otherwise (the caller writes
/// \xHH for it).
class NameSet {
 public:
  /// UTF-8, whatever the locale.
  static NameSet Utf8();
  /// The locale's set. For a terminal, the set's bytes 128 to 159 count as
  /// none: an 8-bit terminal takes them as controls.
  static NameSet OfLocale(bool for_terminal);

  bool utf8() const { return utf8_; }

  /// Appends the character that stands for code page byte `byte`; false,
  /// with nothing appended, when the set has none.
  bool Append(unsigned char byte, std::string& text) const;

  /// What one character of text at `at` is, moving `at` past it.
  struct Read {
    bool text;             // false for bytes that are no character of the set
    int byte;              // the code page byte, or kNoCodePageByte
    std::string_view raw;  // the character's own bytes
    char32_t code_point;   // in UTF-8, for text
  };
  Read ReadCharacter(std::string_view text, std::size_t& at) const;

  /// Whether a character of this set (raw, as ReadCharacter found it) may
  /// be quoted as it is in a message: it is text, and neither a control nor,
  /// outside UTF-8, a byte 128 to 159. In ASCII (the C locale's set) no byte
  /// above 127 is text.
  bool Printable(const Read& character) const;

 private:
  bool utf8_ = true;
  bool upper_half_is_text_ = true;
  // Outside UTF-8: the set's byte for each code page byte, and the code
  // page byte of each of the set's bytes; kNoCodePageByte for none.
  std::array<std::int16_t, 256> to_set_{};
  std::array<std::int16_t, 256> from_set_{};
};
