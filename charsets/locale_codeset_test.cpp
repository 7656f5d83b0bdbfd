/*
 * Checks how a character set is cut out of a locale name and how it is chosen from the process
 * environment. Environment cases go through a guard object built before the call under test. It
 * lives for one loop pass, so its destructor undoes one case before the next begins.
 */
#include "locale_codeset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr char kAscii[] = "ANSI_X3.4-1968";

TEST(LocaleCodesetTest, SetInALocaleName) {
  struct Case {
    const char* name;
    const char* codeset;
  };
  // In "de_DE.ISO-8859-1@euro" the text after the dot is cut at "@"; "fr_FR@euro" has no dot, and
  // "en_US." nothing after it, so both give ASCII.
  const Case kCases[] = {
      {"en_US.UTF-8", "UTF-8"},
      {"de_DE.utf8", "utf8"},
      {"de_DE.ISO-8859-1@euro", "ISO-8859-1"},
      {"fr_FR@euro", kAscii},
      {"en_US", kAscii},
      {"en_US.", kAscii},
      {"C", kAscii},
      {"POSIX", kAscii},
      {"", kAscii},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodesetInLocaleName(c.name), c.codeset);
  }
}

// Sets the locale variables for one case and puts them back after.
class LocaleEnvironment {
 public:
  LocaleEnvironment(const char* all, const char* ctype, const char* lang) {
    Set("LC_ALL", all);
    Set("LC_CTYPE", ctype);
    Set("LANG", lang);
  }
  ~LocaleEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }

 private:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // Copies the old value before the change below, since setenv or unsetenv may invalidate
    // getenv's pointer; nullopt records a variable that was unset.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(LocaleCodesetTest, FromTheEnvironment) {
  struct Case {
    const char* name;
    const char* all;
    const char* ctype;
    const char* lang;
    const char* codeset;
  };
  // The empty LC_ALL is set yet passed over, so LC_CTYPE decides. Where setlocale refuses
  // xx_XX.utf8, the answer keeps the name's spelling, "utf8".
  const Case kCases[] = {
      {"nothing set is ASCII", nullptr, nullptr, nullptr, kAscii},
      {"C", "C", nullptr, nullptr, kAscii},
      {"installed UTF-8", "C.UTF-8", nullptr, nullptr, "UTF-8"},
      {"LC_ALL wins", "xx_XX.ISO-8859-1", "C.UTF-8", "C.UTF-8", "ISO-8859-1"},
      {"LC_CTYPE before LANG", "", "xx_XX.ISO-8859-15", "C.UTF-8", "ISO-8859-15"},
      {"LANG last", nullptr, nullptr, "xx_XX.utf8", "utf8"},
      {"a locale not installed, without a set", "xx_XX", nullptr, nullptr, kAscii},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LocaleEnvironment environment(c.all, c.ctype, c.lang);
    EXPECT_EQ(AdoptLocaleCodeset(), c.codeset);
  }
}

}  // namespace
