#include "glyphs.h"

#include <array>
#include <cstdint>

#include "cp437.h"
#include "utf8.h"

namespace {

// One stand-in per byte, a row of 16 per line: the bytes 32 to 126 are
// themselves, and every other one is the closest printable ASCII.
constexpr char kStandIns[] =
    " ********o******"   // 00  smileys, card suits, dots, notes, sun
    "><|!PS-|^v><L-^v"   // 10  pointers, arrows, pilcrow, section
    " !\"#$%&'()*+,-./"  // 20
    "0123456789:;<=>?"   // 30
    "@ABCDEFGHIJKLMNO"   // 40
    "PQRSTUVWXYZ[\\]^_"  // 50
    "`abcdefghijklmno"   // 60
    "pqrstuvwxyz{|}~^"   // 70  the house is a caret
    "CueaaaaceeeiiiAA"   // 80  accented letters
    "EaAooouuyOUcLYPf"   // 90  letters, currency
    "aiounNao?--?\?!<>"  // A0  letters, marks, fractions, guillemets (\?: no trigraph)
    "###|++++++|+++++"   // B0  shades, box drawing
    "++++-++++++++-++"   // C0
    "+++++++++++#####"   // D0  box drawing, blocks
    "aBGpSsutFOOd8fen"   // E0  Greek letters, infinity
    "=+><()/~o..vn2# ";  // F0  mathematics, square, no-break space
static_assert(sizeof kStandIns == 257);

// Every glyph lies below U+10000: three bytes at most.
constexpr GlyphBytes Utf8Glyph(char32_t cp) {
  Utf8Bytes u = EncodeUtf8(cp);
  return GlyphBytes{{u.bytes[0], u.bytes[1], u.bytes[2]}, u.length};
}

constexpr GlyphTable BuildGlyphs() {
  GlyphTable table{};
  for (std::size_t i = 0; i < 256; ++i) table[i] = Utf8Glyph(kCp437CodePoints[i]);
  return table;
}

}  // namespace

// Translated once, at compile time: the screen writer only copies.
extern constexpr GlyphTable kUtf8Glyphs = BuildGlyphs();

char StandInFor(unsigned char byte) { return kStandIns[byte]; }
