/*
 * Checks that names differing in case and separators are recognised as one set, and that the list
 * of spellings comes out in exact order.
 */
#include "codeset_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CodesetNamesTest, Utf8HoweverSpelled) {
  for (const char* name : {"UTF-8", "utf8", "Utf-8", "UTF_8"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsUtf8Name(name));
  }
  // Near misses: another UTF form, another set, a name cut short and an empty one.
  for (const char* name : {"UTF-16", "ISO-8859-1", "UTF", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsUtf8Name(name));
  }
}

TEST(CodesetNamesTest, EachSetIsTriedInTheSpellingsTheLibrariesKnow) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* name;
    Names spellings;
  };
  // The name as given leads each list and is not repeated further on. "EUC-JP" has no entry in the
  // table and "ISO8859-X" no numeric part, so both come back alone.
  const Case kCases[] = {
      {"ISO-8859-1", {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1"}},
      {"iso88591", {"iso88591", "ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1"}},
      {"latin1", {"latin1", "ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1"}},
      {"ISO8859-15", {"ISO8859-15", "ISO-8859-15", "ISO_8859-15"}},
      {"IBM437", {"IBM437", "CP437"}},
      {"437", {"437", "CP437", "IBM437"}},
      {"koi8r", {"koi8r", "KOI8-R"}},
      {"UTF-32LE", {"UTF-32LE", "UCS-4LE"}},
      {"ASCII", {"ASCII", "ANSI_X3.4-1968", "US-ASCII"}},
      {"UTF-8", {"UTF-8"}},
      {"EUC-JP", {"EUC-JP"}},
      {"ISO8859-X", {"ISO8859-X"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConverterSpellings(c.name), c.spellings);
  }
}

}  // namespace
