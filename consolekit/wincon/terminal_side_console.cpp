// The Windows console's side: WinConsoleTerminal, which takes its text as
// UTF-16, made from the screen's UTF-8.
#include <fcntl.h>
#include <io.h>

#include "terminal_side.h"
#include "win_console_terminal.h"

// A descriptor 0 to 2 that is closed at start would be handed out to the
// next file opened, and a failure report written to 1 would then land in a
// data file. Park NUL on them first.
void FillClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (_get_osfhandle(fd) != -1) continue;
    int spare = _open("NUL", _O_RDWR | _O_BINARY);
    if (spare >= 0 && spare != fd) {
      _dup2(spare, fd);
      _close(spare);
    }
  }
}

Terminal& AttachTerminal() { return WinConsoleTerminal::Attach(); }

// The console takes what it is given at once: nothing to wait for.
void ReleaseTerminal(int) { WinConsoleTerminal::Release(); }

const TerminalCharset& TerminalCharacterSet() { return Utf8Charset(); }

void ActOnTerminalHeldEvents() {}
