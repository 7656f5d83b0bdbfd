#pragma once

/// The backstop for an exception that nothing caught: one thrown through a
/// function that may not throw, one whose own allocation failed, or one
/// from an exit hook. The programs catch a failed allocation at their top;
/// this handles what cannot get there.
///
/// A failed allocation (or an exception that could not even be made) ends
/// through FailureStop with the no-memory code; anything else is a fault of
/// the program and aborts, with the terminal given back first.
[[noreturn]] void StopOnUncaughtException();
