/*
 * Runs byte strings through a KeyDecoder and compares the keys that come out, written as letters,
 * with a table. One table uses the default UTF-8 set, the other single-byte sets, where a high
 * byte is a whole key or none. Each case gets a new decoder, so no half-finished sequence carries
 * over to the next.
 */
#include "key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulation.h"
#include "key_letters.h"

namespace {

// Feeds the bytes, then a pause; renders each key as one letter (C with its
// byte for characters).
std::string Decode(std::string_view bytes, const TerminalCharset& charset = Utf8Charset()) {
  KeyDecoder decoder(charset);
  std::string keys;
  auto add = [&](std::optional<Key> key) { keys += KeyLetters(key); };

  for (char c : bytes) {
    add(decoder.Feed(static_cast<unsigned char>(c)));
    // One byte can complete two keys: in Esc x, the x makes Feed return the erase and hold the
    // character. Taking the held key straight away keeps the two in order and empties the slot
    // before the next byte.
    add(decoder.TakeHeld());
  }
  add(decoder.TimeOut());
  EXPECT_FALSE(decoder.pending());
  return keys;
}

TEST(KeyDecoderTest, Keys) {
  struct Case {
    const char* name;
    // A std::string and not a char pointer, because one case contains a zero byte.
    std::string bytes;
    const char* keys;
  };
  // The count of dashes shows where a bad character is refused. C1 can't lead, so C1 A9 gives two
  // ignored keys; E0 83 A9 is collected as three bytes and fails only when complete, giving one.
  // Two Escs give two erases: the second byte releases the first, and the pause releases the
  // second.
  const Case kCases[] = {
      {"characters", "y !~", "C121 C32 C33 C126 "},
      {"enter", "\r", "R "},
      {"enter typed ahead through a cooked terminal", "\n", "R "},
      {"backspace as DEL, ^H and ^S", "\x7f\x08\x13", "B B B "},
      {"ctrl-a erases all", "\x01", "E "},
      {"ctrl-d and ctrl-f recall", "\x04\x06", "D F "},
      {"other control keys ignored", std::string("\x03\x1a\x11\t\0", 5), "- - - - - "},
      {"lone esc", "\x1b", "E "},
      {"two escs", "\x1b\x1b", "E E "},
      {"cursor keys swallowed", "\x1b[A\x1b[D", "- - "},
      {"function keys with parameters", "\x1b[15~\x1b[1;5C", "- - "},
      {"ss3 keys", "\x1bOP\x1bOA", "- - "},
      {"linux console function key", "\x1b[[A", "- "},
      {"esc then a letter at once", "\x1bx", "E C120 "},
      {"esc then a utf-8 letter at once", "\x1b\xc3\xa9", "E C130 "},
      {"esc then enter", "\x1b\r", "E R "},
      {"csi of any length", "\x1b[" + std::string(40, '1') + "~y", "- C121 "},
      {"mouse report", "\x1b[M !\xe9y", "- C121 "},
      {"mouse report with parameters is a plain csi", "\x1b[<0;1;1My", "- C121 "},
      {"broken csi gives back the control byte", "\x1b[1\r", "R "},
      {"utf-8 with a code page glyph", "\xc3\xa9", "C130 "},
      {"three-byte utf-8", "\xe2\x96\x88", "C219 "},
      {"no-break space", "\xc2\xa0", "C255 "},
      {"utf-8 without a glyph", "\xe2\x82\xac", "- "},
      {"emoji", "\xf0\x9f\x98\x80", "- "},
      {"stray continuation byte", "\x80", "- "},
      {"broken utf-8 then a letter", "\xc3y", "C121 "},
      {"unfinished utf-8 at a pause", "\xe2\x96", "- "},
      {"overlong three-byte form of e acute", "\xe0\x83\xa9", "- "},
      {"overlong two-byte form", "\xc1\xa9", "- - "},
      {"overlong four-byte form", "\xf0\x80\x83\xa9", "- "},
      {"surrogate", "\xed\xa0\x80", "- "},
      {"beyond unicode", "\xf4\x90\x80\x80", "- "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.bytes), c.keys);
  }
}

TEST(KeyDecoderTest, KeysInEightBitAndAsciiSets) {
  SKIP_WHERE(kCrossSysroot, kNoConvertersInCrossSysroot);
  // The decoder keeps a reference to its set, so these objects must outlive the Decode calls; the
  // cases refer to them as well.
  const TerminalCharset latin1 = CharsetNamed("ISO-8859-1");
  const TerminalCharset latin9 = CharsetNamed("ISO-8859-15");
  const TerminalCharset ascii = CharsetNamed("ANSI_X3.4-1968");
  const TerminalCharset koi8r = CharsetNamed("KOI8-R");
  struct Case {
    const char* name;
    const TerminalCharset& charset;
    std::string bytes;
    const char* keys;
  };
  // C3 A1 would be a single character in UTF-8 but is two keys here. Bytes 128 to 159 are looked
  // up in the set like other high bytes: 0x85 is ignored in Latin-1, while 0x80 is a line in
  // KOI8-R.
  const Case kCases[] = {
      {"latin-1 e acute", latin1, "\xe9", "C130 "},
      {"latin-1 no-break space, pound, u umlaut", latin1, "\xa0\xa3\xfc", "C255 C156 C129 "},
      {"latin-1 letter without a glyph", latin1, "\xc3", "- "},
      {"latin-1 c1 byte", latin1, "\x85", "- "},
      {"latin-1 utf-8 bytes are two latin-1 keys", latin1, "\xc3\xa1", "- C173 "},
      {"latin-9 euro sign has no glyph", latin9, "\xa4", "- "},
      {"latin-9 e acute", latin9, "\xe9", "C130 "},
      {"latin-9 esc then a letter", latin9, "\x1b\xe9", "E C130 "},
      {"ascii high bytes", ascii, "\xe9\x82", "- - "},
      {"ascii letters", ascii, "n\r", "C110 R "},
      {"koi8-r line, block and integral among its 128 to 159", koi8r, "\x80\x8d\x9b",
       "C196 C219 C245 "},
      {"koi8-r double line", koi8r, "\xa0", "C205 "},
      {"koi8-r cyrillic letter without a glyph", koi8r, "\xc1", "- "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.bytes, c.charset), c.keys);
  }
}

}  // namespace
