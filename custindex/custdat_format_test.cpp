/*
 * Checks the text and byte forms of a customer record with tables of cases. One test parses lines
 * at and just beyond the limits of account and name; the other encodes records, decodes and
 * describes them, and parses the escaped text back.
 */
#include "custdat_format.h"

#include <gtest/gtest.h>

namespace {

TEST(CustdatFormatTest, ParsesLines) {
  struct Case {
    const char* line;
    bool ok;
    int account;
    std::string name;
  };
  // A doubled backslash in these literals is a single one in the line: "\\x07" is the
  // four-character escape, "\x07" the one byte it must become.
  const Case kCases[] = {
      {"517 SMITH", true, 517, "SMITH"},
      {"-1 JONES", true, -1, "JONES"},
      {"-32768 MIN", true, -32768, "MIN"},
      {"32767 MAX", true, 32767, "MAX"},
      {"5", true, 5, ""},
      {"5 ", true, 5, ""},
      {"7 VAN DYKE", true, 7, "VAN DYKE"},
      {"8 BELL\\x07", true, 8, "BELL\x07"},
      {"9 BACK\\\\SL", true, 9, "BACK\\SL"},
      {"10 ABCDEFGHIJ", true, 10, "ABCDEFGHIJ"},
      {"11 ABCDEFGHIJK", false, 0, ""},
      {"32768 TOO", false, 0, ""},
      {"-32769 TOO", false, 0, ""},
      {"99999999999 TOO", false, 0, ""},
      {"x NAME", false, 0, ""},
      {" 5 LEADING", false, 0, ""},
      {"5x NAME", false, 0, ""},
      {"5 BAD\\q", false, 0, ""},
      {"5 BAD\\x4", false, 0, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    CustomerLine line;
    auto problem = ParseCustomerLine(c.line, line);
    EXPECT_EQ(!problem.has_value(), c.ok) << problem.value_or("");
    // A refused line may leave the output partly filled, so its fields are compared only on
    // success.
    if (c.ok) {
      EXPECT_EQ(line.account, c.account);
      EXPECT_EQ(line.name, c.name);
    }
  }
}

TEST(CustdatFormatTest, EncodedRecordsDecodeAndDescribe) {
  struct Case {
    CustomerLine line;
    std::string described;
  };
  // In the last case the length 4 counts the name's bytes, not the 14 characters that their
  // escapes take.
  const Case kCases[] = {
      {{517, "SMITH"}, "1\t517\t5\tSMITH"},
      {{-1, ""}, "1\t-1\t0\t"},
      {{-32768, "A B"}, "1\t-32768\t3\tA B"},
      {{3, "\x07\x0a\\\xe9"}, "1\t3\t4\t\\x07\\x0A\\\\\\xE9"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.described);
    auto bytes = EncodeCustomerRecord(c.line);
    unsigned char raw[13];
    std::copy(bytes.begin(), bytes.end(), raw);
    CustomerRecord record = DecodeCustomerRecord(raw);
    EXPECT_EQ(record.account, c.line.account);
    EXPECT_EQ(record.name.view(), c.line.name);
    EXPECT_EQ(DescribeRecord(1, raw), c.described);
    // What show prints parses back into the same record.
    CustomerLine again;
    std::string text = std::to_string(c.line.account) + " " + EscapeName(c.line.name);
    // The parser returns the problem, so a false result means that the line was accepted.
    ASSERT_FALSE(ParseCustomerLine(text, again));
    EXPECT_EQ(again.name, c.line.name);
  }
}

}  // namespace
