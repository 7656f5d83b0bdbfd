/*
 * Checks QuoteBytes against tables of inputs and expected quotes: first which bytes are escaped,
 * then where a long quote is cut. Each case's title goes into SCOPED_TRACE, so a failed
 * expectation names its case.
 */
#include "message_quote.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every byte that could act on a terminal, in any set, is escaped; the
// rest is as typed. Expected bytes written by hand.
TEST(MessageQuoteTest, EscapesEveryByteButPrintableAscii) {
  struct Case {
    const char* title;
    std::string bytes;
    std::string quoted;
  };
  // The C0 case gives its length, 6, because a plain literal would end at the leading NUL. The
  // literal with 9B is split before 2J, since a hex escape takes in every hex digit after it and
  // would swallow the 2.
  const Case kCases[] = {
      {"nothing", "", ""},
      {"printable ASCII, space to tilde", " AZaz09~!", " AZaz09~!"},
      {"both quotes are kept", "it's \"x\"", "it's \"x\""},
      {"a backslash is doubled", "a\\b\\\\", "a\\\\b\\\\\\\\"},
      {"an escape's own text is kept apart from a byte's", "\\x41", "\\\\x41"},
      {"C0 controls", std::string("\0\a\t\n\r\x1B", 6), "\\x00\\x07\\x09\\x0A\\x0D\\x1B"},
      {"a terminal command", "\x1B]0;owned\x07\x1B[2J", "\\x1B]0;owned\\x07\\x1B[2J"},
      {"DEL", "\x7F", "\\x7F"},
      {"C1 controls as bytes", "\x80\x9B\x9F", "\\x80\\x9B\\x9F"},
      {"upper half of an 8-bit set", "caf\xE9\xA0\xFF", "caf\\xE9\\xA0\\xFF"},
      {"UTF-8 text, each byte", "caf\xC3\xA9", "caf\\xC3\\xA9"},
      {"a C1 control in UTF-8",
       "\xC2\x9B"
       "2J",
       "\\xC2\\x9B2J"},
      {"a cut UTF-8 sequence", "\xE2\x94", "\\xE2\\x94"},
      {"lower-case hex is never written", "\xAB\xCD\xEF", "\\xAB\\xCD\\xEF"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(QuoteBytes(c.bytes), c.quoted);
    // No quote in this table is longer than kMostQuoted, so lifting the bound must change nothing.
    EXPECT_EQ(QuoteBytes(c.bytes, std::string::npos), c.quoted);
  }
}

// A quote ends after the bytes that fit whole in the bound, with "...",
// never inside an escape or a doubled backslash.
TEST(MessageQuoteTest, EndsAfterWhatFitsWithThreeDots) {
  struct Case {
    const char* title;
    std::string bytes;
    // Counts bytes of quoted text, not of input, and leaves out the dots.
    std::size_t most;
    std::string quoted;
  };
  // With a bound of 6, ABC and an escape make 3 + 4 = 7 bytes, so the quote falls back to ABC,
  // while AB and an escape make exactly 6 and stay. The same edge at 72 is met by 68 + 4 and
  // passed by 69 + 4.
  const Case kCases[] = {
      {"exactly what fits", "ABCDEF", 6, "ABCDEF"},
      {"one byte more", "ABCDEFG", 6, "ABCDEF..."},
      {"an escape that would end past the bound", "ABC\x1B", 6, "ABC..."},
      {"an escape that ends on the bound", "AB\x1B", 6, "AB\\x1B"},
      {"a doubled backslash past the bound", "ABCDE\\", 6, "ABCDE..."},
      {"a UTF-8 character cut between its escapes", "A\xC3\xA9", 6, "A\\xC3..."},
      {"a bound of nothing", "A", 0, "..."},
      {"the usual bound, 72 bytes", std::string(72, 'x'), kMostQuoted, std::string(72, 'x')},
      {"73 bytes", std::string(73, 'x'), kMostQuoted, std::string(72, 'x') + "..."},
      {"megabytes", std::string(1 << 20, 'x'), kMostQuoted, std::string(72, 'x') + "..."},
      {"an escape that ends on the usual bound", std::string(68, 'x') + "\x1B", kMostQuoted,
       std::string(68, 'x') + "\\x1B"},
      {"an escape past the usual bound", std::string(69, 'x') + "\x1B", kMostQuoted,
       std::string(69, 'x') + "..."},
      {"no bound", std::string(100, 'x'), std::string::npos, std::string(100, 'x')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(QuoteBytes(c.bytes, c.most), c.quoted);
  }
}

}  // namespace
