// Signals that come while a file operation waits or a load runs long: the
// wait goes on, and Ctrl-Break ends the program there as at a screen write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

// The screen after Ctrl-Break during the load: the cleared screen, "^C"
// and a line end; no report, the terminal as it was found.
void ExpectBreakDuringLoad(ProgramRun& run) {
  SCOPED_TRACE("Ctrl-C during the load");
  run.ExpectExitWithTerminalGivenBack(255, std::chrono::seconds(5));
  EXPECT_EQ(run.session->Row(0), "^C");
  EXPECT_EQ(run.session->Cursor(), std::make_pair(1, 0));
  EXPECT_EQ(run.Stdout(), "");
}

// Gives the waiting program a writer and the words it reads.
void WriteToFifo(const std::filesystem::path& fifo, std::string_view words) {
  int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, words.data(), words.size()), static_cast<ssize_t>(words.size()));
  close(fd);
}

TEST(InterruptsE2E, SignalsWhileTheOpenOfAFifoWaits) {
  enum Event { kCtrlC, kResize, kStopAndContinue };
  struct Case {
    const char* name;
    Event event;
  };
  const Case kCases[] = {
      {"ctrl-c ends the program", kCtrlC},
      {"a resize is taken and the open waits on", kResize},
      {"a stop and continue are honoured and the open waits on", kStopAndContinue},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Launch launch;
    launch.job_control = c.event == kStopAndContinue;
    ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", std::nullopt, launch,
                   [](const std::filesystem::path& dir) {
                     ASSERT_EQ(mkfifo((dir / "WORDS.DAT").c_str(), 0644), 0);
                   });
    std::filesystem::path fifo = run.dir.path() / "WORDS.DAT";
    ASSERT_TRUE(run.session->WaitUntilBlockedIn(SYS_openat)) << run.session->Text();
    switch (c.event) {
      case kCtrlC:
        run.session->Type("\x03");
        ExpectBreakDuringLoad(run);
        continue;
      case kResize:
        run.session->Resize(25, 15);
        break;
      case kStopAndContinue:
        run.session->Signal(SIGTSTP);
        ASSERT_TRUE(WaitUntilStoppedWithTerminalGivenBack(*run.session)) << run.session->Text();
        run.session->Signal(SIGCONT);
        ASSERT_TRUE(WaitUntilTerminalTaken(*run.session)) << run.session->Text();
        break;
    }
    ASSERT_TRUE(run.session->WaitUntilBlockedIn(SYS_openat)) << "the open did not wait on";
    WriteToFifo(fifo, "w\r\n");
    ASSERT_TRUE(run.session->WaitForText(c.event == kResize ? "(y/n)" : kQuestion))
        << run.session->Text();
    if (c.event == kResize) {
      EXPECT_EQ(run.Rows(0, 2), (std::vector<std::string>{"Word     Ocurre", "nces"}));
    } else {
      EXPECT_EQ(run.session->Row(2), "w          1");
    }
    run.session->Type("n\r");
    run.ExpectExitWithTerminalGivenBack(0);
    EXPECT_EQ(run.Stdout(), "");
  }
}

TEST(InterruptsE2E, CtrlCEndsAnEndlessLoad) {
  // /dev/zero is only read: an endless first line of zero bytes.
  ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", std::nullopt, {},
                 [](const std::filesystem::path& dir) {
                   std::filesystem::create_symlink("/dev/zero", dir / "WORDS.DAT");
                 });
  ASSERT_TRUE(run.session->WaitUntil([&] {
    return run.session->output().find("\x1b[2J") != std::string::npos;
  })) << run.session->Text();
  run.session->Type("\x03");
  ExpectBreakDuringLoad(run);
}

// Bytes the process has read so far, by its own count.
std::size_t BytesReadBy(pid_t pid) {
  std::string io = ReadFile("/proc/" + std::to_string(pid) + "/io");
  std::size_t at = io.find("rchar: ");
  return at == std::string::npos ? 0 : std::stoul(io.substr(at + 7));
}

// Ctrl-C once the whole list is read, while its millions of words are
// ordered and linked: acted on there, before any of the report is written.
TEST(InterruptsE2E, CtrlCWhileALongListIsOrderedAndLinked) {
  std::string words;
  constexpr long kWords = 2000000;
  for (long i = 0; i < kWords; ++i) words += std::to_string(10000000 + i * 7919 % kWords) + "\r\n";
  ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", words);
  ASSERT_TRUE(run.session->WaitUntil(
      [&] { return BytesReadBy(run.session->pid()) >= words.size(); }, std::chrono::seconds(60)));
  run.session->Type("\x03");
  ExpectBreakDuringLoad(run);
}

// A list without end, in no order, from a FIFO, counted through the index
// when the signal comes: the program stays one thread all along, and
// Ctrl-C, an end and a fault sent from outside each end it with the
// terminal given back.
TEST(InterruptsE2E, SignalsWhileALongListIsCounted) {
  struct Case {
    const char* name;
    int sig;  // 0 for Ctrl-C typed at the terminal
  };
  const Case kCases[] = {{"ctrl-c", 0}, {"end", SIGTERM}, {"fault", SIGSEGV}};
  // The writer learns that the program has gone when the FIFO has no reader.
  struct sigaction ignore {
  }, old_pipe{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old_pipe);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Launch launch;
    launch.limits.emplace_back(RLIMIT_CORE, 0);
    ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", std::nullopt, launch,
                   [](const std::filesystem::path& dir) {
                     ASSERT_EQ(mkfifo((dir / "WORDS.DAT").c_str(), 0644), 0);
                   });
    std::atomic<std::size_t> written{0};
    std::thread writer([&, fifo = run.dir.path() / "WORDS.DAT"] {
      int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return;
      std::string chunk;
      for (unsigned i = 0; i < 50000; ++i) chunk += std::to_string(i * 7919u % 50000u) + "\r\n";
      for (ssize_t n; (n = write(fd, chunk.data(), chunk.size())) > 0;)
        written += static_cast<std::size_t>(n);
      close(fd);
    });
    // Read far past what the FIFO holds (64 KiB), the threads looked at
    // all along.
    std::size_t most_threads = 0;
    bool counting = run.session->WaitUntil([&] {
      most_threads = std::max(most_threads, ThreadsOf(run.session->pid()));
      return written.load() > (4u << 20);
    });
    EXPECT_EQ(most_threads, 1u);
    if (counting) {
      if (c.sig == 0) {
        run.session->Type("\x03");
        ExpectBreakDuringLoad(run);
      } else {
        run.session->Signal(c.sig);
        run.ExpectSignalEndWithTerminalGivenBack(c.sig);
      }
    } else {
      ADD_FAILURE() << "the list was not read";
      run.session->Signal(SIGKILL);
    }
    writer.join();
  }
  sigaction(SIGPIPE, &old_pipe, nullptr);
}

}  // namespace
