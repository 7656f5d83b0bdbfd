#pragma once

#include <cstddef>
#include <cstdint>

#include "failure_place.h"
#include "status.h"

/// How a program stops on a failure. Every operation leaves a status and
/// CheckIo looks at it: any status but ok ends the process through
/// FailureStop, with a one-line report and the code as the exit status. A
/// failed allocation that the programs catch at their top, and one that
/// nothing caught (StopOnUncaughtException), go to FailureStop too. The
/// one other stop with a report is StackOverflowStop, for a fault that ran
/// out of stack: it writes the same report from the fault's handler.

/// Returns when status is ok; otherwise stops through FailureStop at the
/// place, an entry of the program's table of places.
void CheckIo(Status status, const FailurePlace& place);

/// Runs the registered release (the console's: all output on the screen,
/// the terminal given back), writes "Runtime error NNN at SSSS:OOOO." with
/// the place's location to standard output, then the line that explains
/// the failure to standard error, and exits with the code modulo 256.
[[noreturn]] void FailureStop(Status status, const FailurePlace& place);

/// The stop for a fault that ran out of stack, from its signal handler once
/// the terminal is given back: writes the no-stack-room report at the
/// stack's own location and its explaining line, and ends with that code.
/// Runs no release, since the console's state may be halfway through a
/// change; async-signal-safe.
[[noreturn]] void StackOverflowStop();

/// What the line that explains a failure names: the program, the data file
/// that its file operations work on, and how many keys its tree held when
/// memory ran out. Plain data, read by a stop after memory ran out and by
/// the stack's stop from its signal handler: nothing in it is called.
struct FailureSubject {
  const char* program;                // the program's own name
  const char* data_file;              // "WORDS.DAT"
  const char* key_singular;           // what the no-memory line counts: "distinct word"
  const char* key_plural;             // and for any other number: "distinct words"
  const std::uint64_t* keys_in_tree;  // the program's count of them, kept as its tree changes
};

/// The program's subject; AttachConsole registers it before anything can
/// fail. Without one, the line names the program as it was invoked, and
/// no file.
void SetFailureSubject(const FailureSubject& subject);

/// What FailureStop and StopOnUncaughtException run before they end the
/// process; AttachConsole registers the console's release. A stop can
/// come while another is under way, so a release must do nothing on a
/// second call.
void SetReleaseBeforeStop(void (*release)());

/// Room for the longest report line.
inline constexpr std::size_t kFailureReportSize = 40;

/// Formats "Runtime error NNN at SSSS:OOOO.\n" into out without allocating,
/// so that a report after memory ran out still comes out whole. Returns its
/// length.
std::size_t FormatFailureReport(int code, Location where, char (&out)[kFailureReportSize]);

/// Room for the longest explaining line.
inline constexpr std::size_t kFailureExplanationSize = 160;

/// Formats the line that explains a failure with code, in the system's
/// words: "wordfreq: WORDS.DAT: No such file or directory" (the text of the
/// error behind the code), "custindex: CUST.DAT: ends inside a record"
/// (100), "wordfreq: out of stack" (202), "wordfreq: out of memory after
/// 1,234,567 distinct words" (203). code, error and finding are a status's
/// parts: error, the errno of the failed call, is named when it is what
/// gave the code; finding, when not null, is what the reader found wrong
/// with its file, said in its place: "custindex: CUST.DAT: holds no
/// record". Without allocating and async-signal-safe, like the report; a
/// line too long for out is cut short, still ending in its line end.
/// Returns its length.
std::size_t FormatFailureExplanation(int code, int error, const char* finding,
                                     const FailureSubject& subject,
                                     char (&out)[kFailureExplanationSize]);

/// The backstop for an exception that nothing caught: one thrown through a
/// function that may not throw, one whose own allocation failed, or one
/// from an exit hook. The programs catch a failed allocation at their top;
/// this handles what cannot get there.
///
/// A failed allocation (or an exception that could not even be made) ends
/// through FailureStop with the no-memory code; anything else is a fault of
/// the program and aborts, with the registered release run first.
[[noreturn]] void StopOnUncaughtException();
