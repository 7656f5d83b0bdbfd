#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// How much of an argument or a line a message quotes: about a screen
/// line, so that one of megabytes makes a short message, in every program.
inline constexpr std::size_t kMostQuoted = 72;

/// Bytes as every message of every program quotes them, an option, a
/// file's name or a line of input alike: printable ASCII as it is, quotes
/// included, a backslash as \\, and every other byte as \xHH: the controls,
/// DEL and every byte above 127, so that nothing a user typed can act on
/// the terminal the message goes to, whatever set that terminal speaks. A
/// quote that would be longer than `most` bytes ends after the bytes that
/// fit whole, with "...": an escape is never cut.
std::string QuoteBytes(std::string_view bytes, std::size_t most = kMostQuoted);
