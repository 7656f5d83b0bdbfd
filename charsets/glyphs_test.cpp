#include "glyphs.h"

#include <gtest/gtest.h>

#include <string>

#include "charset.h"
#include "cp437.h"
#include "cp437_reference.h"
#include "emulation.h"

namespace {

// Decodes one UTF-8 sequence; -1 when malformed.
long CodePointOf(std::string_view s) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.size() == 1 && b(0) < 0x80) return b(0);
  if (s.size() == 2 && (b(0) & 0xE0) == 0xC0 && (b(1) & 0xC0) == 0x80)
    return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (s.size() == 3 && (b(0) & 0xF0) == 0xE0 && (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80)
    return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return -1;
}

// What the screen sends a terminal of this set for the byte.
std::string Shown(const TerminalCharset& charset, unsigned char byte) {
  const GlyphBytes& g = charset.glyphs[byte];
  return std::string(g.bytes, g.length);
}

// In UTF-8 every byte shows as the glyph written by hand in its row, the
// bytes of controls and byte 0 included.
TEST(GlyphsTest, InUtf8EveryByteShowsItsHandWrittenGlyph) {
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    SCOPED_TRACE(testing::Message() << byte << " " << HandWrittenCp437Glyphs()[b]);
    EXPECT_EQ(Shown(Utf8Charset(), b), HandWrittenCp437Glyphs()[b]);
  }
}

TEST(GlyphsTest, EveryGlyphIsOnePrintableCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    long cp = CodePointOf(Shown(Utf8Charset(), static_cast<unsigned char>(byte)));
    ASSERT_GE(cp, 0x20);
    EXPECT_FALSE(cp >= 0x7F && cp <= 0x9F) << "control code point";
  }
}

// The code point of every byte held against the C library's IBM437
// converter, and the bytes that it maps to controls against the row
// written by hand.
TEST(GlyphsTest, EveryCodePointIsItsCodePage437Character) {
  SKIP_WHERE(kCrossSysroot, kNoConvertersInCrossSysroot);
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const auto b = static_cast<unsigned char>(byte);
    EXPECT_EQ(kCp437CodePoints[b], ReferenceCodePoint(b));
  }
}

// A terminal of a set that this machine cannot convert to is taken for
// ASCII: a byte whose glyph is printable ASCII shows as itself, and every
// other byte as the stand-in written by hand in its row. No converter is
// asked, so this holds in every build.
TEST(GlyphsTest, InASetWithoutAConverterEveryOtherByteShowsItsHandWrittenStandIn) {
  const TerminalCharset unknown = CharsetNamed("no-such-set");
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    const std::string& glyph = HandWrittenCp437Glyphs()[b];
    SCOPED_TRACE(testing::Message() << byte << " " << glyph);
    const bool ascii = glyph.size() == 1 && glyph[0] >= 0x20 && glyph[0] < 0x7F;
    EXPECT_EQ(Shown(unknown, b), ascii ? glyph : std::string(1, ReferenceStandIn(b)));
  }
}

// A character typed counts as the byte whose glyph it is.
TEST(GlyphsTest, HighBytesRoundTripThroughTheirCodePoints) {
  for (int byte = 128; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const std::string& glyph = HandWrittenCp437Glyphs()[static_cast<std::size_t>(byte)];
    EXPECT_EQ(ByteForCodePoint(static_cast<char32_t>(CodePointOf(glyph))), byte);
  }
  EXPECT_EQ(ByteForCodePoint(U'A'), 'A');
  EXPECT_EQ(ByteForCodePoint(U'☺'), -1);  // a glyph of a control byte, not a key
  EXPECT_EQ(ByteForCodePoint(U'€'), -1);
}

}  // namespace
