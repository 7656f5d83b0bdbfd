#include "screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fake_terminal.h"

namespace {

struct ScreenFixture {
  explicit ScreenFixture(ScreenSize size = {10, 3})
      : terminal(size), out(terminal), screen(out, size) {
    screen.Clear();
    out.Flush();
    terminal.sent.clear();
  }
  std::string Write(std::string_view bytes) {
    screen.Write(bytes);
    out.Flush();
    std::string sent;
    sent.swap(terminal.sent);
    return sent;
  }
  FakeTerminal terminal;
  OutputBuffer out;
  Screen screen;
};

// What the terminal shows, as the screen draws it again after a stop: each
// row a glyph a cell, "." for a blank, and the cursor.
struct Shown {
  std::vector<std::string> rows;
  int row = -1;
  int column = -1;
};

// Reads the repaint as a terminal would: the clear, then ESC [ row ; column
// H to place the cursor, and UTF-8 glyphs, each in the next cell.
Shown ShownAfterRepaint(ScreenFixture& f) {
  f.screen.Repaint();
  f.out.Flush();
  std::string bytes;
  bytes.swap(f.terminal.sent);
  const ScreenSize size = f.screen.size();
  std::vector<std::vector<std::string>> cells(
      static_cast<std::size_t>(size.rows),
      std::vector<std::string>(static_cast<std::size_t>(size.columns), "."));
  const std::string clear = "\x1b[m\x1b[H\x1b[2J";
  EXPECT_EQ(bytes.compare(0, clear.size(), clear), 0) << "a repaint starts with the clear";
  Shown shown;
  int row = 0;
  int column = 0;
  for (std::size_t i = clear.size(); i < bytes.size();) {
    if (bytes[i] == '\x1b') {
      int r = 0;
      int c = 0;
      char h = 0;
      int used = 0;
      EXPECT_EQ(std::sscanf(bytes.c_str() + i, "\x1b[%d;%d%c%n", &r, &c, &h, &used), 3);
      EXPECT_EQ(h, 'H');
      row = r - 1;
      column = c - 1;
      i += static_cast<std::size_t>(used);
      continue;
    }
    std::size_t length = 1;
    while (i + length < bytes.size() &&
           (static_cast<unsigned char>(bytes[i + length]) & 0xC0) == 0x80)
      ++length;
    std::string glyph = bytes.substr(i, length);
    EXPECT_LT(column, size.columns) << "a glyph drawn past the right edge";
    if (column < size.columns)
      cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
          glyph == " " ? "." : glyph;
    ++column;
    i += length;
  }
  for (const auto& cells_of_row : cells) {
    std::string text;
    for (const std::string& glyph : cells_of_row) text += glyph;
    shown.rows.push_back(text);
  }
  shown.row = row;
  shown.column = column;
  return shown;
}

TEST(ScreenTest, BytesBecomeTerminalBytes) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string bytes;
    std::string sent;
    int column, row;
  };
  const Case kCases[] = {
      {"plain text", "abc", "abc", 3, 0},
      {"glyphs for tab, 26, escape, 0", "\t\x1a\x1b\0"s, "○→← ", 4, 0},
      {"high bytes as UTF-8", "\x82\xdb", "é█", 2, 0},
      {"bell shows nothing", "a\ab", "a\ab", 2, 0},
      {"backspace moves left", "ab\b", "ab\b", 1, 0},
      {"backspace stops at the first column", "\b\ba", "a", 1, 0},
      {"carriage return", "abc\rd", "abc\rd", 1, 0},
      {"line feed keeps the column", "ab\ncd", "ab\ncd", 4, 1},
      {"line end", "ab\r\n", "ab\r\n", 0, 1},
      {"last column wraps at once", "0123456789", "0123456789\r\n", 0, 1},
      {"full line then line end is an empty line", "0123456789\r\n", "0123456789\r\n\r\n", 0, 2},
      {"long text wraps twice", "0123456789abcdefghijXY", "0123456789\r\nabcdefghij\r\nXY", 2, 2},
      {"bottom row scrolls and stays", "\n\n\n\nx", "\n\n\n\nx", 1, 2},
      {"text and glyphs share a row",
       "01234\x82"
       "6789ab",
       "01234é6789\r\nab", 2, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScreenFixture f;
    EXPECT_EQ(f.Write(c.bytes), c.sent);
    Shown shown = ShownAfterRepaint(f);
    EXPECT_EQ(shown.column, c.column);
    EXPECT_EQ(shown.row, c.row);
  }
}

TEST(ScreenTest, TheCellsHoldWhatTheTerminalShows) {
  using Rows = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string bytes;
    Rows rows;
  };
  const Case kCases[] = {
      {"text and a line end", "ab\r\ncd", {"ab........", "cd........", ".........."}},
      {"a glyph is its byte's", "\x82\x01\t", {"é☺○.......", "..........", ".........."}},
      {"the acting bytes take no cell", "a\ab\bc", {"ac........", "..........", ".........."}},
      {"back, blank, back erases a cell", "abc\b \b", {"ab........", "..........", ".........."}},
      {"a carriage return writes over", "abcd\rxy", {"xycd......", "..........", ".........."}},
      {"a run that ends inside eight bytes keeps the cells after it",
       "abcdefghi\rXY\rZ1234",
       {"Z1234fghi.", "..........", ".........."}},
      {"a full row wraps", "0123456789ab", {"0123456789", "ab........", ".........."}},
      {"the bottom row scrolls the top one off",
       "r0\r\nr1\r\nr2\r\nr3",
       {"r1........", "r2........", "r3........"}},
      {"a scroll leaves a blank bottom row",
       "r0\r\nr1\r\nr2\r\n",
       {"r1........", "r2........", ".........."}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScreenFixture f;
    f.Write(c.bytes);
    EXPECT_EQ(ShownAfterRepaint(f).rows, c.rows);
  }
}

// A repaint is the clear, each row that holds more than blanks from its
// first column to its last cell that is not blank, and the cursor: the
// terminal shows what it showed, in the terminal's character set.
TEST(ScreenTest, RepaintDrawsEveryRowAndPutsTheCursorBack) {
  ScreenFixture f({10, 4});
  f.Write("ab\r\n\r\n\x82 x\r\nyz");
  f.screen.Repaint();
  f.out.Flush();
  std::string repaint;
  repaint.swap(f.terminal.sent);
  EXPECT_EQ(repaint,
            "\x1b[m\x1b[H\x1b[2J"
            "\x1b[1;1Hab"
            "\x1b[3;1H\xc3\xa9 x"
            "\x1b[4;1Hyz"
            "\x1b[4;3H");
  // What follows goes on from the cursor, as without the repaint.
  EXPECT_EQ(f.Write("0123456789"), "01234567\r\n89");
}

TEST(ScreenTest, ResizeKeepsTheRowsDownToTheCursorCutAtTheNewWidth) {
  using Rows = std::vector<std::string>;
  struct Case {
    const char* name;
    ScreenSize size;
    Rows rows;
    int row, column;
  };
  // Written on 6 columns and 4 rows: the cursor after "r2x" on the third row.
  const Case kCases[] = {
      {"fewer rows: the top ones go", {6, 2}, {"r1....", "r2x..."}, 1, 3},
      {"fewer rows, all down to the cursor fit", {6, 3}, {"r0abcd", "r1....", "r2x..."}, 2, 3},
      {"more rows: blank ones below",
       {6, 5},
       {"r0abcd", "r1....", "r2x...", "......", "......"},
       2,
       3},
      {"narrower: each row cut", {2, 4}, {"r0", "r1", "r2", ".."}, 2, 1},
      {"wider: blanks on the right", {8, 3}, {"r0abcd..", "r1......", "r2x....."}, 2, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScreenFixture f({6, 4});
    f.Write("r0abcdr1\r\nr2x");
    f.screen.Resize(c.size);
    Shown shown = ShownAfterRepaint(f);
    EXPECT_EQ(shown.rows, c.rows);
    EXPECT_EQ(shown.row, c.row);
    EXPECT_EQ(shown.column, c.column);
  }
}

TEST(ScreenTest, ClearHomesInDefaultColours) {
  ScreenFixture f;
  f.Write("abc\r\n");
  f.screen.Clear();
  f.out.Flush();
  EXPECT_EQ(f.terminal.sent, "\x1b[m\x1b[H\x1b[2J");
  f.terminal.sent.clear();
  Shown shown = ShownAfterRepaint(f);
  EXPECT_EQ(shown.rows, (std::vector<std::string>(3, "..........")));
  EXPECT_EQ(shown.row, 0);
  EXPECT_EQ(shown.column, 0);
}

TEST(ScreenTest, ResizeTakesTheNewWidthForWhatFollows) {
  ScreenFixture f;
  f.Write("0123456");
  f.screen.Resize({5, 3});
  EXPECT_EQ(ShownAfterRepaint(f).column, 4);  // kept inside the narrower window
  EXPECT_EQ(f.Write("x"), "x\r\n");
  f.screen.Resize({20, 3});
  EXPECT_EQ(f.Write("0123456789"), "0123456789");
}

TEST(ScreenTest, ResizeKeepsTheCursorInsideAShorterWindow) {
  ScreenFixture f({10, 5});
  f.Write("\n\n\n\nab");
  ASSERT_EQ(ShownAfterRepaint(f).row, 4);
  f.screen.Resize({10, 2});
  Shown shown = ShownAfterRepaint(f);
  EXPECT_EQ(shown.row, 1);  // the bottom row of the new window
  EXPECT_EQ(shown.column, 2);
  EXPECT_EQ(shown.rows, (std::vector<std::string>{"..........", "ab........"}));
  f.Write("\n");
  shown = ShownAfterRepaint(f);
  EXPECT_EQ(shown.row, 1);  // a line feed there scrolls
  EXPECT_EQ(shown.rows, (std::vector<std::string>{"ab........", ".........."}));
  f.screen.Resize({0, 0});  // a terminal that reports no size
  EXPECT_EQ(f.screen.size().columns, 80);
  EXPECT_EQ(f.screen.size().rows, 25);
}

// Text written at once goes out as the same text written a byte at a time:
// runs of plain text are copied whole, and must still wrap where a byte
// at a time would.
TEST(ScreenTest, WritingAtOnceMatchesWritingByteByByte) {
  struct Case {
    const char* name;
    ScreenSize size;
    unsigned plain_in_64;  // how many of 64 bytes are plain letters
  };
  const Case kCases[] = {
      {"short runs on a narrow screen", {7, 4}, 40},
      {"long runs on a wide screen", {80, 25}, 62},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Every byte once inside a run of plain text, then a random mix.
    std::string text;
    for (int byte = 0; byte < 256; ++byte)
      text += std::string("abcdefghi") + static_cast<char>(byte);
    std::uint32_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
      state = state * 1103515245 + 12345;
      unsigned pick = (state >> 16) % 64;
      unsigned other = (state >> 8) & 0xFF;
      // Plain text, with glyphs of every byte and the acting bytes mixed in.
      text += pick < c.plain_in_64 ? static_cast<char>('a' + other % 26)
              : pick % 2 == 0      ? static_cast<char>(other)
                                   : "\r\n\b\a"[other % 4];
    }
    ScreenFixture whole(c.size);
    ScreenFixture bytewise(c.size);
    std::string sent_bytewise;
    for (char ch : text) sent_bytewise += bytewise.Write(std::string_view(&ch, 1));
    EXPECT_EQ(whole.Write(text), sent_bytewise);
    Shown shown_whole = ShownAfterRepaint(whole);
    Shown shown_bytewise = ShownAfterRepaint(bytewise);
    EXPECT_EQ(shown_whole.rows, shown_bytewise.rows);
    EXPECT_EQ(shown_whole.column, shown_bytewise.column);
    EXPECT_EQ(shown_whole.row, shown_bytewise.row);
  }
}

TEST(ScreenTest, LongOutputPassesThroughTheBufferInOrder) {
  ScreenFixture f({80, 25});
  std::string text(3 * OutputBuffer::kCapacity, 'x');
  std::string sent = f.Write(text);
  EXPECT_EQ(sent.size(), text.size() + 2 * (text.size() / 80));
}

}  // namespace
