#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

/// Writes "NAME VERSION" and a line end to fd. Returns 0, or the error
/// number of the failed write.
int WriteVersion(int fd, std::string_view name);

/// What a program tells about itself before it does anything else. When
/// its one argument is "--help", writes the parts of help in turn; when it
/// is "--version", writes the version line; both on standard output.
/// Returns the exit status then: 0, or 1 when the text could not be written
/// (said on standard error; a pipe whose reader has gone ends the process
/// silently by SIGPIPE, as the usual tools do). Returns nothing for any
/// other arguments: the program runs as usual.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, std::string_view name,
                                       std::initializer_list<std::string_view> help);
