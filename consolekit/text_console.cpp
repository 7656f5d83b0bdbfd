#include "text_console.h"

#include <cstdlib>

#include "break_flag.h"
#include "line_end.h"

namespace {
constexpr std::string_view kBreakEcho = "^C";
constexpr int kBreakStatus = 255;
// How long the "^C" may wait for a slow or stalled terminal: the program
// ends within a tenth of a second of a Ctrl-Break, however it drains.
constexpr int kBreakEchoWaitMs = 40;
}  // namespace

TextConsole::TextConsole(Terminal& terminal, EndFunction end, const TerminalCharset& charset)
    : terminal_(terminal),
      end_(end),
      out_(terminal),
      screen_(out_, terminal.Size(), charset.glyphs),
      decoder_(charset) {}

void TextConsole::Clear() {
  BeginWrite();
  screen_.Clear();
  // A fresh screen is shown at once, before a long load begins.
  out_.Flush();
  EndWrite();
}

void TextConsole::Write(std::string_view bytes, std::size_t leading_spaces) {
  BeginWrite();
  // The padding in runs, not a space at a time: a report pads every count.
  static constexpr std::string_view kSpaces = "                                ";
  for (; leading_spaces > kSpaces.size(); leading_spaces -= kSpaces.size()) screen_.Write(kSpaces);
  screen_.Write(kSpaces.substr(0, leading_spaces));
  screen_.Write(bytes);
  EndWrite();
}

void TextConsole::BeginWrite() { FollowTerminal(); }

void TextConsole::LookIn() {
  FollowTerminal();
  EndIfBreakPending();
}

bool TextConsole::FollowTerminal() {
  if (terminal_.TakeResize()) screen_.Resize(terminal_.Size());
  if (!terminal_.TakeRedraw()) return false;
  // Whatever waits to go out is in the cells, and goes out with them.
  out_.Discard();
  screen_.Repaint();
  out_.Flush();
  return true;
}

void TextConsole::EndWrite() {
  EndIfBreakPending();
  out_.FlushIfStale();
}

void TextConsole::EndIfBreakPending() {
  if (!BreakPending()) return;
  // A terminal just taken back shows the shell's lines: the screen first.
  FollowTerminal();
  // The program ends at once, however slowly the terminal drains: what it
  // does not take now is dropped, and then what it holds and has not shown
  // too, so that the ^C shows without waiting behind it. (Taken while the
  // break is pending: a terminal that took part of a glyph never makes the
  // offer wait for the rest.)
  bool dropped = out_.HandOverOrDrop();
  if (dropped) terminal_.DiscardOutput();
  // Cleared before the echo: a send gives up waiting for the terminal
  // while a break is pending, and the ^C must go out whole.
  ClearBreak();
  terminal_.DiscardInput();
  typed_.clear();
  next_ = 0;
  // The terminal may still read some of what it held, up to a point the
  // kernel does not tell, inside a glyph or a sequence as likely as not.
  // Drawn again from the cells, the screen is whole before the ^C: the
  // clear that begins it ends whatever was cut.
  if (dropped) screen_.Repaint();
  screen_.Write(kBreakEcho);
  screen_.Write(kLineEnd);
  out_.FlushWithin(kBreakEchoWaitMs);
  end_(kBreakStatus);
  std::abort();  // an EndFunction that returns is a programming error
}

unsigned char TextConsole::ReadChar() {
  if (next_ == typed_.size()) ReadLine();
  return static_cast<unsigned char>(typed_[next_++]);
}

std::optional<unsigned char> TextConsole::PeekChar() const {
  if (next_ == typed_.size()) return std::nullopt;
  return static_cast<unsigned char>(typed_[next_]);
}

void TextConsole::ReadLine() {
  for (;;) {
    LineEditor::Step step = editor_.Apply(ReadKey());
    if (!step.echo.empty()) Write(step.echo);
    if (step.done) break;
  }
  typed_ = editor_.TakeLine();
  typed_ += kLineEnd;
  next_ = 0;
}

Key TextConsole::ReadKey() {
  if (std::optional<Key> held = decoder_.TakeHeld()) return *held;
  for (;;) {
    FollowTerminal();
    out_.Flush();  // what the user is answering must be on the screen
    int timeout = decoder_.pending() ? KeyDecoder::kEscapeTimeoutMs : -1;
    std::optional<unsigned char> byte = terminal_.Receive(timeout);
    EndIfBreakPending();
    // A wait that ended for the screen to come back is no key and no
    // time-out: an Esc typed before it still waits for what follows.
    if (!byte && FollowTerminal()) continue;
    std::optional<Key> key = byte ? decoder_.Feed(*byte) : decoder_.TimeOut();
    if (key) return *key;
  }
}
