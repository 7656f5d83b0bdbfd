#pragma once

#include <chrono>

#include "pty_session.h"

// How a program under test ended or stopped, and that it gave the terminal
// back: the checks that close almost every run.

/// The test line that asked for a check, named by its failures: each check
/// takes it by default from its caller, since a failure inside a shared check
/// would otherwise point only at the check itself.
struct CheckedAt {
  const char* file;
  int line;
};

/// After the program ended: the terminal is as it was found, the same
/// settings and autowrap on.
void ExpectTerminalGivenBack(const PtySession& session,
                             CheckedAt at = {__builtin_FILE(), __builtin_LINE()});

/// Waits for the program to end by itself with exit status `code`, then
/// expects the terminal given back.
void ExpectExitWithTerminalGivenBack(PtySession& session, int code,
                                     std::chrono::milliseconds bound = PtySession::kDefaultBound,
                                     CheckedAt at = {__builtin_FILE(), __builtin_LINE()});

/// Waits for signal `sig` to end the program, then expects the terminal
/// given back.
void ExpectSignalEndWithTerminalGivenBack(PtySession& session, int sig,
                                          CheckedAt at = {__builtin_FILE(), __builtin_LINE()});

/// Until the job is stopped with the terminal given back, as a stop signal
/// leaves it. False when the bound ran out first.
bool WaitUntilStoppedWithTerminalGivenBack(PtySession& session);

/// Until the program has the terminal again, as it takes it to run: keys
/// neither cooked nor echoed, autowrap off. False when the bound ran out first.
bool WaitUntilTerminalTaken(PtySession& session);
