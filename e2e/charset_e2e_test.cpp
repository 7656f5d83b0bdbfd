// The screen and the keyboard in the terminal's own character set: UTF-8,
// the C locale's ASCII, and ISO-8859-1 both as an installed locale and as
// one the environment only names.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "cp437_reference.h"
#include "emulation.h"
#include "program_run.h"
#include "read_to_end.h"
#include "right_trimmed.h"
#include "utf8.h"

namespace {

// An ISO-8859-1 locale of the test's own making, in a folder used through
// LOCPATH; made once for all tests of this run.
const std::filesystem::path& Latin1LocaleFolder() {
  static ScopedTempDir folder;
  static bool made = [] {
    std::string command = "localedef -i en_US -f ISO-8859-1 '" +
                          (folder.path() / "en_US.ISO-8859-1").string() + "' > '" +
                          (folder.path() / "localedef.log").string() + "' 2>&1";
    return std::system(command.c_str()) == 0;
  }();
  if (!made)
    throw std::runtime_error("localedef failed: " + ReadFile(folder.path() / "localedef.log"));
  return folder.path();
}

enum class Set { kUtf8, kAscii, kLatin1, kKoi8r };

struct LocaleCase {
  const char* name;
  Set set;
  bool installed_latin1;  // through LOCPATH
  const char* lc_all;
};

const LocaleCase kLocales[] = {
    {"UTF-8", Set::kUtf8, false, "C.UTF-8"},
    {"C locale", Set::kAscii, false, "C"},
    {"ISO-8859-1 installed", Set::kLatin1, true, "en_US.ISO-8859-1"},
    {"ISO-8859-1 named only", Set::kLatin1, false, "xx_XX.ISO-8859-1"},
};

// Typed at only: a set with characters at 128 to 159.
const LocaleCase kKoi8rNamedOnly{"KOI8-R named only", Set::kKoi8r, false, "xx_XX.KOI8-R"};

// Whether the locale's set is one that only the C library's converters
// and locales make, which the emulated one lacks: the case is then left
// out under emulation, saying so.
bool NeedsConverters(const LocaleCase& locale) {
  return locale.set != Set::kUtf8 && locale.set != Set::kAscii &&
         LeftOutWhere(kCrossSysroot, locale.name, kNoConvertersInCrossSysroot);
}

// Whether the case needs a locale of another set than UTF-8: left out
// under wine, where the console has a code page instead, saying so.
bool NeedsALocale(const LocaleCase& locale) {
  return locale.set != Set::kUtf8 && LeftOutWhere(kUnderWine, locale.name, kNoLocaleOnWindows);
}

Launch LaunchIn(const LocaleCase& locale, int rows = 25) {
  Launch launch;
  launch.rows = rows;
  launch.utf8_terminal = locale.set == Set::kUtf8;
  launch.environment.emplace_back("LC_ALL", locale.lc_all);
  if (locale.installed_latin1) launch.environment.emplace_back("LOCPATH", Latin1LocaleFolder());
  return launch;
}

// The bytes a glyph goes out as, from the reference glyphs and stand-ins
// (not the product's tables). ISO-8859-1 holds exactly the first 256 code
// points, so a glyph of its printable range is its code point as one byte;
// ASCII holds the printable ones below 127; the rest are stand-ins.
std::string Sent(Set set, unsigned char byte) {
  if (set == Set::kUtf8) return ReferenceGlyph(byte);
  char32_t cp = ReferenceCodePoint(byte);
  bool own = (cp >= 0x20 && cp < 0x7F) || (set == Set::kLatin1 && cp >= 0xA0 && cp <= 0xFF);
  return std::string(1, own ? static_cast<char>(cp) : ReferenceStandIn(byte));
}

std::string Sent(Set set, std::string_view bytes) {
  std::string sent;
  for (char c : bytes) sent += Sent(set, static_cast<unsigned char>(c));
  return sent;
}

// What the screen shows for a byte, as the screen reads back in UTF-8.
std::string Shown(Set set, unsigned char byte) {
  std::string sent = Sent(set, byte);
  if (set == Set::kUtf8) return sent;
  return std::string(EncodeUtf8(static_cast<unsigned char>(sent[0])).view());
}

std::string Shown(Set set, std::string_view bytes) {
  std::string shown;
  for (char c : bytes) shown += Shown(set, static_cast<unsigned char>(c));
  return shown;
}

// In an 8-bit set no byte 128 to 159 ever reaches the terminal, and every
// byte sent is one glyph, a control the screen rules send, or part of the
// console's own sequences.
void ExpectNoC1Bytes(Set set, const std::string& output) {
  if (set == Set::kUtf8) return;
  auto c1 = std::find_if(output.begin(), output.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= 0x80 && b <= 0x9F;
  });
  EXPECT_EQ(c1, output.end()) << "a C1 byte at " << (c1 - output.begin());
}

TEST(CharsetE2E, WordListOfEveryByteInEachLocale) {
  // Every byte but the line end 13, the data end 26 and the bytes that act
  // instead of showing (7, 8, 10), ten to a line.
  std::vector<std::string> words;
  std::string word;
  for (int b = 0; b < 256; ++b) {
    if (b == 7 || b == 8 || b == 10 || b == 13 || b == 26) continue;
    word += static_cast<char>(b);
    if (word.size() == 10) words.push_back(std::exchange(word, ""));
  }
  words.push_back(word);
  words.push_back(
      "\xbe"
      "2J");  // CSI 2 J in an 8-bit terminal, were it sent as UTF-8
  std::string list;
  for (const std::string& w : words) list += w + "\r\n";
  std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  });

  for (const LocaleCase& locale : kLocales) {
    if (NeedsConverters(locale) || NeedsALocale(locale)) continue;
    SCOPED_TRACE(locale.name);
    ProgramRun w(WORDFREQ_PATH, "WORDS.DAT", list, LaunchIn(locale, 40));
    ASSERT_TRUE(w.session->WaitForText(kQuestion)) << w.session->Text();
    // The header is still there: nothing in the data cleared the screen.
    EXPECT_EQ(w.session->Row(0), "Word     Ocurrences");
    std::vector<std::string> expected;
    const bool bytes_checked = BytesAreThePrograms("the lines' bytes");
    for (const std::string& each : words) {
      expected.push_back(RightTrimmed(Shown(locale.set, each) + "          1"));
      // One byte a glyph in 8-bit sets: the line goes out exactly so.
      if (bytes_checked) {
        EXPECT_NE(w.session->output().find(Sent(locale.set, each) + "          1\r\n"),
                  std::string::npos);
      }
    }
    EXPECT_EQ(w.Rows(2, static_cast<int>(expected.size())), expected);
    ExpectNoC1Bytes(locale.set, w.session->output());
    w.session->Type("n\r");
    w.ExpectExitWithTerminalGivenBack(0);
  }
}

TEST(CharsetE2E, NamesWithAccentsAndBoxDrawingInEachLocale) {
  const std::vector<std::string> names = {"M\x9aLLER", "K\x99HLER", "\x8eRGER", "caf\x82",
                                          "\xc9\xcd\xbb\xb0\xdb"};
  std::string records;
  for (std::size_t i = 0; i < names.size(); ++i)
    records += CustomerRecordBytes(names[i], static_cast<int>(i));
  for (const LocaleCase& locale : kLocales) {
    if (NeedsConverters(locale) || NeedsALocale(locale)) continue;
    SCOPED_TRACE(locale.name);
    ProgramRun c(CUSTINDEX_PATH, "CUST.DAT", records, LaunchIn(locale));
    ASSERT_TRUE(c.session->WaitForText(kQuestion)) << c.session->Text();
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < names.size(); ++i) {
      expected.push_back("  " + std::to_string(i + 1) + "         " + std::to_string(i) +
                         "           " + Shown(locale.set, names[i]));
    }
    EXPECT_EQ(c.Rows(2, static_cast<int>(names.size())), expected);
    if (locale.set == Set::kLatin1) {
      EXPECT_EQ(c.session->Row(2), "  1         0           M\u00dcLLER");
      EXPECT_NE(c.session->output().find("caf\xe9"), std::string::npos)
          << "é goes out as Latin-1 0xE9";
    }
    ExpectNoC1Bytes(locale.set, c.session->output());
    c.session->Type("n\r");
    c.ExpectExitWithTerminalGivenBack(0);
  }
}

TEST(CharsetE2E, TypedKeysInTheLocalesSet) {
  const std::string kPrompt = std::string(kQuestion) + " ";
  struct Case {
    const char* name;
    const LocaleCase& locale;
    std::string typed;
    std::string shown;
  };
  const Case kCases[] = {
      {"latin-1 e acute", kLocales[2], "\xe9", kPrompt + "\u00e9"},
      {"latin-1 named only, e acute", kLocales[3], "\xe9", kPrompt + "\u00e9"},
      {"utf-8 e acute", kLocales[0], "\xc3\xa9", kPrompt + "\u00e9"},
      {"utf-8 bytes in latin-1 are two keys, one with a glyph", kLocales[2], "\xc3\xa1",
       kPrompt + "\u00a1"},
      {"koi8-r 128 is the line of box drawing, shown as its stand-in", kKoi8rNamedOnly, "\x80",
       kPrompt + "-"},
      {"c locale e acute is ignored", kLocales[1],
       "\xe9"
       "a",
       kPrompt + "a"},
  };
  for (const Case& c : kCases) {
    if (NeedsConverters(c.locale) || NeedsALocale(c.locale)) continue;
    SCOPED_TRACE(c.name);
    ProgramRun w(WORDFREQ_PATH, "WORDS.DAT", "w\r\n", LaunchIn(c.locale));
    ASSERT_TRUE(w.session->WaitForText(kQuestion)) << w.session->Text();
    w.session->Type(c.typed);
    EXPECT_TRUE(w.session->WaitUntil([&] { return w.session->Row(4) == c.shown; }))
        << w.session->Text();
    // Typed é is no n: another pass starts.
    w.session->Type("\r");
    ASSERT_TRUE(w.session->WaitUntil([&] {
      return w.session->Row(4) == kPrompt.substr(0, kPrompt.size() - 1);
    })) << w.session->Text();
    w.session->Type("n\r");
    w.ExpectExitWithTerminalGivenBack(0);
  }
}

TEST(CharsetE2E, EscThenALetterInOneReadErasesAndTypesTheLetter) {
  SKIP_WHERE(kUnderWine, kEscWithAKeyUnderWine);
  for (const LocaleCase& locale : {kLocales[0], kLocales[2]}) {
    if (NeedsALocale(locale)) continue;
    SCOPED_TRACE(locale.name);
    ProgramRun w(WORDFREQ_PATH, "WORDS.DAT", "w\r\n", LaunchIn(locale));
    ASSERT_TRUE(w.session->WaitForText(kQuestion)) << w.session->Text();
    w.session->Type("yes\x1bn");  // as a multiplexer hands Esc and a quick key over at once
    EXPECT_TRUE(w.session->WaitUntil([&] {
      return w.session->Row(4) == std::string(kQuestion) + " n";
    })) << w.session->Text();
    w.session->Type("\r");
    w.ExpectExitWithTerminalGivenBack(0);
  }
}

}  // namespace
