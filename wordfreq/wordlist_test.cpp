#include "wordlist.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scoped_temp_dir.h"

namespace {

// Reads a list the way the loading step does: the first word without an
// end test, then words while not at the end.
std::vector<std::string> ReadAll(std::string_view bytes) {
  ScopedTempDir dir;
  auto path = dir.Write("WORDS.DAT", bytes);
  WordListFile file;
  EXPECT_EQ(file.Open(path.c_str()), 0);
  std::vector<std::string> words;
  Str10 word;
  EXPECT_EQ(file.ReadWordLine(word), 0);
  words.emplace_back(word.view());
  for (;;) {
    bool at_end = false;
    EXPECT_EQ(file.AtEndOfWords(at_end), 0);
    if (at_end) break;
    EXPECT_EQ(file.ReadWordLine(word), 0);
    words.emplace_back(word.view());
  }
  EXPECT_EQ(file.Close(), 0);
  return words;
}

TEST(WordListTest, LineRules) {
  using namespace std::string_literals;
  using Words = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string bytes;
    Words words;
  };
  const Case kCases[] = {
      {"empty file is one empty word", "", {""}},
      {"only byte 26", "\x1a", {""}},
      {"crlf lines", "one\r\ntwo\r\n", {"one", "two"}},
      {"extra line end at the end is an empty word", "one\r\n\r\n", {"one", ""}},
      {"blank line in the middle", "a\r\n\r\nb", {"a", "", "b"}},
      {"last line without a line end", "one\r\ntwo", {"one", "two"}},
      {"lone cr lines", "one\rtwo\r", {"one", "two"}},
      {"lone lf is a character", "ab\ncd\r\nx", {"ab\ncd", "x"}},
      {"lf-only file is one line of ten bytes", "one\ntwo\nthree\n", {"one\ntwo\nth"}},
      {"15 characters give 10", "abcdefghijklmno\r\nxyz\r\n", {"abcdefghij", "xyz"}},
      {"exactly ten", "abcdefghij\r\n", {"abcdefghij"}},
      {"ten then cr lf", "abcdefghij\r\nk", {"abcdefghij", "k"}},
      {"byte 26 mid-file ends the data", "one\r\ntw\x1ao\r\nthree\r\n", {"one", "tw"}},
      {"byte 26 in the skipped rest", "abcdefghijkl\x1amore\r\n", {"abcdefghij"}},
      {"byte 26 right after cr", "one\r\x1a\ntwo", {"one"}},
      {"spaces and tabs count", " a \r\n\ta\r\n", {" a ", "\ta"}},
      {"zero and high bytes are characters", "a\0b\r\n\xe9\xff\r\n"s, {"a\0b"s, "\xe9\xff"}},
      {"cr cr lf", "a\r\r\nb", {"a", "", "b"}},
      {"lf lf after cr", "a\r\n\nb\r\n", {"a", "\nb"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(c.bytes), c.words);
  }
}

TEST(WordListTest, LinesAcrossTheReadBuffer) {
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 0; i < 60000; ++i) {
    std::string word = std::to_string(i * 7919 % 100000);
    bytes += word + "xxxxxxxxxxxx"[i % 12] + "\r\n";
    expected.push_back((word + "xxxxxxxxxxxx"[i % 12]).substr(0, 10));
  }
  EXPECT_EQ(ReadAll(bytes), expected);
}

TEST(WordListTest, OpenFailures) {
  ScopedTempDir dir;
  WordListFile file;
  EXPECT_EQ(file.Open((dir.path() / "WORDS.DAT").c_str()), 2);
  EXPECT_EQ(file.Open((dir.path() / "missing" / "WORDS.DAT").c_str()), 2);
  dir.Write("plain", "x");
  EXPECT_EQ(file.Open((dir.path() / "plain" / "WORDS.DAT").c_str()), 3);
  EXPECT_EQ(file.Open(dir.path().c_str()), 5);  // a directory in place of the file
  auto read_only = dir.Write("WORDS.DAT", "w\r\n");
  std::filesystem::permissions(read_only, std::filesystem::perms::owner_read);
  EXPECT_EQ(file.Open(read_only.c_str()), 0);  // a read-only list opens normally
  EXPECT_EQ(file.Close(), 0);
}

}  // namespace
