#pragma once

#include <string_view>

/// What custindex --help says: before and after the run-again part
/// (run_again_help.h).
inline constexpr std::string_view kCustindexHelpStart =
    "usage: custindex [-h | --help | -V | --version]\n"
    "\n"
    "Reads the 13-byte customer records of CUST.DAT in the current directory\n"
    "(opened for reading and writing, never written), reports each duplicate\n"
    "account number, and lists the customers in account order with their place\n"
    "in the file and their name on a cleared screen of the terminal (/dev/tty),\n"
    "in the locale's character set. Arguments not beginning with - are ignored.\n";

inline constexpr std::string_view kCustindexHelpEnd =
    "\n"
    "Exit status: 0 after the answer n; 1 no terminal; 2 a usage error; 255 Ctrl-C;\n"
    "else a failure's code, after \"Runtime error NNN at SSSS:OOOO.\" on standard\n"
    "output: 2 file not found, 3 path not found, 4 no file handle, 5 access denied\n"
    "(a read-only file too), 100 an empty file or a partial record, 162 device\n"
    "failure, 202 no stack, 203 no memory, or another Linux error number.\n"
    // The build's hint for its own manual page, empty for the installed
    // program (cmake/console_program.cmake).
    "The manual: man custindex" CONSOLE_MANUAL_NOTE "\n";
