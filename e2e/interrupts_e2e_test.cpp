// Signals that come while a file operation waits or a load runs long: the
// wait goes on, and Ctrl-Break ends the program there as at a screen write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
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
    ASSERT_TRUE(run.session->WaitUntilBlockedIn(PtySession::kAnOpen)) << run.session->Text();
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
    ASSERT_TRUE(run.session->WaitUntilBlockedIn(PtySession::kAnOpen)) << "the open did not wait on";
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

// A program started with Launch::traced, stepped through its system calls.
// One still stopped when the test ends is killed with its session.
class SystemCallStepper {
 public:
  explicit SystemCallStepper(pid_t pid) : pid_(pid) {}

  // Steps on until a read of the file of this name has returned, and
  // leaves the program stopped there; the offset the read started at and
  // the bytes it got are kept. False when the program ended first or the
  // bound ran out.
  bool StopAfterReadOf(const std::string& file_name,
                       std::chrono::milliseconds bound = PtySession::kDefaultBound) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    int signal_to_pass = 0;
    if (!started_) {
      // The stop at the start of the program, after its exec.
      if (!WaitForStop(deadline)) return false;
      ptrace(PTRACE_SETOPTIONS, pid_, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
      started_ = true;
    }
    bool reading_the_file = false;
    for (;;) {
      if (ptrace(PTRACE_SYSCALL, pid_, nullptr, signal_to_pass) != 0) return false;
      signal_to_pass = 0;
      if (!WaitForStop(deadline)) return false;
      if (WSTOPSIG(status_) != (SIGTRAP | 0x80)) {
        signal_to_pass = WSTOPSIG(status_);  // a signal, handed on to the program
        continue;
      }
      __ptrace_syscall_info info{};
      if (ptrace(PTRACE_GET_SYSCALL_INFO, pid_, sizeof info, &info) <= 0) return false;
      if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
        long call = static_cast<long>(info.entry.nr);
        reading_the_file = (call == SYS_read || call == SYS_pread64) &&
                           DescriptorNames(static_cast<int>(info.entry.args[0]), file_name);
        read_offset_ = call == SYS_pread64 ? static_cast<std::int64_t>(info.entry.args[3]) : -1;
      } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && reading_the_file) {
        read_bytes_ = info.exit.rval;
        return true;
      }
    }
  }

  // Where the read began (-1 for a plain read) and what it returned.
  std::int64_t read_offset() const { return read_offset_; }
  std::int64_t read_bytes() const { return read_bytes_; }

  // Until the stopped program has a signal waiting to be taken, sent to it
  // alone or to all of it. False when the bound ran out first.
  bool WaitUntilSignalPending(int sig,
                              std::chrono::milliseconds bound = PtySession::kDefaultBound) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    const std::uint64_t bit = std::uint64_t{1} << (sig - 1);
    for (;;) {
      std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
      for (std::string line; std::getline(status, line);) {
        bool pending_line = line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0;
        if (pending_line && (std::stoull(line.substr(7), nullptr, 16) & bit) != 0) return true;
      }
      if (std::chrono::steady_clock::now() >= deadline) return false;
      timespec pause{0, 1000000};  // a millisecond between looks
      nanosleep(&pause, nullptr);
    }
  }

  // Lets the program run on untraced; a signal that came while it was
  // stopped is taken as soon as it runs.
  void Release() { ptrace(PTRACE_DETACH, pid_, nullptr, 0); }

 private:
  bool WaitForStop(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
      pid_t got = waitpid(pid_, &status_, WNOHANG);
      if (got == pid_) return WIFSTOPPED(status_);
      if (got < 0 || std::chrono::steady_clock::now() >= deadline) return false;
      timespec pause{0, 1000000};  // a millisecond between looks
      nanosleep(&pause, nullptr);
    }
  }

  bool DescriptorNames(int fd, const std::string& file_name) const {
    std::error_code error;
    auto target = std::filesystem::read_symlink(
        "/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(fd), error);
    return !error && target.filename() == file_name;
  }

  pid_t pid_;
  int status_ = 0;
  bool started_ = false;
  std::int64_t read_offset_ = -1;
  std::int64_t read_bytes_ = -1;
};

// Ctrl-C that comes while custindex works through what one read of
// CUST.DAT brought in, with no screen write to come before the next read:
// the break is looked at before that read, and the program ends there. A
// duplicate account far into the file would be reported, were the load to
// read on to it.
TEST(InterruptsE2E, CtrlCWhileCustomerRecordsLoadEndsAtTheNextRead) {
  constexpr int kRecords = 60000;
  std::string records;
  for (int i = 0; i < kRecords; ++i) records += CustomerRecordBytes("N", i);
  constexpr std::int64_t kDuplicateAt = std::int64_t{13} * kRecords;
  records += CustomerRecordBytes("AGAIN", 0);
  Launch launch;
  launch.traced = true;
  ProgramRun run(CUSTINDEX_PATH, "CUST.DAT", records, launch);
  SystemCallStepper program(run.session->pid());
  ASSERT_TRUE(program.StopAfterReadOf("CUST.DAT")) << "custindex never read CUST.DAT";
  ASSERT_GT(program.read_bytes(), 0);
  ASSERT_LT(program.read_offset() + program.read_bytes(), kDuplicateAt)
      << "the first read took in the duplicate: make the file longer";
  run.session->Type("\x03");
  bool pending = program.WaitUntilSignalPending(SIGINT);
  program.Release();
  ASSERT_TRUE(pending) << "the terminal sent no SIGINT";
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
