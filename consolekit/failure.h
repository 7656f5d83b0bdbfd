#pragma once

#include <cstddef>
#include <cstdint>

#include "failure_place.h"
#include "status.h"

/// The one way a program stops on a failed operation: every operation
/// leaves a status, CheckIo looks at it, and any status but 0 ends the
/// process through FailureStop with a one-line report and the code as the
/// exit status.

/// Returns when status is 0; otherwise stops through FailureStop at the
/// place, an entry of the program's table of places.
void CheckIo(int status, const FailurePlace& place);

/// Runs the registered release (the console's: all output on the screen,
/// the terminal given back), writes "Runtime error NNN at SSSS:OOOO." with
/// the place's location to standard output and exits with the code modulo
/// 256.
[[noreturn]] void FailureStop(int code, const FailurePlace& place);

/// The stop for a fault that ran out of stack, from its signal handler once
/// the terminal is given back: writes the no-stack-room report at the
/// stack's own location and ends with that code. Runs no release, since
/// the console's state may be halfway through a change; async-signal-safe.
[[noreturn]] void StackOverflowStop();

/// What FailureStop and StopOnUncaughtException run before they end the
/// process; the console registers its release when it attaches. A stop
/// can come while another is under way, so a release must do nothing on
/// a second call.
void SetReleaseBeforeStop(void (*release)());

/// Room for the longest report line.
inline constexpr std::size_t kFailureReportSize = 40;

/// Formats "Runtime error NNN at SSSS:OOOO.\n" into out without allocating,
/// so that a report after memory ran out still comes out whole. Returns its
/// length.
std::size_t FormatFailureReport(int code, Location where, char (&out)[kFailureReportSize]);

/// The backstop for an exception that nothing caught: one thrown through a
/// function that may not throw, one whose own allocation failed, or one
/// from an exit hook. The programs catch a failed allocation at their top;
/// this handles what cannot get there.
///
/// A failed allocation (or an exception that could not even be made) ends
/// through FailureStop with the no-memory code; anything else is a fault of
/// the program and aborts, with the registered release run first.
[[noreturn]] void StopOnUncaughtException();
