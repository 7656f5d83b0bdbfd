#pragma once

#include <string_view>

/// What wordfreq --help says: before and after the run-again part
/// (run_again_help.h).
inline constexpr std::string_view kWordfreqHelpStart =
    "usage: wordfreq [--help | --version]\n"
    "\n"
    "Reads the word list WORDS.DAT from the current directory, counts each\n"
    "distinct word (the first 10 bytes of a line), and shows every word with its\n"
    "count in ascending byte order on a cleared screen of the terminal (/dev/tty),\n"
    "in the character set of the locale.\n";

inline constexpr std::string_view kWordfreqHelpEnd =
    "When the answer ends the program, a closing notice shows.\n"
    "\n"
    "Exit status: 0 after the answer n; 1 no terminal; 255 Ctrl-C; otherwise the\n"
    "code of a failure, after \"Runtime error NNN at SSSS:OOOO.\" on standard\n"
    "output: 2 file not found, 3 path not found, 4 no file handle, 5 access\n"
    "denied, 162 device failure, 202 no stack, 203 no memory, or another Linux\n"
    "error number.\n"
    "\n"
    "The manual: man wordfreq\n";
