#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

/// Puts bytes where the path OUT of custdat make leads, so that what is
/// there stays as it was unless all of the new file could be written:
/// - a regular file, or a symbolic link to one, is replaced at once by a
///   rename of a whole new file written beside the file the links name
///   (links stay links), with the replaced file's owner and mode; a file that
///   may not be written is refused;
/// - a new file is made the same way, with the mode that umask leaves;
/// - anything else (a device, a FIFO, a descriptor named through /proc or
///   /dev/fd such as /dev/stdout) is written through as a stream and never
///   replaced.
/// Answers why the bytes were not written, in words, or nothing.
std::optional<std::string> WriteOut(const std::string& out, std::string_view bytes);

/// Why a regular file of this mode is not to be replaced, in words, given
/// what access(W_OK) answered for it (0, or its errno); or nothing. A file
/// with no write permission for anyone is read-only and refused, root
/// included; otherwise the answer is the system's (this user may not write
/// it, or the file system is read-only).
std::optional<std::string> WriteRefusal(mode_t mode, int access_error);
