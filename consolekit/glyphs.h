#pragma once

#include <array>
#include <string_view>

/// The glyph the old PC screen shows for a byte (code page 437), as UTF-8.
/// Byte 0 shows as a blank and 255 as a no-break space; no glyph is ever a
/// control character, so data can never reach the terminal as a command.
std::string_view GlyphFor(unsigned char byte);

/// The same glyph as three bytes and a length, so that a writer can copy a
/// fixed three bytes and move on by the length.
struct GlyphBytes {
  char bytes[3];
  unsigned char length;
};
extern const std::array<GlyphBytes, 256> kGlyphTable;
inline const GlyphBytes& GlyphBytesFor(unsigned char byte) { return kGlyphTable[byte]; }
