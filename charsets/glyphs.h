#pragma once

#include <array>

/// How the screen sends the glyph of one byte: up to three bytes in the
/// terminal's character set, so that a writer can copy a fixed three bytes
/// and move on by the length.
struct GlyphBytes {
  char bytes[3];
  unsigned char length;
};
using GlyphTable = std::array<GlyphBytes, 256>;

/// The code page 437 glyph of every byte as UTF-8. Byte 0 shows as a blank
/// and 255 as a no-break space; no glyph is ever a control character, so
/// data can never reach the terminal as a command.
extern const GlyphTable kUtf8Glyphs;

/// A printable ASCII character that looks enough like the byte's glyph to
/// stand in for it on a terminal whose character set lacks the glyph:
/// "+ - |" for box drawing, "#" for shades and blocks, the plain letter
/// for an accented one, "?" where nothing is close.
char StandInFor(unsigned char byte);
