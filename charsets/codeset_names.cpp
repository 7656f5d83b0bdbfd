/*
 * Reduces a set's name to a bare key and looks up the other spellings of that set by it. The UTF-8
 * check compares the same key, so case and separators count in neither. The caller's own spelling
 * stays first and untouched, and an unknown set yields that one name alone.
 */
#include "codeset_names.h"

#include <algorithm>
#include <cctype>

namespace {

// Upper case, without the separators that spellings differ in.
std::string Plain(std::string_view codeset) {
  std::string plain;
  for (char c : codeset) {
    // The cast keeps bytes above 127 from reaching toupper as negative values, which is undefined.
    if (c != '-' && c != '_' && c != '.' && c != ' ')
      plain += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return plain;
}

bool IsDigits(std::string_view text) {
  // all_of holds for empty text, so a bare "ISO8859" needs the explicit check to be refused.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

// The usual spellings of a set, by its plain name; none for a set that has
// only the one.
std::vector<std::string> KnownSpellings(const std::string& plain) {
  std::string_view iso_prefix = "ISO8859";
  // Recurses once: the digits after the prefix are "1", so the next branch answers.
  if (plain == "LATIN1") return KnownSpellings("ISO88591");
  if (plain.starts_with(iso_prefix) &&
      IsDigits(std::string_view(plain).substr(iso_prefix.size()))) {
    std::string part = plain.substr(iso_prefix.size());
    std::vector<std::string> names{"ISO-8859-" + part, "ISO8859-" + part, "ISO_8859-" + part};
    if (part == "1") names.emplace_back("LATIN1");
    return names;
  }
  if (plain == "CP437" || plain == "IBM437" || plain == "437") return {"CP437", "IBM437"};
  if (plain == "UTF32LE") return {"UTF-32LE", "UCS-4LE"};
  if (plain == "KOI8R") return {"KOI8-R"};
  if (plain == "KOI8U") return {"KOI8-U"};
  if (plain == "ASCII" || plain == "USASCII" || plain == "ANSIX341968")
    return {"ANSI_X3.4-1968", "US-ASCII", "ASCII"};
  return {};
}

}  // namespace

bool IsUtf8Name(std::string_view codeset) { return Plain(codeset) == "UTF8"; }

std::vector<std::string> ConverterSpellings(std::string_view codeset) {
  std::vector<std::string> names{std::string(codeset)};
  for (std::string& name : KnownSpellings(Plain(codeset))) {
    // The comparison is exact: "IBM437" is not added twice, but "iso88591" stays beside
    // "ISO-8859-1".
    if (std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(std::move(name));
  }
  return names;
}
