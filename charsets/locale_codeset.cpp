#include "locale_codeset.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>

#include "codeset_names.h"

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

std::string AdoptLocaleCodeset() {
  std::string_view named = NamedLocale();
  if (std::setlocale(LC_CTYPE, "") == nullptr) return CodesetInLocaleName(named);
  std::string codeset = nl_langinfo(CODESET);
  // A C library that knows no 8-bit set (musl) takes every locale name and
  // answers UTF-8 for it: where the name spells another set, the name is
  // what tells the terminal's.
  if (IsUtf8Name(codeset) && named.find('.') != std::string_view::npos &&
      !IsUtf8Name(CodesetInLocaleName(named)))
    return CodesetInLocaleName(named);
  return codeset;
}

std::string CodesetInLocaleName(std::string_view name) {
  std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return kAscii;
  std::string_view codeset = name.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  if (codeset.empty()) return kAscii;
  return std::string(codeset);
}
