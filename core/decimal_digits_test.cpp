#include "decimal_digits.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fixed_line.h"

namespace {

// The digits against the C library's own formatting, at the edges of each
// width and type.
TEST(DecimalDigitsTest, DigitsAsTheCLibraryWritesThem) {
  const std::int64_t kSigned[] = {0, 1, -1, 9, 10, -10, 999, 1000, INT64_MAX, INT64_MIN};
  for (std::int64_t value : kSigned) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%" PRId64, value);
    char out[kMostDecimalChars];
    EXPECT_EQ(std::string(out, PutDecimal(out, value)), expected);
  }
  struct Padded {
    std::uint64_t value;
    std::size_t width;
  };
  const Padded kPadded[] = {{0, 3}, {2, 3}, {42, 3}, {203, 3}, {1234, 3}, {7, 1}, {UINT64_MAX, 20}};
  for (const Padded& c : kPadded) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%0*" PRIu64, static_cast<int>(c.width), c.value);
    SCOPED_TRACE(expected);
    char out[kMostDecimalChars];
    EXPECT_EQ(std::string(out, PutDecimal(out, c.value, c.width)), expected);
  }
}

// A fixed line cuts what does not fit and keeps its line end.
TEST(DecimalDigitsTest, AFixedLineCutsAndKeepsItsEnd) {
  char out[8];
  FixedLine line(out);
  line.Put("ab");
  line.PutHex(0x0E0, 4);
  line.PutDecimal(12345);
  EXPECT_EQ(std::string(out, line.End()), "ab00E01\n");
}

}  // namespace
