// The tty's side: TtyTerminal, its stop handling around file waits, and
// the character set of the locale.
#include <fcntl.h>
#include <unistd.h>

#include "file_wait.h"
#include "job_control.h"
#include "terminal_side.h"
#include "tty_terminal.h"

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

Terminal& AttachTerminal() {
  TtyTerminal& terminal = TtyTerminal::Attach();
  SetFileWaitSignals(LetStopInForAFileWait, HoldStopAfterAFileWait);
  return terminal;
}

void ReleaseTerminal(int wait_ms) { TtyTerminal::Release(wait_ms); }

const TerminalCharset& TerminalCharacterSet() { return LocaleCharset(); }

void ActOnTerminalHeldEvents() { ActOnStopOrContinue(); }
