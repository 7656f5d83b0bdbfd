#pragma once

/// Plain code that can run long (a file read that waits or never ends, the
/// ordering of a big tree) acts on a pending Ctrl-Break through this hook,
/// knowing nothing of the console: the console registers what acting means
/// when it attaches, as it registers its release before a stop.

/// Registers check, which ends the process when a Ctrl-Break is pending
/// ("^C", a line end, the terminal given back, exit status 255) and
/// otherwise returns at the cost of a flag test.
void SetBreakCheck(void (*check)());

/// Runs the registered check; does nothing while none is registered.
void ActOnPendingBreak();
