#pragma once

#include <string>
#include <string_view>

/// The character set of the user's locale, which is the set the terminal
/// speaks: LC_ALL, LC_CTYPE or LANG, asked of the C library for the
/// character type category only. A locale that the environment names but
/// this machine has not installed (common over ssh) still tells its set by
/// its name.
std::string LocaleCodeset();

/// The set a locale name names: what stands between its dot and any "@"
/// ("de_DE.ISO-8859-1@euro" names ISO-8859-1). A name with no set in it,
/// C and POSIX among them, names ASCII.
std::string CodesetInLocaleName(std::string_view name);
