/*
 * Runs WriteAll against real pipes, first with a thread draining the far end, then with a pipe
 * left full, one without a reader, and an invalid descriptor.
 */
#include "write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

#include "read_to_end.h"

namespace {

struct Pipe {
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    for (int fd : ends)
      if (fd >= 0) close(fd);
  }
  void CloseReadEnd() {
    close(ends[0]);
    // Marks the end as closed, so that the destructor does not close a number that may by then
    // name another descriptor.
    ends[0] = -1;
  }
  int ends[2] = {-1, -1};
};

// More than a pipe holds: the write goes on as the reader makes room, in
// blocking mode and, waiting for room, in non-blocking mode.
TEST(WriteAllTest, WritesEverythingAsTheReaderMakesRoom) {
  const std::string text(1 << 20, 'x');
  for (bool non_blocking : {false, true}) {
    SCOPED_TRACE(non_blocking ? "non-blocking" : "blocking");
    Pipe p;
    if (non_blocking) fcntl(p.ends[1], F_SETFL, O_NONBLOCK);
    std::string got;
    std::thread reader([&] { got = ReadToEnd(p.ends[0]); });
    EXPECT_EQ(WriteAll(p.ends[1], text), 0);
    // The reader meets end of file only once the write end is closed; joining before this would
    // wait forever.
    close(p.ends[1]);
    p.ends[1] = -1;
    reader.join();
    EXPECT_EQ(got, text);
  }
}

TEST(WriteAllTest, GivesUpWithTheFailuresErrorNumber) {
  const std::string text(1 << 20, 'x');
  {
    SCOPED_TRACE("a full pipe that nobody reads, waited on briefly");
    Pipe p;
    fcntl(p.ends[1], F_SETFL, O_NONBLOCK);
    EXPECT_EQ(WriteAll(p.ends[1], text, 10), EAGAIN);
  }
  {
    SCOPED_TRACE("a pipe with no reader");
    Pipe p;
    p.CloseReadEnd();
    // Under the default action SIGPIPE would kill the test process before the write could return
    // EPIPE.
    auto old = std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(WriteAll(p.ends[1], text), EPIPE);
    std::signal(SIGPIPE, old);
  }
  EXPECT_EQ(WriteAll(-1, "x"), EBADF);
}

}  // namespace
