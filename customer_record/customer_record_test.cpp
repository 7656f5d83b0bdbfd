/*
 * Checks encoding and decoding of customer records against byte strings that CustomerRecordBytes
 * builds separately, so a mistake shared by both directions cannot cancel out in a round trip. The
 * first test goes from values to bytes and back. The second starts from bytes, including forms
 * such as a name length of 200 with only ten name bytes behind it.
 */
#include "customer_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "customer_record_bytes.h"

namespace {

std::string Encoded(std::string_view name, int account) {
  CustomerRecord record;
  record.name = Str10(name);
  record.account = static_cast<std::int16_t>(account);
  auto bytes = EncodeCustomerRecord(record);
  // The size is passed because a record may hold zero bytes: account 3 has a high byte of 0, which
  // would end a C string early.
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

CustomerRecord Decoded(const std::string& bytes) {
  unsigned char raw[kCustomerRecordSize];
  // Copies 13 bytes whatever the string's length, so a case must supply a whole record.
  std::memcpy(raw, bytes.data(), sizeof raw);
  return DecodeCustomerRecord(raw);
}

TEST(CustomerRecordTest, EncodesAsTheHandWrittenBytes) {
  struct Case {
    const char* title;
    std::string name;
    int account;
  };
  const Case kCases[] = {
      {"plain", "SMITH", 517},
      {"empty name", "", 0},
      {"ten bytes", "ABCDEFGHIJ", 10},
      {"every byte value may be a name byte", std::string("\0\x82\xFF\\", 4), 3},
      {"-1 is 255 255", "X", -1},
      {"most negative", "X", -32768},
      {"most positive", "X", 32767},
      {"low byte first", "X", 0x0102},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(Encoded(c.name, c.account), CustomerRecordBytes(c.name, c.account));
    CustomerRecord back = Decoded(Encoded(c.name, c.account));
    EXPECT_EQ(back.name.view(), c.name);
    EXPECT_EQ(back.account, c.account);
  }
}

TEST(CustomerRecordTest, DecodesWhatTheFormatAllows) {
  struct Case {
    const char* title;
    std::string bytes;
    std::string name;
    int account;
  };
  // Accounts are read as signed 16-bit values: 0xFFFE is 65534 unsigned, and 65534 - 65536 gives
  // the expected -2.
  const Case kCases[] = {
      {"plain", CustomerRecordBytes(5, "SMITH", 517), "SMITH", 517},
      {"bytes behind the name carry no meaning", CustomerRecordBytes(3, "ABCDEFGHIJ", 1), "ABC", 1},
      {"name length 0", CustomerRecordBytes(0, "IGNORED", 2), "", 2},
      {"name length 10", CustomerRecordBytes(10, "ABCDEFGHIJ", 3), "ABCDEFGHIJ", 3},
      {"name length above 10 shows ten bytes", CustomerRecordBytes(200, "ABCDEFGHIJ", 4),
       "ABCDEFGHIJ", 4},
      {"255 255 is -1", CustomerRecordBytes(1, "X", -1), "X", -1},
      {"two's complement", CustomerRecordBytes(1, "X", 0xFFFE), "X", -2},
      {"most negative", CustomerRecordBytes(1, "X", -32768), "X", -32768},
      {"most positive", CustomerRecordBytes(1, "X", 32767), "X", 32767},
      {"low byte first", CustomerRecordBytes(1, "X", 0x0102), "X", 258},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.title);
    CustomerRecord record = Decoded(c.bytes);
    EXPECT_EQ(record.name.view(), c.name);
    EXPECT_EQ(record.account, c.account);
  }
}

}  // namespace
