#pragma once

#include <string>
#include <string_view>

/// Adopts the user's locale for the character type category alone
/// (setlocale(LC_CTYPE, "") from LC_ALL, LC_CTYPE or LANG) and returns its
/// character set, which is the set the terminal speaks. A locale that the
/// environment names but this machine has not installed (common over ssh)
/// still tells its set by its name.
std::string AdoptLocaleCodeset();

/// The set a locale name names: what stands between its dot and any "@"
/// ("de_DE.ISO-8859-1@euro" names ISO-8859-1). A name with no set in it,
/// C and POSIX among them, names ASCII.
std::string CodesetInLocaleName(std::string_view name);
