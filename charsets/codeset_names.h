#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Whether a set's name is UTF-8, however it is spelled ("UTF-8", "utf8").
bool IsUtf8Name(std::string_view codeset);

/// The names to try for a set when opening a converter, the given one
/// first: C libraries spell sets differently (glibc takes "ISO-8859-1" and
/// "LATIN1", macOS's "ISO8859-1", a locale name may say "iso88591"; musl
/// knows "CP437" but not "IBM437"), and each knows only some spellings.
std::vector<std::string> ConverterSpellings(std::string_view codeset);
