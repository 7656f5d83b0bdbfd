#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "charset.h"
#include "key_decoder.h"
#include "line_editor.h"
#include "output_buffer.h"
#include "screen.h"
#include "terminal.h"

/// The console: the screen written by its rules and the keyboard read a
/// line at a time, over any Terminal, in the terminal's character set. Plain code, so tests drive
/// it with a fake terminal; the process-wide instance lives behind console.h.
class TextConsole {
 public:
  /// Ends the process with a status; must not return. The console calls it
  /// on Ctrl-Break, after its own output is on the screen.
  using EndFunction = void (*)(int status);

  TextConsole(Terminal& terminal, EndFunction end, const TerminalCharset& charset = Utf8Charset());

  /// Each of these is one write operation: at its end the console takes
  /// note of a Ctrl-Break and hands over output that has waited too long.
  void Clear();
  void Write(std::string_view bytes, std::size_t leading_spaces = 0);

  /// One character of keyboard input; when none is pending the user types
  /// a line, which is handed over followed by 13 and 10.
  unsigned char ReadChar();
  /// The next pending character, without waiting for a new line.
  std::optional<unsigned char> PeekChar() const;

  /// Hands everything written so far to the terminal.
  void Flush() { out_.Flush(); }

  /// Where plain code that runs long looks in: the screen is drawn again
  /// when the terminal was taken back after a stop, and a pending Ctrl-Break
  /// ends the program as at the end of a write.
  void LookIn();

 private:
  void BeginWrite();
  void EndWrite();
  // Takes a new window size, and draws the screen again when the terminal
  // was taken back after a stop; returns whether it drew.
  bool FollowTerminal();
  // The one action of a Ctrl-Break: "^C", a line end, the end, at once.
  void EndIfBreakPending();
  Key ReadKey();
  void ReadLine();

  Terminal& terminal_;
  EndFunction end_;
  OutputBuffer out_;
  Screen screen_;
  KeyDecoder decoder_;
  LineEditor editor_;
  std::string typed_;  // lines handed over and not yet read
  std::size_t next_ = 0;
};
