#include "wordlist.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "scoped_temp_dir.h"

namespace {

// Reads a list the way the loading step does: the first word without an
// end test, then batches of up to `batch` words straight from the buffer,
// and a word at a time where no batch can be had. A batch of 0 reads every
// word alone.
std::vector<std::string> ReadAll(std::string_view bytes, std::size_t batch = 0) {
  ScopedTempDir dir;
  auto path = dir.Write("WORDS.DAT", bytes);
  WordListFile file;
  EXPECT_EQ(file.Open(path.c_str()).code(), 0);
  std::vector<std::string> words;
  Str10 word;
  EXPECT_EQ(file.ReadWordLine(word).code(), 0);
  words.emplace_back(word.view());
  std::vector<Str10> taken(batch);
  for (;;) {
    if (std::size_t n = batch == 0 ? 0 : file.ReadBufferedWords(taken.data(), batch)) {
      for (std::size_t i = 0; i < n; ++i) words.emplace_back(taken[i].view());
      continue;
    }
    bool at_end = false;
    EXPECT_EQ(file.AtEndOfWords(at_end).code(), 0);
    if (at_end) break;
    EXPECT_EQ(file.ReadWordLine(word).code(), 0);
    words.emplace_back(word.view());
  }
  EXPECT_EQ(file.Close().code(), 0);
  return words;
}

// Batch sizes that end batches at every kind of place.
constexpr std::size_t kBatches[] = {0, 1, 3, 64};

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
    for (std::size_t batch : kBatches) {
      SCOPED_TRACE(std::string(c.name) + ", batch " + std::to_string(batch));
      EXPECT_EQ(ReadAll(c.bytes, batch), c.words);
      // The same bytes after a first line, where batches take them.
      std::string after = "a first line\r\n" + c.bytes;
      EXPECT_EQ(ReadAll(after, batch), ReadAll(after));
    }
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
  for (std::size_t batch : kBatches) EXPECT_EQ(ReadAll(bytes, batch), expected) << batch;
}

// A line end at each place around the end of a read, where whether an LF
// follows a CR is only known from the next read.
TEST(WordListTest, LineEndsAtTheEndOfARead) {
  const std::size_t kRead = WordListFile::kBufferSize;
  for (std::size_t cr_at = kRead - 3; cr_at <= kRead + 1; ++cr_at) {
    for (const char* next : {"\n", "\r\n", "next", "\x1a"}) {
      std::string bytes;
      while (bytes.size() + 40 < cr_at) bytes += "abc\r\n";
      bytes += std::string(cr_at - bytes.size(), 'z') + "\r" + next + "last\r\n";
      SCOPED_TRACE("CR at " + std::to_string(cr_at) + " then " + next);
      std::vector<std::string> single = ReadAll(bytes);
      for (std::size_t batch : {1u, 64u}) EXPECT_EQ(ReadAll(bytes, batch), single) << batch;
    }
  }
}

// Lists of the bytes that end lines and data, around every refill of the
// buffer: read in batches, they give what reading line by line gives.
TEST(WordListTest, BatchesReadWhatSingleLinesRead) {
  std::mt19937 random(7);
  const char kBytes[] = {'\r', '\r', '\n', '\n', 'a', 'b', 'c', 'd', 'e', 'f', '\x1a'};
  for (int list = 0; list < 6; ++list) {
    std::string bytes;
    std::size_t size = 200000 + random() % 200000;
    while (bytes.size() < size) {
      // Mostly plain lines of every length, now and then any of the bytes above.
      if (random() % 8 != 0) {
        bytes += std::string(random() % 24, static_cast<char>('g' + random() % 8)) + "\r\n";
      } else {
        char b = kBytes[random() % (sizeof kBytes - (list % 2 == 0 ? 1 : 0))];
        if (b != '\x1a' || random() % 64 == 0) bytes += b;
      }
    }
    SCOPED_TRACE("list " + std::to_string(list));
    std::vector<std::string> single = ReadAll(bytes);
    for (std::size_t batch : {1u, 64u}) EXPECT_EQ(ReadAll(bytes, batch), single) << batch;
  }
}

TEST(WordListTest, OpenFailures) {
  ScopedTempDir dir;
  WordListFile file;
  EXPECT_EQ(file.Open((dir.path() / "WORDS.DAT").c_str()).code(), 2);
  EXPECT_EQ(file.Open((dir.path() / "missing" / "WORDS.DAT").c_str()).code(), 2);
  dir.Write("plain", "x");
  EXPECT_EQ(file.Open((dir.path() / "plain" / "WORDS.DAT").c_str()).code(), 3);
  EXPECT_EQ(file.Open(dir.path().c_str()).code(), 5);  // a directory in place of the file
  auto read_only = dir.Write("WORDS.DAT", "w\r\n");
  std::filesystem::permissions(read_only, std::filesystem::perms::owner_read);
  EXPECT_EQ(file.Open(read_only.c_str()).code(), 0);  // a read-only list opens normally
  EXPECT_EQ(file.Close().code(), 0);
}

}  // namespace
