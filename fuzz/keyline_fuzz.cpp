// Keystrokes of any kind, in any character set, into the console's line
// input: the line never holds more than 126 characters, and what goes to
// the terminal is only glyphs and the console's own controls, each glyph
// inside the row.
#include <stdexcept>

#include "fake_terminal.h"
#include "fuzz_support.h"
#include "process_ended.h"
#include "text_console.h"

namespace {
struct OutOfKeys {};

class KeyFeed : public FakeTerminal {
 public:
  using FakeTerminal::FakeTerminal;
  std::optional<unsigned char> Receive(int timeout_ms) override {
    if (pending() == 0 && timeout_ms < 0) throw OutOfKeys{};
    return FakeTerminal::Receive(timeout_ms);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 2) return 0;
  ScreenSize screen{1 + data[0] % 100, 25};
  const TerminalCharset& charset = CharsetChosenBy(data[1]);
  KeyFeed terminal(screen);
  for (std::size_t i = 2; i < size; ++i) {
    if (data[i] == 0xFF) {
      terminal.Pause();  // time passes: a lone Esc is the Esc key
    } else {
      terminal.Type(std::string_view(reinterpret_cast<const char*>(data + i), 1));
    }
  }
  TextConsole console(terminal, ThrowProcessEnded, charset);
  std::size_t line = 0;
  try {
    for (;;) {
      unsigned char c = console.ReadChar();
      line = c == 10 ? 0 : line + 1;
      Require(line <= 126 + 1);  // the line and its 13
    }
  } catch (const OutOfKeys&) {
  }
  console.Flush();
  Require(OnlyGlyphsOfAnd(charset, terminal.sent, "\b\r\n"));
  Require(EveryGlyphLandsOnTheRow(charset, terminal.sent, screen.columns));
  return 0;
}
