/*
 * Checks the boundary search in two ways: a table of hand-worked cuts, and a comparison with a
 * plain reference that steps through every byte. The reference keeps the same state rules but has
 * no search for the next ESC, so a slip in that shortcut shows as a difference. A change to the
 * rules must go into both state machines.
 */
#include "sequence_boundary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

TEST(SequenceBoundary, FinishesTheGlyphOrSequenceACutFallsIn) {
  const std::string kShade = "\xE2\x96\x91";         // a three-byte glyph
  const std::string kClear = "\x1b[m\x1b[H\x1b[2J";  // 10 bytes
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t cut;
    std::size_t boundary;
  };
  // In the clear, the last ESC is byte 6, so a cut at 7 falls before its [ and moves past [, 2 and
  // J to 10. The two-byte escape is split into two literals because \x1b would otherwise take in
  // the hex digits 7a.
  const Case kCases[] = {
      {"before a glyph", "A" + kShade + "B", 1, 1},
      {"after its lead byte", "A" + kShade + "B", 2, 4},
      {"before its last byte", "A" + kShade + "B", 3, 4},
      {"between two glyphs", kShade + kShade, 3, 3},
      {"inside the first glyph of two", kShade + kShade, 1, 3},
      {"a glyph cut at the very end", "A" + kShade, 2, 4},
      {"right after an escape", kClear + "x", 1, 3},
      {"inside the clear's last sequence", kClear + "x", 7, 10},
      {"after a parameter byte", kClear + "x", 9, 10},
      {"between the clear's sequences", kClear + "x", 3, 3},
      {"a glyph right after a sequence", kClear + kShade, 11, 13},
      {"a two-byte escape",
       "\x1b"
       "7a",
       1, 2},
      {"an escape with an intermediate", "\x1b(Ba", 2, 3},
      {"autowrap sequence", "\x1b[?7hA", 3, 5},
      {"8-bit glyphs above 0xBF are boundaries", "\xC9\xCD\xBB", 1, 1},
      {"8-bit glyphs 0x80-0xBF are passed whole", "\xC9\xB0\xB1Z", 1, 3},
      {"acting bytes are boundaries", "a\r\n\ab", 2, 2},
      {"at the end", "ab", 2, 2},
      {"beyond the end", "ab", 5, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NextSequenceBoundary(c.bytes, c.cut), c.boundary);
  }
}

// The boundary found by stepping through every byte, escapes and text alike.
std::size_t ByteByByte(const std::string& bytes, std::size_t cut) {
  enum { kText, kEscape, kControl } state = kText;
  auto step = [&](unsigned char b) {
    if (state == kText) {
      if (b == 0x1B) state = kEscape;
    } else if (state == kEscape) {
      // A second ESC here ends the sequence and starts none, so in ESC ESC [ the bracket is plain
      // text.
      state = b == '[' ? kControl : (b >= 0x20 && b <= 0x2F ? kEscape : kText);
    } else {
      state = b >= 0x20 && b <= 0x3F ? kControl : kText;
    }
  };
  cut = std::min(cut, bytes.size());
  for (std::size_t i = 0; i < cut; ++i) step(static_cast<unsigned char>(bytes[i]));
  std::size_t at = cut;
  // The final byte is stepped over before the state returns to text, so at lands just past it.
  while (at < bytes.size() && (state != kText || (static_cast<unsigned char>(bytes[at]) >= 0x80 &&
                                                  static_cast<unsigned char>(bytes[at]) <= 0xBF))) {
    step(static_cast<unsigned char>(bytes[at++]));
  }
  return at;
}

// Escapes next to escapes, inside sequences and after long text: every cut
// of many such writes lands where stepping through each byte lands.
TEST(SequenceBoundary, SkippingTextFindsWhatSteppingFinds) {
  // ESC is listed twice to come up more often, which makes adjacent and nested escapes likelier.
  const char kPieces[] = {'\x1b', '\x1b', '[', '?',    '7',    'h',   'm',
                          '(',    ' ',    'x', '\xE2', '\x96', '\x91'};
  // The fixed seed gives the same writes on each run, so a failure can be repeated.
  std::mt19937 random(11);
  for (int write = 0; write < 2000; ++write) {
    std::string bytes;
    for (std::size_t n = random() % 40; n > 0; --n) bytes += kPieces[random() % sizeof kPieces];
    // One cut past the end covers the clamp to the size.
    for (std::size_t cut = 0; cut <= bytes.size() + 1; ++cut) {
      ASSERT_EQ(NextSequenceBoundary(bytes, cut), ByteByByte(bytes, cut)) << write << " at " << cut;
    }
  }
}

}  // namespace
