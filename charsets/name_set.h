#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "charset.h"
#include "cp437.h"

/// The character set that custdat writes and reads names in: the locale's,
/// the set the user's terminal speaks, read from the same tables the
/// console uses (LocaleCharset). In UTF-8 every code page byte is its
/// glyph. In another set a byte is the set's own character for it where
/// the set has one as a single byte that the console takes for that byte
/// when typed, and has none otherwise (the caller writes \xHH for it).
class NameSet {
 public:
  /// The names of charset's characters; charset must outlive the NameSet.
  /// For a terminal, the set's bytes 128 to 159 count as none: an 8-bit
  /// terminal takes them as controls.
  NameSet(const TerminalCharset& charset, bool for_terminal);
  NameSet(const TerminalCharset&& charset, bool for_terminal) = delete;

  /// UTF-8, whatever the locale.
  static NameSet Utf8() { return NameSet(Utf8Charset(), false); }
  /// The locale's set.
  static NameSet OfLocale(bool for_terminal) { return NameSet(LocaleCharset(), for_terminal); }

  bool utf8() const { return charset_->utf8; }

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

 private:
  // Outside UTF-8: the code page byte that one of the set's bytes is.
  int CodePageByteOf(unsigned char set_byte) const;

  const TerminalCharset* charset_;
  bool for_terminal_;
  // Outside UTF-8: the set's byte for each code page byte, the way back of
  // CodePageByteOf; kNoCodePageByte for none.
  std::array<std::int16_t, 256> to_set_{};
};
