#include "glyphs.h"

#include <array>
#include <cstdint>

#include "cp437.h"

namespace {

// One stand-in per byte, a row of 16 per line: the bytes 32 to 126 are
// themselves, and every other one is the closest printable ASCII.
constexpr char kStandIns[] =
    " ********o******"  // 00  smileys, card suits, dots, notes, sun
    "><|!PS-|^v><L-^v"  // 10  pointers, arrows, pilcrow, section
    " !\"#$%&'()*+,-./"  // 20
    "0123456789:;<=>?"  // 30
    "@ABCDEFGHIJKLMNO"  // 40
    "PQRSTUVWXYZ[\\]^_"  // 50
    "`abcdefghijklmno"  // 60
    "pqrstuvwxyz{|}~^"  // 70  the house is a caret
    "CueaaaaceeeiiiAA"  // 80  accented letters
    "EaAooouuyOUcLYPf"  // 90  letters, currency
    "aiounNao?--?" "?!<>"  // A0  letters, inverted marks, fractions, guillemets
    "###|++++++|+++++"  // B0  shades, box drawing
    "++++-++++++++-++"  // C0
    "+++++++++++#####"  // D0  box drawing, blocks
    "aBGpSsutFOOd8fen"  // E0  Greek letters, infinity
    "=+><()/~o..vn2# ";  // F0  mathematics, square, no-break space
static_assert(sizeof kStandIns == 257);

constexpr GlyphBytes EncodeUtf8(char32_t cp) {
  GlyphBytes g{};
  if (cp < 0x80) {
    g.bytes[0] = static_cast<char>(cp);
    g.length = 1;
  } else if (cp < 0x800) {
    g.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
    g.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    g.length = 2;
  } else {
    g.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
    g.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    g.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    g.length = 3;
  }
  return g;
}

constexpr GlyphTable BuildGlyphs() {
  GlyphTable table{};
  for (int i = 0; i < 256; ++i) table[i] = EncodeUtf8(kCp437CodePoints[i]);
  return table;
}

}  // namespace

// Translated once, at compile time: the screen writer only copies.
extern constexpr GlyphTable kUtf8Glyphs = BuildGlyphs();

std::string_view GlyphFor(unsigned char byte) {
  const GlyphBytes& g = kUtf8Glyphs[byte];
  return {g.bytes, g.length};
}

char StandInFor(unsigned char byte) { return kStandIns[byte]; }
