#pragma once

#include <string_view>

/// What custindex --help says: before and after the run-again part
/// (run_again_help.h).
inline constexpr std::string_view kCustindexHelpStart =
    "usage: custindex [--help | --version]\n"
    "\n"
    "Reads the 13-byte customer records of CUST.DAT from the current directory\n"
    "(opened for reading and writing, never written), reports each duplicate\n"
    "account number, and lists the customers in account order with their\n"
    "position in the file and their name on a cleared screen of the terminal\n"
    "(/dev/tty), in the character set of the locale.\n";

inline constexpr std::string_view kCustindexHelpEnd =
    "\n"
    "Exit status: 0 after the answer n; 1 no terminal; 255 Ctrl-C; otherwise the\n"
    "code of a failure, after \"Runtime error NNN at SSSS:OOOO.\" on standard\n"
    "output: 2 file not found, 3 path not found, 4 no file handle, 5 access\n"
    "denied (a read-only file too), 100 a partial record, 162 device failure,\n"
    "202 no stack, 203 no memory, or another Linux error number.\n"
    "\n"
    "The manual: man custindex\n";
