#include "glyphs.h"

#include <gtest/gtest.h>

#include <string_view>

#include "cp437.h"
#include "cp437_reference.h"
#include "emulation.h"

namespace {

// The bytes that go to a UTF-8 terminal for a code page byte: its glyph in
// the table the screen copies from.
std::string_view Sent(unsigned char byte) {
  const GlyphBytes& g = kUtf8Glyphs[byte];
  return {g.bytes, g.length};
}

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

TEST(GlyphsTest, KnownGlyphs) {
  struct Case {
    int byte;
    const char* glyph;
  };
  const Case kCases[] = {
      {0, " "},   {1, "☺"},   {7, "•"},   {9, "○"},   {10, "◙"},  {13, "♪"},       {26, "→"},
      {27, "←"},  {32, " "},  {65, "A"},  {126, "~"}, {127, "⌂"}, {128, "Ç"},      {130, "é"},
      {155, "¢"}, {158, "₧"}, {176, "░"}, {179, "│"}, {201, "╔"}, {219, "█"},      {224, "α"},
      {225, "ß"}, {227, "π"}, {236, "∞"}, {247, "≈"}, {254, "■"}, {255, "\u00A0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(Sent(static_cast<unsigned char>(c.byte)), c.glyph);
  }
}

TEST(GlyphsTest, EveryGlyphIsOnePrintableCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    long cp = CodePointOf(Sent(static_cast<unsigned char>(byte)));
    ASSERT_GE(cp, 0x20);
    EXPECT_FALSE(cp >= 0x7F && cp <= 0x9F) << "control code point";
  }
}

// Every glyph held against the C library's IBM437 converter, and the bytes
// that it maps to controls against the row written by hand.
TEST(GlyphsTest, EveryGlyphIsItsCodePage437Character) {
  SKIP_WHERE(kCrossSysroot, kNoConvertersInCrossSysroot);
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const auto b = static_cast<unsigned char>(byte);
    EXPECT_EQ(Sent(b), ReferenceGlyph(b));
    EXPECT_EQ(kCp437CodePoints[b], ReferenceCodePoint(b));
  }
}

// The rows of glyphs written by hand beside the stand-ins agree with the
// converter wherever it gives glyphs, so each stand-in stands beside the
// glyph it is for.
TEST(GlyphsTest, HandWrittenRowsAgreeWithTheConverter) {
  SKIP_WHERE(kCrossSysroot, kNoConvertersInCrossSysroot);
  for (int byte = 0x20; byte < 256; ++byte) {
    if (byte == 0x7F) continue;
    SCOPED_TRACE(byte);
    EXPECT_EQ(HandWrittenCp437Glyphs()[static_cast<std::size_t>(byte)],
              ConvertedCp437Glyph(static_cast<unsigned char>(byte)));
  }
}

TEST(GlyphsTest, EveryStandInIsTheHandWrittenOne) {
  SKIP_WHERE(kCrossSysroot, kNoConvertersInCrossSysroot);
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(testing::Message()
                 << byte << " " << ReferenceGlyph(static_cast<unsigned char>(byte)));
    EXPECT_EQ(StandInFor(static_cast<unsigned char>(byte)),
              ReferenceStandIn(static_cast<unsigned char>(byte)));
  }
}

TEST(GlyphsTest, HighBytesRoundTripThroughTheirCodePoints) {
  for (int byte = 128; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    EXPECT_EQ(ByteForCodePoint(
                  static_cast<char32_t>(CodePointOf(Sent(static_cast<unsigned char>(byte))))),
              byte);
  }
  EXPECT_EQ(ByteForCodePoint(U'A'), 'A');
  EXPECT_EQ(ByteForCodePoint(U'☺'), -1);  // a glyph of a control byte, not a key
  EXPECT_EQ(ByteForCodePoint(U'€'), -1);
}

}  // namespace
