#include "sequence_boundary.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(SequenceBoundary, FinishesTheGlyphOrSequenceACutFallsIn) {
  const std::string kShade = "\xE2\x96\x91";            // a three-byte glyph
  const std::string kClear = "\x1b[m\x1b[H\x1b[2J";     // 10 bytes
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t cut;
    std::size_t boundary;
  };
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
      {"a two-byte escape", "\x1b" "7a", 1, 2},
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

}  // namespace
