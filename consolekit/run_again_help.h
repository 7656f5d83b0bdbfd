#pragma once

#include <string_view>

/// The run-again question, its answer rule and the answer line's keys, as
/// both programs' --help tells them (the line editor, run_again.h and, for
/// Ctrl-Z and Ctrl-C, the terminal act on them).
inline constexpr std::string_view kRunAgainHelp =
    "\n"
    "Then it asks \"Run this program again? (y/n)\". An answer that begins with n or\n"
    "N ends the program; any other, an empty one too, runs another pass (after an\n"
    "empty one, one more line is read and ignored). Keys, for up to 126 characters:\n"
    "  Backspace, Ctrl-S  remove the last character    Esc, Ctrl-A  remove all\n"
    "  Ctrl-D, Ctrl-F     bring back one character, or the rest, of the last line\n"
    "  Enter              hand the line over    Ctrl-Z  stop, until fg (suspend key)\n"
    "  Ctrl-C             (the terminal's interrupt key) end at once: ^C, status 255\n";
