#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "glyphs.h"

/// The character set the terminal speaks: how each glyph goes out, and
/// which code page byte a typed byte stands for.
///
/// In UTF-8 every glyph goes out as itself. In any other set a glyph goes
/// out as that set's own character for it where the set has one that is a
/// single byte, and as its ASCII stand-in where not. Either way a glyph is
/// one character of one column, and never a byte 0 to 31, 127 or 128 to
/// 159, which 8-bit terminals take as controls.
struct TerminalCharset {
  bool utf8 = true;
  GlyphTable glyphs{};
  /// Outside UTF-8: the code page byte that a typed byte 128 to 255 is, or
  /// kNoCodePageByte when it is no character the code page has.
  std::array<std::int16_t, 256> typed{};
};

/// UTF-8, the set of today's terminals.
const TerminalCharset& Utf8Charset();

/// The set of this name, as the C library names sets ("UTF-8",
/// "ISO-8859-1", "ANSI_X3.4-1968"), converted with the C library's own
/// converters. ASCII when this machine has no converter for the name.
TerminalCharset CharsetNamed(std::string_view codeset);

/// The set of the user's locale (LocaleCodeset), built on first use and
/// kept to the process's end, never destroyed: it must outlive every way
/// out, an exit hook's included. The console and custdat read these same
/// tables.
const TerminalCharset& LocaleCharset();
