#pragma once

#include <string_view>

/// The console's line end, CR LF, and its two bytes. The word list ends a
/// line at its CR, and one LF right after it belongs to that line end.
inline constexpr char kCarriageReturn = '\r';
inline constexpr char kLineFeed = '\n';
inline constexpr std::string_view kLineEnd = "\r\n";
