// Signals that come while a file operation waits or a load runs long: the
// wait goes on, and Ctrl-Break ends the program there as at a screen write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "read_to_end.h"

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
  SKIP_WHERE(kUnderWine, kSystemCallsOfWine);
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
        // While the open waits the terminal is the shell's, so that a stop
        // there is the kernel's own; it is taken again once the list comes.
        run.session->Signal(SIGTSTP);
        ASSERT_TRUE(WaitUntilStoppedWithTerminalGivenBack(*run.session)) << run.session->Text();
        run.session->Signal(SIGCONT);
        ASSERT_TRUE(run.session->WaitUntil([&] { return !run.session->JobStopped(); }));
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

// Bytes the process has read so far, by its own count.
std::size_t BytesReadBy(pid_t pid) {
  std::string io = ReadFile("/proc/" + std::to_string(pid) + "/io");
  std::size_t at = io.find("rchar: ");
  return at == std::string::npos ? 0 : std::stoul(io.substr(at + 7));
}

TEST(InterruptsE2E, CtrlCEndsAnEndlessLoad) {
  // /dev/zero is only read: an endless first line of zero bytes.
  ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", std::nullopt, {},
                 [](const std::filesystem::path& dir) {
                   std::filesystem::create_symlink("/dev/zero", dir / "WORDS.DAT");
                 });
  // Once the program has read far more than a start reads: in the load.
  ASSERT_TRUE(run.session->WaitUntil([&] { return BytesReadBy(run.session->pid()) > (64u << 20); }))
      << run.session->Text();
  run.session->Type("\x03");
  ExpectBreakDuringLoad(run);
}

// A program started with Launch::traced, stepped through its system calls.
// One still stopped when the test ends is killed with its session.
class SystemCallStepper {
 public:
  explicit SystemCallStepper(pid_t pid) : pid_(pid) {}

  // Steps on through the program's system calls, handing every signal on
  // to it, until at_call holds for a call's entry or exit, or at_signal
  // for a signal as it is taken; leaves the program stopped there. False
  // when the program ended first or the bound ran out.
  bool StepUntil(const std::function<bool(const __ptrace_syscall_info&)>& at_call,
                 const std::function<bool(int)>& at_signal = {},
                 std::chrono::milliseconds bound = PtySession::kDefaultBound) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    if (!started_) {
      // The stop at the start of the program, after its exec.
      if (!WaitForStop(deadline)) return false;
      ptrace(PTRACE_SETOPTIONS, pid_, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
      started_ = true;
    }
    for (;;) {
      if (ptrace(PTRACE_SYSCALL, pid_, nullptr, signal_to_pass_) != 0) return false;
      signal_to_pass_ = 0;
      if (!WaitForStop(deadline)) return false;
      if (WSTOPSIG(status_) != (SIGTRAP | 0x80)) {
        signal_to_pass_ = WSTOPSIG(status_);  // a signal, handed on to the program
        if (at_signal && at_signal(signal_to_pass_)) return true;
        continue;
      }
      __ptrace_syscall_info info{};
      if (ptrace(PTRACE_GET_SYSCALL_INFO, pid_, sizeof info, &info) <= 0) return false;
      if (at_call(info)) return true;
    }
  }

  // Steps on until a read of the file of this name has returned, and
  // leaves the program stopped there; the offset the read started at and
  // the bytes it got are kept.
  bool StopAfterReadOf(const std::string& file_name) {
    bool reading_the_file = false;
    return StepUntil([&](const __ptrace_syscall_info& info) {
      if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
        long call = static_cast<long>(info.entry.nr);
        reading_the_file = (call == SYS_read || call == SYS_pread64) &&
                           DescriptorNames(static_cast<int>(info.entry.args[0]), file_name);
        read_offset_ = call == SYS_pread64 ? static_cast<std::int64_t>(info.entry.args[3]) : -1;
        return false;
      }
      if (info.op == PTRACE_SYSCALL_INFO_EXIT && reading_the_file) {
        read_bytes_ = info.exit.rval;
        return true;
      }
      return false;
    });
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
  int signal_to_pass_ = 0;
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
  SKIP_WHERE(kUnderWine, kSystemCallsOfWine);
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
  SKIP_WHERE(kUnderWine, kUnixFilesUnderWine);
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
    if (ThreadsAreThePrograms()) {
      EXPECT_EQ(most_threads, 1u);
    }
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

// A stop or a Ctrl-C while the word index's biggest table is made resident
// (a list of over 8M distinct words needs one of 128 MiB, which takes a
// quarter of a second or more): it is taken between slices of that work,
// not once the whole table is resident. Told by how much of the table the
// calls that make it resident cover from the signal's coming on: the slice
// under way, and at most one more.
TEST(InterruptsE2E, AStopOrCtrlCWhileABigTableIsMadeResidentComesWithinASlice) {
  SKIP_WHERE(kUnderWine, kSystemCallsOfWine);
  constexpr long kWords = 8'500'000;
  constexpr std::uint64_t kTableBytes = std::uint64_t{128} << 20;
  constexpr std::uint64_t kMostAfterTheSignal = std::uint64_t{32} << 20;
  std::string words;
  words.reserve(static_cast<std::size_t>(kWords) * 10);
  // In an order of no pattern, so that every word goes through the index.
  for (long i = 0; i < kWords; ++i) words += std::to_string(10000000 + i * 7919 % kWords) + "\r\n";
  for (int sig : {SIGTSTP, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    // Not a job of a shell: the stop is seen as it is taken, which is all
    // that is looked at, though the kernel would then drop it.
    Launch launch;
    launch.traced = true;
    ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", words, launch);
    SystemCallStepper program(run.session->pid());
    // Up to the first call that makes part of the big table resident.
    std::uint64_t table = 0;
    std::uint64_t resident_after = 0;
    auto populating_the_table = [&](const __ptrace_syscall_info& info) {
      if (info.op != PTRACE_SYSCALL_INFO_ENTRY || info.entry.nr != SYS_madvise ||
          info.entry.args[2] != MADV_POPULATE_WRITE || table == 0 || info.entry.args[0] < table ||
          info.entry.args[0] >= table + kTableBytes) {
        return false;
      }
      // The call under way counts whole: the signal comes at its start.
      resident_after = info.entry.args[1];
      return true;
    };
    bool written_after_the_table = false;
    bool at_the_table = program.StepUntil(
        [&](const __ptrace_syscall_info& info) {
          // The table is a mapping of its own size exactly (a sanitizer's
          // runtime maps far bigger ones).
          if (info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == SYS_mmap &&
              info.entry.args[1] == kTableBytes) {
            table = 1;  // its address comes with the exit
          } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && table == 1) {
            table = static_cast<std::uint64_t>(info.exit.rval);
          }
          // The report, with the table mapped and never made resident.
          written_after_the_table =
              table > 1 && info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == SYS_write;
          return populating_the_table(info) || written_after_the_table;
        },
        {}, std::chrono::seconds(60));
    ASSERT_TRUE(at_the_table) << "no table of 128 MiB was mapped";
    if (written_after_the_table) {
      program.Release();
      run.session->Signal(SIGKILL);
      GTEST_SKIP() << "the programs under test make no table resident ahead of its use "
                      "(the portable side of the platform seam)";
    }
    if (sig == SIGTSTP) {
      run.session->Signal(SIGTSTP);
    } else {
      run.session->Type("\x03");
    }
    ASSERT_TRUE(program.WaitUntilSignalPending(sig));
    bool taken = program.StepUntil(
        [&](const __ptrace_syscall_info& info) {
          if (info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == SYS_madvise &&
              info.entry.args[2] == MADV_POPULATE_WRITE) {
            resident_after += info.entry.args[1];
          }
          // Gone: the exit after the "^C".
          return info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == SYS_exit_group;
        },
        [&](int taken_signal) { return taken_signal == SIGTSTP; }, std::chrono::seconds(60));
    EXPECT_TRUE(taken) << "the signal was never acted on";
    EXPECT_GT(resident_after, 0u);
    EXPECT_LE(resident_after, kMostAfterTheSignal);
    program.Release();
    run.session->Signal(SIGKILL);
  }
}

}  // namespace
