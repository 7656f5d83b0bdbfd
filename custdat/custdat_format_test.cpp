#include "custdat_format.h"

#include <gtest/gtest.h>

#include <cstring>

#include "customer_record_bytes.h"
#include "message_quote.h"

namespace {

struct Raw {
  explicit Raw(const std::string& record) { std::memcpy(bytes, record.data(), sizeof bytes); }
  unsigned char bytes[kCustomerRecordSize];
};

TEST(CustdatFormatTest, ParsesLines) {
  struct Case {
    const char* line;
    bool ok;
    int account;
    std::string name;  // the code page bytes
  };
  const Case kCases[] = {
      {"517 SMITH", true, 517, "SMITH"},
      {"-1 JONES", true, -1, "JONES"},
      {"-32768 MIN", true, -32768, "MIN"},
      {"32767 MAX", true, 32767, "MAX"},
      {"5 ", true, 5, ""},
      {"7 VAN DYKE", true, 7, "VAN DYKE"},
      {"6  LEADING", true, 6, " LEADING"},
      {"8 BELL\\x07", true, 8, "BELL\x07"},
      {"9 BACK\\\\SL", true, 9, "BACK\\SL"},
      {"10 ABCDEFGHIJ", true, 10, "ABCDEFGHIJ"},
      {"12 caf\xC3\xA9", true, 12, "caf\x82"},
      {"13 \xC3\x9F\xE2\x96\x91\xC2\xA0", true, 13, "\xE1\xB0\xFF"},  // ß ░ no-break space
      {"14 \xE2\x98\xBA\xE2\x8C\x82", true, 14, "\x01\x7F"},          // ☺ and ⌂ read back
      {"15 \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", true,
       15, std::string(10, '\x82')},  // ten characters of two UTF-8 bytes each
      {"16 \\xe9", true, 16, "\xE9"},
      {"11 ABCDEFGHIJK", false, 0, ""},
      {"17 S\xC3\xB8ren", false, 0, ""},  // ø has no code page byte
      // The glyphs of the bytes show writes as \xHH read back as those bytes.
      {"18 \xE2\x80\xA2\xE2\x97\x98\xE2\x97\x8B\xE2\x97\x99\xE2\x99\xAA", true, 18,
       "\x07\x08\x09\x0A\x0D"},           // • ◘ ○ ◙ ♪
      {"19 A\tB", false, 0, ""},          // a control character
      {"20 caf\xE9", false, 0, ""},       // Latin-1, not UTF-8
      {"21 \xE0\x83\xA9", false, 0, ""},  // an overlong form of é
      {"22 \xC3", false, 0, ""},          // a cut sequence
      {"32768 TOO", false, 0, ""},
      {"-32769 TOO", false, 0, ""},
      {"99999999999 TOO", false, 0, ""},
      {"x NAME", false, 0, ""},
      {"5", false, 0, ""},  // no space: no record
      {" 5 LEADING", false, 0, ""},
      {"5x NAME", false, 0, ""},
      {"5 BAD\\q", false, 0, ""},
      {"5 BAD\\x4", false, 0, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(QuoteBytes(c.line));
    CustomerRecord record;
    auto problem = ParseCustomerLine(c.line, record);
    EXPECT_EQ(!problem.has_value(), c.ok) << problem.value_or("");
    if (c.ok) {
      EXPECT_EQ(record.account, c.account);
      EXPECT_EQ(record.name.view(), c.name);
    }
  }
}

TEST(CustdatFormatTest, ProblemsSayWhatIsWrong) {
  struct Case {
    std::string line;
    std::string problem;
  };
  const Case kCases[] = {
      {"1 ABCDEFGHIJK", "the name has 11 characters; at most 10 fit"},
      {"1 S\xC3\xB8ren",
       "\\xC3\\xB8 (U+00F8) has no code page byte; write \\xHH for a byte of its own"},
      // A control character is in the code page, written as \xHH or as its
      // glyph (ESC's is U+2190, TAB's U+25CB, DEL's U+2302); byte 0's glyph
      // is a blank, which reads as the space, so it has \x00 alone. A C1
      // control is no byte of the code page at all.
      {"1 A\x1B[2J",
       "\\x1B (U+001B) is a control character; write it as \\x1B or as its glyph \xE2\x86\x90"},
      {"1 A\tB",
       "\\x09 (U+0009) is a control character; write it as \\x09 or as its glyph \xE2\x97\x8B"},
      {"1 A\x7F",
       "\\x7F (U+007F) is a control character; write it as \\x7F or as its glyph \xE2\x8C\x82"},
      {std::string("1 A\0B", 5), "\\x00 (U+0000) is a control character; write it as \\x00"},
      {"1 A\xC2\x85",
       "\\xC2\\x85 (U+0085) has no code page byte; write \\xHH for a byte of its own"},
      {"1 caf\xE9", "the name is not UTF-8 text; write \\xHH for a byte of its own"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.problem);
    CustomerRecord record;
    EXPECT_EQ(ParseCustomerLine(c.line, record).value_or("(no problem)"), c.problem);
  }
}

TEST(CustdatFormatTest, NameTextInBothForms) {
  struct Case {
    std::string bytes;
    std::string glyphs;
    std::string raw;
  };
  const Case kCases[] = {
      {"SMITH", "SMITH", "SMITH"},
      {"A B", "A B", "A B"},
      {"caf\x82", "caf\xC3\xA9", "caf\\x82"},
      {"\\", "\\\\", "\\\\"},
      {std::string("\0\x07\x08\x09\x0A\x0D", 6), "\\x00\\x07\\x08\\x09\\x0A\\x0D",
       "\\x00\\x07\\x08\\x09\\x0A\\x0D"},
      {"\x01\x1B\x7F", "\xE2\x98\xBA\xE2\x86\x90\xE2\x8C\x82", "\\x01\\x1B\\x7F"},
      {"\xFF", "\xC2\xA0", "\\xFF"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(NameText(c.bytes, NameForm::kGlyphs), c.glyphs);
    EXPECT_EQ(NameText(c.bytes, NameForm::kRaw), c.raw);
  }
}

// A C0 or C1 control character, or DEL, in UTF-8 text.
bool HoldsControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (b < 0x20 || b == 0x7F || (b == 0xC2 && next >= 0x80 && next < 0xA0)) return true;
  }
  return false;
}

// Every byte a name can hold comes back through the text of either form.
TEST(CustdatFormatTest, EveryByteReadsBackFromBothForms) {
  for (NameForm form : {NameForm::kGlyphs, NameForm::kRaw}) {
    for (int b = 0; b < 256; ++b) {
      SCOPED_TRACE(b);
      std::string bytes(1, static_cast<char>(b));
      std::string text = NameText(bytes, form);
      EXPECT_FALSE(HoldsControl(text));
      CustomerRecord record;
      ASSERT_FALSE(ParseCustomerLine("1 " + text, record));
      EXPECT_EQ(record.name.view(), bytes);
    }
  }
}

TEST(CustdatFormatTest, RecordsAsShowAndListPrintThem) {
  struct Case {
    std::string record;
    std::string described;
    std::string listed;
  };
  const Case kCases[] = {
      {CustomerRecordBytes("SMITH", 517), "1\t517\t5\tSMITH", "517 SMITH"},
      {CustomerRecordBytes("", -1), "1\t-1\t0\t", "-1 "},
      {CustomerRecordBytes("A B", -32768), "1\t-32768\t3\tA B", "-32768 A B"},
      {CustomerRecordBytes("\x07\x0a\\\x82", 3), "1\t3\t4\t\\x07\\x0A\\\\\xC3\xA9",
       "3 \\x07\\x0A\\\\\xC3\xA9"},
      {CustomerRecordBytes(12, "ABCDEFGHIJ", 4), "1\t4\t12\tABCDEFGHIJ", "4 ABCDEFGHIJ"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.listed);
    Raw raw(c.record);
    EXPECT_EQ(DescribeRecord(1, raw.bytes, NameForm::kGlyphs), c.described);
    EXPECT_EQ(ListRecord(raw.bytes, NameForm::kGlyphs), c.listed);
    // The listed line reads back into the same record.
    CustomerRecord again;
    ASSERT_FALSE(ParseCustomerLine(c.listed, again));
    CustomerRecord record = DecodeCustomerRecord(raw.bytes);
    EXPECT_EQ(again.name, record.name);
    EXPECT_EQ(again.account, record.account);
  }
}

}  // namespace
