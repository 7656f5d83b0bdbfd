#include "str10.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(Str10Test, KeepsTheFirstTenBytes) {
  EXPECT_EQ(Str10("abcdefghijklmno").view(), "abcdefghij");
  EXPECT_EQ(Str10("").size(), 0u);
  Str10 s;
  for (char c : std::string("0123456789X")) s.Append(static_cast<unsigned char>(c));
  EXPECT_EQ(s.view(), "0123456789");
}

// A field's bytes past its length are whatever the record holds; they must
// not reach the text, its order or its hash.
TEST(Str10Test, AssignFieldKeepsOnlyTheFieldsLength) {
  const unsigned char field[10] = {'a', 0xFF, 'c', 'd', 'e', 'f', 'g', 'h', 0x80, 'j'};
  for (std::size_t length = 0; length <= 12; ++length) {
    SCOPED_TRACE(length);
    std::size_t kept = length < 10 ? length : 10;
    Str10 expected(std::string_view(reinterpret_cast<const char*>(field), kept));
    Str10 text("junk");
    text.AssignField(field, length);
    EXPECT_EQ(text.view(), expected.view());
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.Hash(), expected.Hash());
  }
}

// A padded copy ends right after the text, whatever its length, and the
// text is there byte for byte.
TEST(Str10Test, APaddedCopyEndsAfterTheText) {
  const std::string_view kTen =
      "ab\xFF"
      "defghij";
  for (std::size_t length = 0; length <= 10; ++length) {
    SCOPED_TRACE(length);
    char out[16];
    std::fill(std::begin(out), std::end(out), 'X');
    char* end = Str10(kTen.substr(0, length)).CopyPadded(out);
    EXPECT_EQ(end, out + length);
    EXPECT_EQ(std::string_view(out, length), kTen.substr(0, length));
  }
}

// An index takes the hash's low bits: texts that differ in any one place
// must still spread over them as random values would. n random values in
// a table of m slots fill 1 - e^(-n/m) of it; a weak mix fills far less.
TEST(Str10Test, HashSpreadsOverTheLowBits) {
  auto expect_spread = [](const std::vector<Str10>& texts, std::size_t slots) {
    std::vector<bool> filled(slots);
    for (const Str10& t : texts) filled[static_cast<std::size_t>(t.Hash()) & (slots - 1)] = true;
    double share = static_cast<double>(std::count(filled.begin(), filled.end(), true)) /
                   static_cast<double>(slots);
    double random = 1 - std::exp(-static_cast<double>(texts.size()) / static_cast<double>(slots));
    EXPECT_GT(share, 0.95 * random);
  };
  std::vector<Str10> first_two, last_two, lengths;
  for (unsigned i = 0; i < 65536; ++i) {
    char a = static_cast<char>(i & 0xFF), b = static_cast<char>(i >> 8);
    first_two.push_back(Str10(std::string{a, b} + "cdefgh"));
    last_two.push_back(Str10(std::string("abcdefgh") + a + b));
  }
  for (unsigned first = 0; first < 256; ++first) {
    for (std::size_t length = 1; length <= 10; ++length) {
      std::string text(length, 'x');
      text[0] = static_cast<char>(first);
      lengths.push_back(Str10(text));
    }
  }
  expect_spread(first_two, 65536);
  expect_spread(last_two, 65536);
  expect_spread(lengths, 4096);
}

TEST(Str10Test, OrdersBytesUnsignedWithPrefixFirst) {
  using namespace std::string_literals;
  struct Case {
    std::string smaller, larger;
  };
  const Case kCases[] = {
      {"", "a"},           // the empty word first
      {"Zebra", "apple"},  // upper case before lower case
      {"car", "cart"},     // prefix first
      {"ab"s, "ab\0"s},    // a zero byte still makes it longer
      {"ab\0"s, "ab\1"s},
      {"z", "\x80"},  // bytes compare unsigned
      {"\x7f", "\xff"},
      {"123456789", "1234567890"},
      {"123456789\x01", "123456789\x02"},  // the tenth byte decides
      {"123456789", "12345678\xff"},       // ninth byte, unsigned
      // The first byte that differs decides, on a processor of either
      // byte order: the bytes after it, larger the other way, do not.
      {"az", "ba"},
      {"a\xff\xff\xff\xff\xff\xff\xff", "b"},
      {"abcdefgz", "abcdefhA"},
      {"12345678\x01\xff", "12345678\x02\x01"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.smaller + " < " + c.larger);
    Str10 a(c.smaller), b(c.larger);
    EXPECT_LT(a, b);
    EXPECT_GT(b, a);
    EXPECT_NE(a, b);
  }
  EXPECT_EQ(Str10("same"), Str10("same"));
  EXPECT_EQ(Str10("0123456789abc"), Str10("0123456789xyz"));
}

}  // namespace
