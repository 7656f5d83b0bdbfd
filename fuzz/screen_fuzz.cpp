// Any bytes through the screen rules, in any character set: only glyphs of
// the set and the bell, back, return and line feed reach the terminal, and
// the cursor stays on the screen, also when it is drawn again after a resize.
#include "fake_terminal.h"
#include "fuzz_support.h"
#include "screen.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 3) return 0;
  ScreenSize size_of_screen{1 + data[0] % 132, 1 + data[1] % 60};
  const TerminalCharset& charset = CharsetChosenBy(data[2]);
  FakeTerminal terminal(size_of_screen);
  OutputBuffer out(terminal);
  Screen screen(out, size_of_screen, charset.glyphs);
  int column = 0;
  // What the terminal was sent since the last look: glyphs of the set and
  // the acting bytes alone, each glyph inside the row.
  auto look_at_the_writes = [&] {
    out.Flush();
    Require(OnlyGlyphsOfAnd(charset, terminal.sent, "\a\b\r\n"));
    Require(CursorStaysOnTheScreen(charset, terminal.sent, size_of_screen.columns,
                                   size_of_screen.rows, column));
    terminal.sent.clear();
  };
  for (std::size_t i = 3; i < size; ++i) {
    if (data[i] == 0xFE && i + 2 < size) {
      // A resize in the middle of the output, drawn again at the new size
      // as after a stop: every row and the cursor on the new screen.
      look_at_the_writes();
      size_of_screen = {1 + data[i + 1] % 132, 1 + data[i + 2] % 60};
      screen.Resize(size_of_screen);
      screen.Repaint();
      out.Flush();
      Require(CursorStaysOnTheScreen(charset, terminal.sent, size_of_screen.columns,
                                     size_of_screen.rows, column));
      terminal.sent.clear();
      i += 2;
      continue;
    }
    screen.Write(std::string_view(reinterpret_cast<const char*>(data + i), 1));
  }
  look_at_the_writes();
  return 0;
}
