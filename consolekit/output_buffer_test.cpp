#include "output_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "fake_terminal.h"

namespace {

std::int64_t g_now = 0;
std::int64_t FakeNow() { return g_now; }

TEST(OutputBufferTest, BytesWaitAtMostTenMillisecondsPastAWrite) {
  FakeTerminal terminal;
  OutputBuffer out(terminal, FakeNow);
  g_now = 1'000'000'000;
  out.Append("a");
  out.FlushIfStale();
  EXPECT_EQ(terminal.sent, "");  // gathered
  g_now += 9'999'999;
  out.Append("b");
  out.FlushIfStale();
  EXPECT_EQ(terminal.sent, "");  // the oldest byte is not yet 10 ms old
  g_now += 1;
  out.FlushIfStale();
  EXPECT_EQ(terminal.sent, "ab");  // now it is: everything goes, in order
  out.Append("c");                 // a new oldest byte starts the wait again
  out.FlushIfStale();
  EXPECT_EQ(terminal.sent, "ab");
}

TEST(OutputBufferTest, FullBufferGoesAtOnce) {
  FakeTerminal terminal;
  OutputBuffer out(terminal, FakeNow);
  std::string chunk(OutputBuffer::kCapacity - 1, 'x');
  out.Append(chunk);
  EXPECT_EQ(terminal.sent.size(), 0u);
  out.Append("yz");  // does not fit: what waits goes first
  EXPECT_EQ(terminal.sent, chunk);
  out.Flush();
  EXPECT_EQ(terminal.sent, chunk + "yz");
}

// A long report reaches the terminal as it is composed, a piece each time
// another 8 KiB have gathered, in order, however much the terminal takes.
TEST(OutputBufferTest, TheTerminalIsOfferedWhatWaitsAsItGathers) {
  for (std::size_t takes : {std::size_t{0}, std::size_t{100}, std::size_t{5000}, SIZE_MAX}) {
    SCOPED_TRACE("takes " + std::to_string(takes));
    FakeTerminal terminal;
    terminal.takes = takes;
    OutputBuffer out(terminal, FakeNow);
    std::string all;
    for (int piece = 0; piece < 200; ++piece) {
      std::string bytes(1000, static_cast<char>('a' + piece % 26));
      out.Append(bytes);
      all += bytes;
      ASSERT_EQ(terminal.sent, all.substr(0, terminal.sent.size()));
      if (piece == 7) {
        EXPECT_EQ(terminal.offers, 0);  // 8000 bytes: not yet
      }
      if (piece == 8) {
        EXPECT_EQ(terminal.offers, 1);
      }
    }
    // A terminal that takes everything has had all but the last few pieces.
    if (takes == SIZE_MAX) {
      EXPECT_LT(all.size() - terminal.sent.size(), OutputBuffer::kOfferBytes + 1000);
    }
    out.Flush();
    EXPECT_EQ(terminal.sent, all);
  }
}

}  // namespace
