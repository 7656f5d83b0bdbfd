#pragma once

#include <string_view>

/// What wordfreq --help says: before and after the run-again part
/// (run_again_help.h).
inline constexpr std::string_view kWordfreqHelpStart =
    "usage: wordfreq [-h | --help | -V | --version]\n"
    "\n"
    "Reads the word list WORDS.DAT in the current directory, counts each distinct\n"
    "word (the first 10 bytes of a line), and shows every word with its count in\n"
    "ascending byte order on a cleared screen of the terminal (/dev/tty), in the\n"
    "locale's character set. Arguments not beginning with - are ignored.\n";

inline constexpr std::string_view kWordfreqHelpEnd =
    "When the answer ends the program, a closing notice shows.\n"
    "\n"
    "Exit status: 0 after the answer n; 1 no terminal; 2 a usage error; 255 Ctrl-C;\n"
    "else a failure's code, after \"Runtime error NNN at SSSS:OOOO.\" on standard\n"
    "output: 2 file not found, 3 path not found, 4 no file handle, 5 access denied,\n"
    "162 device failure, 202 no stack, 203 no memory, or another Linux error number.\n"
    // The build's hint for its own manual page, empty for the installed
    // program (cmake/console_program.cmake).
    "The manual: man wordfreq" CONSOLE_MANUAL_NOTE "\n";
