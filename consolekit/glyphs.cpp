#include "glyphs.h"

#include <array>
#include <cstdint>

#include "cp437.h"

namespace {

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

constexpr std::array<GlyphBytes, 256> BuildGlyphs() {
  std::array<GlyphBytes, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = EncodeUtf8(kCp437CodePoints[i]);
  return table;
}

}  // namespace

// Translated once, at compile time: the screen writer only copies.
extern constexpr std::array<GlyphBytes, 256> kGlyphTable = BuildGlyphs();

std::string_view GlyphFor(unsigned char byte) {
  const GlyphBytes& g = kGlyphTable[byte];
  return {g.bytes, g.length};
}
