// The process-wide console behind console.h: one TextConsole over the
// controlling terminal.
#include "console.h"

#include <cstdlib>
#include <exception>

#include "break_check.h"
#include "break_flag.h"
#include "failure.h"
#include "line_end.h"
#include "run_again.h"
#include "terminal_side.h"
#include "text_console.h"

namespace {

TextConsole* g_console = nullptr;

// Puts everything written on the screen and gives the terminal back; does
// nothing more on a second call, and before attach nothing at all.
void ReleaseConsole() {
  if (g_console != nullptr) g_console->Flush();
  ReleaseTerminal();
}

// The end of a Ctrl-Break, which comes within a tenth of a second however
// the terminal drains: everything is on its way, and the way out waits for
// a stalled terminal only briefly.
[[noreturn]] void EndProcess(int status) {
  ReleaseTerminal(kBriefReleaseWaitMs);
  std::_Exit(status);
}

TextConsole& Console() { return *g_console; }

// Where plain code that runs long looks in: a stop is taken, the screen
// comes back after it, and a Ctrl-Break ends.
void LookInFromLongWork() {
  if (g_console == nullptr) return;
  ActOnTerminalHeldEvents();
  g_console->LookIn();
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
  Terminal& terminal = AttachTerminal();
  // Never destroyed: it must outlive every way out, the atexit hook included.
  g_console = new TextConsole(terminal, EndProcess, TerminalCharacterSet());
  SetBreakCheck(LookInFromLongWork);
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
