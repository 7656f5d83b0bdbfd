#include "charset.h"

#include <gtest/gtest.h>

#include <string>

#include "cp437_reference.h"
#include "emulation.h"

namespace {

std::string Sent(const TerminalCharset& charset, unsigned char byte) {
  const GlyphBytes& g = charset.glyphs[byte];
  return std::string(g.bytes, g.length);
}

TEST(CharsetTest, Utf8IsTheGlyphTableItself) {
  SKIP_WHERE(kCrossSysroot, kNoConvertersInCrossSysroot);
  for (const char* name : {"UTF-8", "utf8", "Utf-8"}) {
    SCOPED_TRACE(name);
    const TerminalCharset charset = CharsetNamed(name);
    EXPECT_TRUE(charset.utf8);
    for (int byte = 0; byte < 256; ++byte) {
      EXPECT_EQ(Sent(charset, static_cast<unsigned char>(byte)),
                ReferenceGlyph(static_cast<unsigned char>(byte)));
    }
  }
}

// In every 8-bit set and in ASCII each glyph is one byte that the terminal
// shows as one character: never a control, C1 included.
TEST(CharsetTest, EightBitSetsSendOnePrintableByteAGlyph) {
  for (const char* name :
       {"ISO-8859-1", "ISO-8859-15", "KOI8-R", "ANSI_X3.4-1968", "no-such-set"}) {
    SCOPED_TRACE(name);
    const TerminalCharset charset = CharsetNamed(name);
    EXPECT_FALSE(charset.utf8);
    for (int byte = 0; byte < 256; ++byte) {
      SCOPED_TRACE(byte);
      std::string sent = Sent(charset, static_cast<unsigned char>(byte));
      ASSERT_EQ(sent.size(), 1u);
      auto b = static_cast<unsigned char>(sent[0]);
      EXPECT_FALSE(b < 0x20 || (b >= 0x7F && b <= 0x9F));
      // A glyph the set has goes out as the set's own character, and that
      // character typed is the same code page byte again.
      if (byte >= 0x80 && b >= 0x80) {
        EXPECT_EQ(charset.typed[b], byte);
      }
    }
  }
}

// Latin-1 holds exactly the first 256 code points, Latin-9 the same but for
// eight of them (of the glyphs, the fractions one half and one quarter are
// gone), ASCII the printable ones below 127: every glyph goes out as that
// byte where the set has it printable, and as its stand-in where not.
TEST(CharsetTest, EveryGlyphByTheRulesOfItsSet) {
  SKIP_WHERE(kCrossSysroot, kNoConvertersInCrossSysroot);
  struct Case {
    const char* name;
    bool (*has)(char32_t);
  };
  const Case kCases[] = {
      {"ISO-8859-1",
       [](char32_t cp) { return (cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF); }},
      {"ISO-8859-15",
       [](char32_t cp) {
         return (cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF && cp != U'½' && cp != U'¼');
       }},
      {"ANSI_X3.4-1968", [](char32_t cp) { return cp >= 0x20 && cp < 0x7F; }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const TerminalCharset charset = CharsetNamed(c.name);
    for (int byte = 0; byte < 256; ++byte) {
      const auto b = static_cast<unsigned char>(byte);
      SCOPED_TRACE(testing::Message() << byte << " " << ReferenceGlyph(b));
      char32_t cp = ReferenceCodePoint(b);
      std::string expected(1, c.has(cp) ? static_cast<char>(cp) : ReferenceStandIn(b));
      EXPECT_EQ(Sent(charset, b), expected);
    }
  }
}

// A byte of an 8-bit set typed counts as the code page byte of the same
// character. KOI8-R has characters at 128 to 159 (box drawing, blocks and
// signs), each of them a glyph of the code page; Latin-1 has controls there.
TEST(CharsetTest, TypedBytesCountAsTheirCodePageByte) {
  SKIP_WHERE(kCrossSysroot, kNoConvertersInCrossSysroot);
  const TerminalCharset koi8r = CharsetNamed("KOI8-R");
  const TerminalCharset latin1 = CharsetNamed("ISO-8859-1");
  struct Case {
    const TerminalCharset& charset;
    unsigned char typed;
    int stored;  // -1: no character of the code page
  };
  const Case kCases[] = {
      {koi8r, 0x80, 0xC4},  {koi8r, 0x81, 0xB3}, {koi8r, 0x82, 0xDA},   // ─ │ ┌
      {koi8r, 0x83, 0xBF},  {koi8r, 0x84, 0xC0}, {koi8r, 0x85, 0xD9},   // ┐ └ ┘
      {koi8r, 0x86, 0xC3},  {koi8r, 0x87, 0xB4}, {koi8r, 0x88, 0xC2},   // ├ ┤ ┬
      {koi8r, 0x89, 0xC1},  {koi8r, 0x8A, 0xC5}, {koi8r, 0x8B, 0xDF},   // ┴ ┼ ▀
      {koi8r, 0x8C, 0xDC},  {koi8r, 0x8D, 0xDB}, {koi8r, 0x8E, 0xDD},   // ▄ █ ▌
      {koi8r, 0x8F, 0xDE},  {koi8r, 0x90, 0xB0}, {koi8r, 0x91, 0xB1},   // ▐ ░ ▒
      {koi8r, 0x92, 0xB2},  {koi8r, 0x93, 0xF4}, {koi8r, 0x94, 0xFE},   // ▓ ⌠ ■
      {koi8r, 0x95, 0xF9},  {koi8r, 0x96, 0xFB}, {koi8r, 0x97, 0xF7},   // ∙ √ ≈
      {koi8r, 0x98, 0xF3},  {koi8r, 0x99, 0xF2}, {koi8r, 0x9A, 0xFF},   // ≤ ≥ no-break space
      {koi8r, 0x9B, 0xF5},  {koi8r, 0x9C, 0xF8}, {koi8r, 0x9D, 0xFD},   // ⌡ ° ²
      {koi8r, 0x9E, 0xFA},  {koi8r, 0x9F, 0xF6},                        // · ÷
      {koi8r, 0xA0, 0xCD},  {koi8r, 0xBE, 0xCE}, {koi8r, 0xA3, -1},     // ═ ╬ ё
      {koi8r, 0xC1, -1},    {koi8r, 0xFF, -1},                          // а Ъ
      {latin1, 0x80, -1},   {latin1, 0x9F, -1},  {latin1, 0xA0, 0xFF},  // controls, no-break space
      {latin1, 0xE9, 0x82}, {latin1, 0xA4, -1},  {latin1, 0xDC, 0x9A},  // é ¤ Ü
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << (&c.charset == &koi8r ? "KOI8-R " : "ISO-8859-1 ") << int{c.typed});
    EXPECT_EQ(c.charset.typed[c.typed], c.stored);
  }
}

TEST(CharsetTest, OwnCharacterOrStandIn) {
  SKIP_WHERE(kCrossSysroot, kNoConvertersInCrossSysroot);
  const TerminalCharset latin1 = CharsetNamed("ISO-8859-1");
  const TerminalCharset latin9 = CharsetNamed("ISO-8859-15");
  const TerminalCharset ascii = CharsetNamed("ANSI_X3.4-1968");
  const TerminalCharset koi8r = CharsetNamed("KOI8-R");
  struct Case {
    const char* name;
    const TerminalCharset& charset;
    unsigned char byte;
    const char* sent;
  };
  const Case kCases[] = {
      {"latin-1 e acute", latin1, 0x82, "\xe9"},  {"latin-1 A umlaut", latin1, 0x8E, "\xc4"},
      {"latin-1 one half", latin1, 0xAB, "\xbd"}, {"latin-1 no-break space", latin1, 0xFF, "\xa0"},
      {"latin-1 box drawing", latin1, 0xC9, "+"}, {"latin-1 shade", latin1, 0xB0, "#"},
      {"latin-1 smiley", latin1, 0x01, "*"},      {"latin-1 byte 0", latin1, 0x00, " "},
      {"latin-9 e acute", latin9, 0x82, "\xe9"},  {"latin-9 lacks one half", latin9, 0xAB, "?"},
      {"latin-9 double line", latin9, 0xCD, "-"}, {"ascii letter", ascii, 'A', "A"},
      {"ascii e acute", ascii, 0x82, "e"},        {"ascii vertical line", ascii, 0xB3, "|"},
      {"ascii full block", ascii, 0xDB, "#"},     {"ascii house", ascii, 0x7F, "^"},
      {"ascii no-break space", ascii, 0xFF, " "}, {"koi8-r double line", koi8r, 0xCD, "\xa0"},
      {"koi8-r single line", koi8r, 0xC4, "-"},   {"koi8-r e acute", koi8r, 0x82, "e"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sent(c.charset, c.byte), c.sent);
  }
}

// Sets are spelled in many ways ("ISO8859-1" on macOS and the BSDs,
// "LATIN-1", "ISO_8859_1"), and a C library's converters know only some
// (glibc's not the last two): each is tried in the spellings of its set.
TEST(CharsetTest, ASetInASpellingTheConvertersLackConvertsAllTheSame) {
  SKIP_WHERE(kCrossSysroot, kNoConvertersInCrossSysroot);
  for (const char* name : {"ISO8859-1", "LATIN-1", "ISO_8859_1"}) {
    SCOPED_TRACE(name);
    const TerminalCharset latin1 = CharsetNamed(name);
    EXPECT_FALSE(latin1.utf8);
    // e acute is ISO-8859-1's 0xE9, by the set's own table.
    EXPECT_EQ(Sent(latin1, 0x82), "\xe9");
    EXPECT_EQ(latin1.typed[0xE9], 0x82);
  }
}

TEST(CharsetTest, StandInsArePrintableAscii) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    char c = StandInFor(static_cast<unsigned char>(byte));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F);
    if (byte >= 0x20 && byte < 0x7F) {
      EXPECT_EQ(c, byte);
    }
  }
}

}  // namespace
