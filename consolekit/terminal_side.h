#pragma once

#include "charset.h"
#include "terminal.h"

/// The terminal layer of this system, as console.cpp uses it: the
/// controlling tty (terminal_side_tty.cpp) or the Windows console
/// (terminal_side_console.cpp). The build compiles one of them.

/// Makes sure standard input, output and error are open before anything
/// else opens a file, so that no data file takes one of their places.
void FillClosedStandardStreams();

/// The terminal, attached: its handlers in, its modes set. Without one it
/// writes one line to standard error and ends the process with status 1.
Terminal& AttachTerminal();

/// Gives the terminal back as it was found; once, however often it is
/// called. Waits up to wait_ms milliseconds for a terminal that takes
/// nothing: briefly after a Ctrl-Break, which ends within a tenth of a
/// second.
inline constexpr int kReleaseWaitMs = 1000;
inline constexpr int kBriefReleaseWaitMs = 40;
void ReleaseTerminal(int wait_ms = kReleaseWaitMs);

/// The character set the terminal's bytes are in.
const TerminalCharset& TerminalCharacterSet();

/// Where plain code that runs long looks in: acts on what the terminal
/// holds for such moments (a stop or a continue, on the tty).
void ActOnTerminalHeldEvents();
