#include "str10.h"

#include <string>

#include <gtest/gtest.h>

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
TEST(Str10Test, FromFieldKeepsOnlyTheFieldsLength) {
  const unsigned char field[10] = {'a', 0xFF, 'c', 'd', 'e', 'f', 'g', 'h', 0x80, 'j'};
  for (std::size_t length = 0; length <= 12; ++length) {
    SCOPED_TRACE(length);
    std::size_t kept = length < 10 ? length : 10;
    Str10 expected(std::string_view(reinterpret_cast<const char*>(field), kept));
    Str10 text = Str10::FromField(field, length);
    EXPECT_EQ(text.view(), expected.view());
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.Hash(), expected.Hash());
  }
}

TEST(Str10Test, OrdersBytesUnsignedWithPrefixFirst) {
  using namespace std::string_literals;
  struct Case {
    std::string smaller, larger;
  };
  const Case kCases[] = {
      {"", "a"},                    // the empty word first
      {"Zebra", "apple"},           // upper case before lower case
      {"car", "cart"},              // prefix first
      {"ab"s, "ab\0"s},             // a zero byte still makes it longer
      {"ab\0"s, "ab\1"s},
      {"z", "\x80"},                // bytes compare unsigned
      {"\x7f", "\xff"},
      {"123456789", "1234567890"},
      {"123456789\x01", "123456789\x02"},  // the tenth byte decides
      {"123456789", "12345678\xff"},       // ninth byte, unsigned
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
