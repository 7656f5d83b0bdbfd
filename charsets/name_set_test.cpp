#include "name_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulation.h"

namespace {

constexpr int kNone = kNoCodePageByte;

// What Append writes for a code page byte; "none" when the set has nothing.
std::string Written(const NameSet& set, unsigned char byte) {
  std::string text;
  return set.Append(byte, text) ? text : "none";
}

// The code page byte of the first character of text.
int ReadBack(const NameSet& set, const std::string& text) {
  std::size_t at = 0;
  NameSet::Read read = set.ReadCharacter(text, at);
  EXPECT_EQ(read.raw, text.substr(0, at));
  return read.text ? read.byte : -2;
}

struct Row {
  const char* note;
  unsigned char byte;  // of the code page
  std::string text;    // the set's character for it, or "none"
};

// One table of hand-written rows a set: the code page byte and the set's
// character, both ways (a "none" row reads nothing back to the byte).
void ExpectRows(const NameSet& set, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.note);
    EXPECT_EQ(Written(set, row.byte), row.text);
    if (row.text != "none") {
      EXPECT_EQ(ReadBack(set, row.text), row.byte);
    }
  }
}

// Every character the set writes for a byte reads back as that byte; but
// byte 0, whose glyph is a blank, the space's (the caller writes \x00).
void ExpectEveryByteReadsBack(const NameSet& set) {
  for (int byte = 1; byte < 256; ++byte) {
    std::string text;
    if (!set.Append(static_cast<unsigned char>(byte), text)) continue;
    SCOPED_TRACE(byte);
    EXPECT_EQ(ReadBack(set, text), byte);
  }
}

TEST(NameSetTest, Utf8WritesEveryGlyphAndReadsThemBack) {
  const NameSet set = NameSet::Utf8();
  EXPECT_TRUE(set.utf8());
  ExpectRows(set, {
                      {"e acute", 0x82, "\xC3\xA9"},
                      {"the smiley of 1", 0x01, "\xE2\x98\xBA"},
                      {"the bullet of 7", 0x07, "\xE2\x80\xA2"},
                      {"the house of 127", 0x7F, "\xE2\x8C\x82"},
                      {"the no-break space of 255", 0xFF, "\xC2\xA0"},
                      {"a light shade", 0xB0, "\xE2\x96\x91"},
                  });
  // Byte 0's glyph is a blank: it reads back as the space.
  EXPECT_EQ(Written(set, 0x00), " ");
  EXPECT_EQ(ReadBack(set, " "), 0x20);
  EXPECT_EQ(ReadBack(set, "\x1B"), kNone);       // a control is no name's byte
  EXPECT_EQ(ReadBack(set, "\xC2\x85"), kNone);   // nor a C1 control
  EXPECT_EQ(ReadBack(set, "\xC3\xB8"), kNone);   // the code page has no o slash
  EXPECT_EQ(ReadBack(set, "\xC3"), -2);          // a cut sequence is no text
  EXPECT_EQ(ReadBack(set, "\xE0\x83\xA9"), -2);  // nor an overlong one
  ExpectEveryByteReadsBack(set);
}

TEST(NameSetTest, AsciiHasPrintableAsciiAlone) {
  const TerminalCharset ascii = CharsetNamed("ANSI_X3.4-1968");
  const NameSet set(ascii, false);
  EXPECT_FALSE(set.utf8());
  ExpectRows(set, {
                      {"a letter", 'A', "A"},
                      {"the tilde", '~', "~"},
                      {"e acute", 0x82, "none"},
                      {"the smiley of 1", 0x01, "none"},
                      {"the house of 127", 0x7F, "none"},
                  });
  EXPECT_EQ(ReadBack(set, "\xE9"), kNone);
  EXPECT_EQ(ReadBack(set, "\x1B"), kNone);
  EXPECT_EQ(ReadBack(set, "\x7F"), kNone);
  ExpectEveryByteReadsBack(set);
}

// The rows come from the sets' own charts (ISO-8859-1, KOI8-R, CP1252).
TEST(NameSetTest, EightBitSetsWriteTheirOwnCharacters) {
  SKIP_WHERE(kCrossSysroot, kNoConvertersInCrossSysroot);
  const TerminalCharset latin1 = CharsetNamed("ISO-8859-1");
  const TerminalCharset koi8r = CharsetNamed("KOI8-R");
  const TerminalCharset cp1252 = CharsetNamed("CP1252");
  struct Case {
    const char* title;
    const TerminalCharset& charset;
    bool for_terminal;
    std::vector<Row> rows;
  };
  const Case kCases[] = {
      {"ISO-8859-1",
       latin1,
       false,
       {{"e acute", 0x82, "\xE9"},
        {"u umlaut", 0x81, "\xFC"},
        {"the no-break space", 0xFF, "\xA0"},
        {"the pound", 0x9C, "\xA3"},
        {"a light shade, which the set lacks", 0xB0, "none"},
        // The set has a pilcrow, but the code page's is the glyph of a
        // control byte, which a name never reads as.
        {"the pilcrow of 20", 0x14, "none"}}},
      {"KOI8-R",
       koi8r,
       false,
       {{"a box line, at 0x80", 0xC4, "\x80"},
        {"a double box line, at 0xA0", 0xCD, "\xA0"},
        {"e acute, which the set lacks", 0x82, "none"}}},
      {"KOI8-R to a terminal",
       koi8r,
       true,
       {{"a box line at 0x80 is a control there", 0xC4, "none"},
        {"a double box line, at 0xA0", 0xCD, "\xA0"}}},
      {"CP1252", cp1252, false, {{"the f hook, at 0x83", 0x9F, "\x83"}, {"e acute", 0x82, "\xE9"}}},
      {"CP1252 to a terminal", cp1252, true, {{"the f hook at 0x83", 0x9F, "none"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.title);
    const NameSet set(c.charset, c.for_terminal);
    ExpectRows(set, c.rows);
    ExpectEveryByteReadsBack(set);
    EXPECT_EQ(ReadBack(set, "\x1B"), kNone);
  }
  // Bytes 128 to 159 of a set read as nothing for a terminal.
  EXPECT_EQ(ReadBack(NameSet(koi8r, false), "\x80"), 0xC4);
  EXPECT_EQ(ReadBack(NameSet(koi8r, true), "\x80"), kNone);
  EXPECT_EQ(ReadBack(NameSet(latin1, false), "\x85"), kNone);  // a C1 control there
  EXPECT_EQ(ReadBack(NameSet(latin1, false), "\xF8"), kNone);  // o slash: no code page byte
}

}  // namespace
