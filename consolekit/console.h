#pragma once

#include <string_view>

#include "failure.h"

/// The console operations both programs write with. The console is the
/// controlling terminal, never standard input or output; only a failure
/// report (failure.h) goes to standard output.

/// Takes over the terminal: raw keyboard, our own wrap, Ctrl-Break watching.
/// Every way the process ends gives it back. Neither clears the screen nor
/// moves the cursor. Standard input, output or error found closed are
/// opened on /dev/null first. Without a controlling terminal the program
/// says so on standard error and ends with status 1.
///
/// The one place where a program sets up how it stops: subject is what
/// its failure line names (its fields must outlive the process), and the
/// console registers its own release before a stop and its break check for
/// plain code that runs long (break_check.h).
void AttachConsole(const FailureSubject& subject);

/// Blanks the whole screen and puts the cursor in the top-left corner.
void ClearScreen();

/// Writes width - length(text) spaces when width is larger, then the text.
void WriteText(std::string_view text, int width = 0);

/// Writes the line end (13, 10).
void WriteLineEnd();

/// Asks "Run this program again? (y/n) " and returns the first character of
/// the answer line (13 for an empty line); the rest of the line is skipped,
/// and after an empty line the line that follows (run_again.h). Its answer
/// upper-cased (UpperCase) decides whether another pass runs.
unsigned char RunAgainPrompt();
