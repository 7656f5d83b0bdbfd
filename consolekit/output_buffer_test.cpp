#include "output_buffer.h"

#include <string>

#include <gtest/gtest.h>

#include "fake_terminal.h"

namespace {

long g_now = 0;
long FakeNow() { return g_now; }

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
  out.Append("c");                  // a new oldest byte starts the wait again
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

}  // namespace
