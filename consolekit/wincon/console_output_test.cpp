/*
 * Feeds chunks of bytes to a ConsoleOutputDecoder and compares the sink calls it makes, written
 * down as one string, with the expected string. Decode keeps one decoder for all chunks of a case,
 * so what is cut at the end of a chunk has to be completed by the next one.
 */
#include "console_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the calls as text: the UTF-16 text as its code units in hex
// where not ASCII, a line feed of its own as <L>, Home as <H>, the clear
// as <J>.
class Recorder final : public ConsoleOutputSink {
 public:
  void Text(std::u16string_view text) override {
    for (char16_t unit : text) {
      if (unit >= 0x20 && unit < 0x7F) {
        calls += static_cast<char>(unit);
      } else {
        char hex[8];
        // The longest unit, {FFFF}, takes six characters and the terminator, which fits the eight.
        std::snprintf(hex, sizeof hex, "{%X}", static_cast<unsigned>(unit));
        calls += hex;
      }
    }
    // The bar closes each Text call, so the expected strings also pin where the decoder flushed:
    // "a|{2591}z|" is two calls.
    calls += '|';
  }
  void LineFeed() override { calls += "<L>"; }
  void Home() override { calls += "<H>"; }
  void ClearWindow() override { calls += "<J>"; }

  std::string calls;
};

std::string Decode(const std::vector<std::string>& feeds) {
  ConsoleOutputDecoder decoder;
  Recorder recorder;
  for (const std::string& bytes : feeds) decoder.Feed(bytes, recorder);
  return recorder.calls;
}

TEST(ConsoleOutputTest, TheScreensBytesAreTextAndCalls) {
  struct Case {
    const char* name;
    std::vector<std::string> feeds;
    const char* calls;
  };
  // The line end cut after its 13 expects <L>, as the first feed has already handed the 13 to the
  // sink. A dropped sequence leaves no mark, not even a bar, since it does not flush the text.
  const Case cases[] = {
      {"plain text", {"Word"}, "Word|"},
      {"controls stay text, the line end among them", {"a\r\n\b\a"}, "a{D}{A}{8}{7}|"},
      {"a line feed of its own keeps the column", {"ab\ncd"}, "ab|<L>cd|"},
      {"line feeds one after another", {"\n\n"}, "<L><L>"},
      {"a line end cut between two feeds", {"a\r", "\nb"}, "a{D}|<L>b|"},
      {"the screen's clear", {"\x1b[m\x1b[H\x1b[2J"}, "<H><J>"},
      {"text around the clear", {"x\x1b[m\x1b[H\x1b[2Jy"}, "x|<H><J>y|"},
      {"glyphs as UTF-16", {"\xe2\x96\x91\xc3\xa9\xe2\x98\xba"}, "{2591}{E9}{263A}|"},
      {"a glyph cut between two feeds", {"a\xe2\x96", "\x91z"}, "a|{2591}z|"},
      {"a sequence cut between two feeds", {"a\x1b[", "2Jb"}, "a|<J>b|"},
      {"an escape cut after ESC", {"\x1b", "[H"}, "<H>"},
      {"a sequence the console ignores",
       {"\x1b[?7l"
        "ok"},
       "ok|"},
      {"a stray continuation byte is dropped", {"a\x80z"}, "az|"},
      {"a character beyond 16 bits as a pair", {"\xf0\x9f\x98\x80"}, "{D83D}{DE00}|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.feeds), c.calls);
  }
}

}  // namespace
