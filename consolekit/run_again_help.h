#pragma once

#include <string_view>

/// The run-again question, its answer rule and the answer line's keys, as
/// both programs' --help tells them (the line editor and run_again.h act
/// on them).
inline constexpr std::string_view kRunAgainHelp =
    "\n"
    "Then it asks \"Run this program again? (y/n)\". Only the first character of\n"
    "the answer line counts: n or N ends the program; anything else, an empty\n"
    "line too, runs another pass (after an empty line one more line is read and\n"
    "ignored). The line holds up to 126 characters, edited with these keys:\n"
    "  Backspace, Ctrl-S   remove the last character\n"
    "  Esc, Ctrl-A         remove the whole line\n"
    "  Ctrl-D              bring back one character of the previous line\n"
    "  Ctrl-F              bring back the rest of the previous line\n"
    "  Enter               hand the line over\n"
    "  Ctrl-C              (the terminal's interrupt key) end at once: ^C, status 255\n";
