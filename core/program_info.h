#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>

/// Writes "NAME VERSION" and a line end to fd. Returns 0, or the error
/// number of the failed write.
int WriteVersion(int fd, std::string_view name);

/// How much of an argument or a line a message quotes: about a screen
/// line, so that one of megabytes makes a short message, in every program.
inline constexpr std::size_t kMostQuoted = 72;

/// What a program's arguments ask of it before it does anything else.
///
/// The programs take no arguments and ignore any they are given, but for
/// their options: an argument that begins with "-" (the lone "-" aside)
/// is an option, up to a "--", after which nothing is one. -h and --help
/// write the parts of help, -V and --version the version line, both on
/// standard output; the first of them decides. Any other option is a usage
/// error, even next to --help: one line on standard error that names it
/// and points to --help. No prefix of an option stands for it.
///
/// Returns the exit status when the program is to end there: 0 answered,
/// 1 when the text could not be written (said on standard error; a pipe
/// whose reader has gone ends the process silently by SIGPIPE, as the
/// usual tools do), 2 a usage error. Returns nothing when the program is
/// to run as usual. Notes argv[0] as the program's name for its messages
/// (program_name.h) first.
std::optional<int> AnswerArguments(int argc, const char* const* argv, std::string_view name,
                                   std::initializer_list<std::string_view> help);
