#include "locale_codeset.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>

namespace {
// The C library's name for ASCII.
constexpr char kAscii[] = "ANSI_X3.4-1968";

// The locale the environment names for the character type, by the C
// library's order of precedence.
std::string_view NamedLocale() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}
}  // namespace

std::string LocaleCodeset() {
  if (std::setlocale(LC_CTYPE, "") != nullptr) return nl_langinfo(CODESET);
  return CodesetInLocaleName(NamedLocale());
}

std::string CodesetInLocaleName(std::string_view name) {
  std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return kAscii;
  std::string_view codeset = name.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  if (codeset.empty()) return kAscii;
  return std::string(codeset);
}
