// The process-wide console behind console.h: one TextConsole over the
// controlling terminal.
#include "console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

#include "break_check.h"
#include "break_flag.h"
#include "charset.h"
#include "failure.h"
#include "file_wait.h"
#include "line_end.h"
#include "locale_codeset.h"
#include "run_again.h"
#include "text_console.h"
#include "tty/tty_terminal.h"

namespace {

TextConsole* g_console = nullptr;

// Puts everything written on the screen and gives the terminal back; does
// nothing more on a second call, and before attach nothing at all.
void ReleaseConsole() {
  if (g_console != nullptr) g_console->Flush();
  TtyTerminal::Release();
}

[[noreturn]] void EndProcess(int status) {
  ReleaseConsole();
  std::_Exit(status);
}

// A descriptor 0 to 2 that is closed at start would be handed out to the
// next file opened, and a failure report written to 1 would then land in a
// data file. Park /dev/null on them first.
void FillClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    int spare = open("/dev/null", O_RDWR);
    if (spare >= 0 && spare != fd) {
      dup2(spare, fd);
      close(spare);
    }
  }
}

TextConsole& Console() { return *g_console; }

// Where plain code that runs long looks in: a stop is taken, and a
// Ctrl-Break ends.
void CheckBreak() {
  if (g_console == nullptr) return;
  TtyTerminal::ActOnPendingStop();
  // An empty write is a write operation all the same: its end acts on the
  // flag, and that path alone writes "^C" and ends.
  if (BreakPending()) g_console->Write({});
}

}  // namespace

void AttachConsole(const FailureSubject& subject) {
  if (g_console != nullptr) return;
  // First: from here on anything may fail, the stack's stop included once
  // the terminal's handlers are in, and every stop names the subject.
  SetFailureSubject(subject);
  FillClosedStandardStreams();
  std::set_terminate(StopOnUncaughtException);
  // Before raw mode is set: a failure from then on must give the terminal back.
  SetReleaseBeforeStop(ReleaseConsole);
  TtyTerminal& terminal = TtyTerminal::Attach();
  // Never destroyed: they must outlive every way out, the atexit hook included.
  static const TerminalCharset* charset = new TerminalCharset(CharsetNamed(LocaleCodeset()));
  g_console = new TextConsole(terminal, EndProcess, *charset);
  SetBreakCheck(CheckBreak);
  SetFileWaitSignals(TtyTerminal::LetStopInWhileAFileWaits, TtyTerminal::HoldStopAgain);
  std::atexit(ReleaseConsole);
}

void ClearScreen() { Console().Clear(); }

void WriteText(std::string_view text, int width) {
  std::size_t pad = width > 0 && static_cast<std::size_t>(width) > text.size()
                        ? static_cast<std::size_t>(width) - text.size()
                        : 0;
  Console().Write(text, pad);
}

void WriteLineEnd() { Console().Write(kLineEnd); }

unsigned char RunAgainPrompt() { return RunAgainPrompt(Console()); }
