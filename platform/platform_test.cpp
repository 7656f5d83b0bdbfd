// Each part of the seam as the build chose it: the system's own form, or
// the portable one where CONSOLE_PORTABLE_PLATFORM asks for it.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "arena_memory.h"
#include "descriptor_links.h"
#include "descriptor_wait.h"
#include "ending_signals.h"
#include "error_text.h"
#include "held_signal_watch.h"
#include "stack_top.h"

namespace {

constexpr std::size_t kPage = 4096;

TEST(PlatformTest, AnArenaBlockKeepsItsBytesAsItGrows) {
  std::size_t bytes = 16 * kPage;
  auto* block = static_cast<unsigned char*>(MapArenaMemory(bytes));
  ASSERT_NE(block, nullptr);
  for (std::size_t i = 0; i < bytes; ++i) ASSERT_EQ(block[i], 0);
  for (std::size_t i = 0; i < bytes; ++i) block[i] = static_cast<unsigned char>(i * 7);
  // A page taken just after the block makes the next growth move it.
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    void* neighbour = round % 2 == 0 ? MapArenaMemory(kPage) : nullptr;
    std::size_t grown_bytes = bytes * 2;
    auto* grown = static_cast<unsigned char*>(GrowArenaMemory(block, bytes, grown_bytes));
    ASSERT_NE(grown, nullptr);
    for (std::size_t i = 0; i < bytes; ++i)
      ASSERT_EQ(grown[i], static_cast<unsigned char>(i * 7)) << "byte " << i;
    for (std::size_t i = bytes; i < grown_bytes; ++i) ASSERT_EQ(grown[i], 0) << "byte " << i;
    for (std::size_t i = bytes; i < grown_bytes; ++i) grown[i] = static_cast<unsigned char>(i * 7);
    if (neighbour != nullptr) ReleaseMemoryBlock(neighbour, kPage);
    block = grown;
    bytes = grown_bytes;
  }
  ReleaseMemoryBlock(block, bytes);
}

// A word index takes a zero slot as empty: a table block must be zero
// when new, a page and one that spans huge pages alike, also where the
// system hands back the pages of a block written and given back just
// before.
TEST(PlatformTest, ATableBlockIsZeroWhenNew) {
  for (std::size_t bytes : {kPage, std::size_t{3} << 20}) {
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(std::to_string(bytes) + " bytes, round " + std::to_string(round));
      auto* block = static_cast<unsigned char*>(MapTableMemory(bytes));
      ASSERT_NE(block, nullptr);
      for (std::size_t i = 0; i < bytes; ++i) ASSERT_EQ(block[i], 0) << "byte " << i;
      std::memset(block, 0x5A, bytes);
      ReleaseMemoryBlock(block, bytes);
    }
  }
}

TEST(PlatformTest, ErrorTextsInTheCLibrarysWords) {
  char room[128];
  struct Case {
    int error;
    const char* text;
  };
  const Case kCases[] = {{ENOENT, "No such file or directory"},
                         {EACCES, "Permission denied"},
                         {EISDIR, "Is a directory"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const char* text = ErrorText(c.error, room, sizeof room);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, c.text);
  }
}

TEST(PlatformTest, TheMainStacksTopLiesAboveItsFrames) {
  int here = 0;
  auto address = reinterpret_cast<std::uintptr_t>(&here);
  std::uintptr_t top = MainStackTop();
  if (top == 0) GTEST_SKIP() << "the system tells no stack top";
  EXPECT_GT(top, address);
  EXPECT_LT(top - address, std::uintptr_t{64} << 20);
}

TEST(PlatformTest, DescriptorFoldersAreKnownAndOthersAreNot) {
  EXPECT_TRUE(LinksNameDescriptors("/proc/self/fd"));
  EXPECT_TRUE(LinksNameDescriptors("/dev/fd"));
  EXPECT_FALSE(LinksNameDescriptors("/tmp"));
  EXPECT_FALSE(LinksNameDescriptors("/dev"));
  EXPECT_FALSE(LinksNameDescriptors("/no/such/folder"));
}

TEST(PlatformTest, EndingSignalsAreEachNamedOnceWithoutTheFaults) {
  static std::multiset<int> seen;
  seen.clear();
  ForEachEndingSignal([](int sig) { seen.insert(sig); });
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGPROF}) {
    SCOPED_TRACE(sig);
    EXPECT_EQ(seen.count(sig), 1u);
  }
  for (int sig : {SIGINT, SIGKILL, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGCHLD,
                  SIGWINCH, SIGTSTP, SIGCONT, SIGPIPE}) {
    SCOPED_TRACE(sig);
    EXPECT_EQ(seen.count(sig), 0u);
  }
  // Linux has them all, whichever side of the seam names them.
  for (int sig : {SIGPWR, SIGSTKFLT, SIGIO, SIGRTMIN, SIGRTMAX}) {
    SCOPED_TRACE(sig);
    EXPECT_EQ(seen.count(sig), 1u);
  }
}

volatile sig_atomic_t g_woken = 0;
void OnUsr1(int) { g_woken = 1; }

TEST(PlatformTest, TheWaitEndsWhenReadyAtTheLimitOrOnASignalItLetsIn) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  timespec short_limit{0, 20'000'000};
  // Nothing to read: the limit passes. Room to write: ready at once.
  EXPECT_EQ(WaitForDescriptorOrSignal(ends[0], Readiness::kToRead, -1, &short_limit, nullptr), 0);
  EXPECT_GT(WaitForDescriptorOrSignal(ends[1], Readiness::kToWrite, -1, &short_limit, nullptr), 0);
  ASSERT_EQ(write(ends[1], "x", 1), 1);
  EXPECT_GT(WaitForDescriptorOrSignal(ends[0], Readiness::kToRead, -1, nullptr, nullptr), 0);

  // A signal held before the wait and let in by its mask wakes it.
  struct sigaction action {};
  action.sa_handler = OnUsr1;
  sigemptyset(&action.sa_mask);
  struct sigaction old_action {};
  ASSERT_EQ(sigaction(SIGUSR1, &action, &old_action), 0);
  sigset_t usr1, old;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  ASSERT_EQ(sigprocmask(SIG_BLOCK, &usr1, &old), 0);
  g_woken = 0;
  raise(SIGUSR1);
  EXPECT_EQ(g_woken, 0);
  sigset_t letting_in = old;
  sigdelset(&letting_in, SIGUSR1);
  timespec long_limit{10, 0};
  char byte;
  ASSERT_EQ(read(ends[0], &byte, 1), 1);
  errno = 0;
  EXPECT_EQ(WaitForDescriptorOrSignal(ends[0], Readiness::kToRead, -1, &long_limit, &letting_in),
            -1);
  EXPECT_EQ(errno, EINTR);
  EXPECT_EQ(g_woken, 1);
  // The mask is the caller's again afterwards.
  sigset_t now;
  sigprocmask(SIG_SETMASK, nullptr, &now);
  EXPECT_EQ(sigismember(&now, SIGUSR1), 1);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  sigaction(SIGUSR1, &old_action, nullptr);
  close(ends[0]);
  close(ends[1]);
}

// A signal that stays held wakes no wait by itself: its watch does, while
// it is pending, and leaves it pending.
TEST(PlatformTest, AHeldSignalWakesAWaitThroughItsWatchAndStaysPending) {
  sigset_t usr2, old;
  sigemptyset(&usr2);
  sigaddset(&usr2, SIGUSR2);
  ASSERT_EQ(sigprocmask(SIG_BLOCK, &usr2, &old), 0);
  int watch = WatchHeldSignal(SIGUSR2);
  if (watch < 0) {
    sigprocmask(SIG_SETMASK, &old, nullptr);
    GTEST_SKIP() << "this side of the seam has no watch: waiters look for themselves";
  }
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  timespec short_limit{0, 20'000'000};
  // Nothing pending: nothing to read, and the watch is quiet.
  EXPECT_EQ(WaitForDescriptorOrSignal(ends[0], Readiness::kToRead, watch, &short_limit, nullptr),
            0);
  raise(SIGUSR2);
  timespec long_limit{10, 0};
  for (Readiness want : {Readiness::kToRead, Readiness::kToWrite}) {
    int fd = want == Readiness::kToRead ? ends[0] : -1;
    if (fd < 0) {
      // A terminal waited on to write and full: a pipe's write end that
      // has no room.
      ASSERT_EQ(fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
      char fill[4096] = {};
      while (write(ends[1], fill, sizeof fill) > 0) {
      }
      fd = ends[1];
    }
    EXPECT_GT(WaitForDescriptorOrSignal(fd, want, watch, &long_limit, nullptr), 0);
  }
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGUSR2), 1);
  // Taken by the mask's owner as it chooses: here, waited for.
  int taken = 0;
  EXPECT_EQ(sigwait(&usr2, &taken), 0);
  EXPECT_EQ(taken, SIGUSR2);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  close(watch);
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
