// Every signal that ends the program gives the terminal back first, and
// neither an end nor a stop cuts a glyph the program was writing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "emulation.h"
#include "program_run.h"
#include "programs_c_library.h"

namespace {

constexpr char kAutowrapOn[] = "\x1b[?7h";
constexpr char kReplacementGlyph[] = "\xEF\xBF\xBD";  // what a terminal shows for a broken glyph

Launch WithoutCoreDumps(Launch launch = {}) {
  launch.limits.emplace_back(RLIMIT_CORE, 0);
  return launch;
}

TEST(DeadlySignalsE2E, EachEndsTheProgramByItselfWithTheTerminalGivenBack) {
  SKIP_WHERE(kUnderWine, kNoPosixSignalsOnWindows);
  // SIGTERM and SIGHUP are tested with the other ways of ending.
  const std::vector<int> signals = {
      SIGQUIT,
      SIGUSR1,
      SIGUSR2,
      SIGALRM,
      SIGABRT,
      SIGXCPU,
      SIGXFSZ,
      SIGPWR,
      SIGVTALRM,
      SIGPROF,
      SIGIO,
      SIGSTKFLT,
      SIGSEGV,
      SIGBUS,
      SIGFPE,
      SIGILL,
      SIGTRAP,
      SIGSYS,
      ProgramsSigRtMin(),
      SIGRTMAX,
  };
  for (int sig : signals) {
    if (sig == ProgramsSigRtMin() &&
        LeftOutWhere(kUnderEmulation, strsignal(sig), kFirstRealTimeSignalUnderEmulation)) {
      continue;
    }
    bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL ||
                 sig == SIGTRAP || sig == SIGSYS;
    if (fault && LeftOutWhere(kUnderEmulation, strsignal(sig), kFaultSentUnderEmulation)) continue;
    SCOPED_TRACE(strsignal(sig));
    ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", "w\r\n", WithoutCoreDumps());
    ASSERT_TRUE(run.session->WaitForText(kQuestion)) << run.session->Text();
    run.session->Signal(sig);
    run.ExpectSignalEndWithTerminalGivenBack(sig);
    // Nothing written on the way out but a line end.
    EXPECT_EQ(run.session->Cursor(), std::make_pair(5, 0));
    EXPECT_EQ(run.session->Row(4), "Run this program again? (y/n)");
    EXPECT_EQ(run.Stdout(), "");
  }
}

// Distinct words made only of bytes whose glyphs are three bytes long in
// UTF-8 (box drawing and shades), so that a write cut anywhere is likely
// to cut a glyph: a report far longer than the terminal takes at once.
std::string WordsOfWideGlyphs() {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0xB0, 0xDF);
  std::string words;
  for (int i = 0; i < 20000; ++i) {
    for (int j = 0; j < 10; ++j) words += static_cast<char>(byte(random));
    words += "\r\n";
  }
  return words;
}

// The bytes before the autowrap sequence at `at` end with a whole glyph,
// and the screen shows no broken one.
void ExpectWholeGlyphBefore(const PtySession& session, std::size_t at) {
  ASSERT_NE(at, std::string::npos);
  const std::string& out = session.output();
  std::size_t lead = at;
  while (lead > 0 && (static_cast<unsigned char>(out[lead - 1]) & 0xC0) == 0x80) --lead;
  ASSERT_GT(lead, 0u);
  auto first = static_cast<unsigned char>(out[lead - 1]);
  std::size_t length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
  EXPECT_EQ(at - (lead - 1), length) << "a glyph was cut by the terminal's own sequence";
  EXPECT_EQ(session.Text().find(kReplacementGlyph), std::string::npos) << session.Text();
}

TEST(DeadlySignalsE2E, AnEndOrAStopDuringAWriteNeverSplitsAGlyph) {
  SKIP_WHERE(kUnderWine, kNoPosixSignalsOnWindows);
  const std::string words = WordsOfWideGlyphs();
  struct Case {
    const char* name;
    int sig;
  };
  const Case kCases[] = {{"end", SIGTERM}, {"stop", SIGTSTP}};
  // A write is cut at a random place each time: a few rounds of each.
  constexpr int kRounds = 5;
  for (const Case& c : kCases) {
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
      Launch launch = WithoutCoreDumps();
      launch.job_control = c.sig == SIGTSTP;
      ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", words, launch);
      PtySession& session = *run.session;
      ASSERT_TRUE(session.WaitUntil(
          [&] { return session.output().find("~~~~     ~~~~~~~~~~") != std::string::npos; }));
      // Nobody reads the terminal now: the program ends up waiting for it
      // in the middle of the report.
      ASSERT_TRUE(session.WaitUntilBlockedIn(PtySession::kAnySystemCall)) << session.Text();
      session.Signal(c.sig);
      if (c.sig == SIGTSTP) {
        ASSERT_TRUE(WaitUntilStoppedWithTerminalGivenBack(session)) << session.Text();
      } else {
        run.ExpectSignalEndWithTerminalGivenBack(c.sig);
      }
      ExpectWholeGlyphBefore(session, session.output().rfind(kAutowrapOn));
    }
  }
}

}  // namespace

namespace {

// However small the stack, a run that overflows it stops with the
// no-stack-room code and its report, and gives the terminal back: its
// settings and autowrap as they were found. A stack so small that it runs
// out before the program has taken the terminal (where the stack lies
// moves from run to run) ends the process by its fault, the terminal never
// touched.
TEST(DeadlySignalsE2E, EveryStackLimitLeavesTheTerminalSound) {
  SKIP_WHERE(kUnderWine, kResourceLimitsUnderWine);
#ifdef CONSOLE_SANITIZE
  GTEST_SKIP() << "a sanitizer build needs far more stack than these limits";
#endif
  std::string words;
  for (int i = 0; i < 20000; ++i) words += std::to_string(100000 + i * 7919 % 20000) + "\r\n";
  std::string records;
  for (int i = 0; i < 20000; ++i)
    records += CustomerRecordBytes("n", static_cast<std::int16_t>(i * 7919 % 20000));
  struct Program {
    const char* path;
    const char* file;
    const std::string& data;
    const char* explanation;
  };
  const Program kPrograms[] = {{WORDFREQ_PATH, "WORDS.DAT", words, "wordfreq: out of stack\n"},
                               {CUSTINDEX_PATH, "CUST.DAT", records, "custindex: out of stack\n"}};
  int listed = 0;
  for (const Program& p : kPrograms) {
    for (rlim_t kib = 16; kib <= 96; kib += 2) {
      SCOPED_TRACE(std::string(p.path) + " with a stack of " + std::to_string(kib) + " KiB");
      ProgramRun run(p.path, p.file, p.data, [&] {
        Launch launch = WithoutCoreDumps();
        launch.limits.emplace_back(RLIMIT_STACK, kib << 10);
        return launch;
      }());
      PtySession& session = *run.session;
      ASSERT_TRUE(session.WaitUntil([&] {
        return session.Text().find(kQuestion) != std::string::npos ||
               session.WaitForExit(std::chrono::milliseconds(0));
      })) << session.Text();
      if (session.Text().find(kQuestion) != std::string::npos) {
        ++listed;
        session.Type("n\r");
        run.ExpectExitWithTerminalGivenBack(0);
      } else if (session.output().find("\x1b[?7l") == std::string::npos) {
        ASSERT_TRUE(session.WaitForExit()) << session.Text();
        run.ExpectTerminalGivenBack();
      } else {
        run.ExpectExitWithTerminalGivenBack(202);
        EXPECT_EQ(run.Stdout(), "Runtime error 202 at 3000:00E0.\n");
        EXPECT_EQ(run.Stderr(), p.explanation);
      }
    }
  }
  // The sweep reached limits that are enough.
  EXPECT_GT(listed, 0);
}

}  // namespace

namespace {

// The lowest and highest address of a process's stack, from its map.
std::pair<std::uintptr_t, std::uintptr_t> StackOf(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find("[stack]") == std::string::npos) continue;
    std::size_t dash = line.find('-');
    return {std::stoull(line.substr(0, dash), nullptr, 16),
            std::stoull(line.substr(dash + 1), nullptr, 16)};
  }
  return {0, 0};
}

// A SIGSEGV that another process sends is no fault of the program's, even
// with an address inside its stack: it ends the program by that signal, as
// kill -SEGV does, and is never taken for the stack running out.
TEST(DeadlySignalsE2E, ASegvSentWithAnAddressInTheStackIsNoStackFailure) {
  SKIP_WHERE(kUnderWine, kNoPosixSignalsOnWindows);
  SKIP_WHERE(kUnderEmulation, kUncaughtSegvUnderEmulation);
  ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", "w\r\n", WithoutCoreDumps());
  ASSERT_TRUE(run.session->WaitForText(kQuestion)) << run.session->Text();
  auto [low, high] = StackOf(run.session->pid());
  ASSERT_LT(low, high);
  siginfo_t info{};
  info.si_signo = SIGSEGV;
  info.si_code = SI_QUEUE;  // what sigqueue sends; the kernel lets no other process send more
  info.si_addr = reinterpret_cast<void*>(high - 64);
  ASSERT_EQ(syscall(SYS_rt_sigqueueinfo, run.session->pid(), SIGSEGV, &info), 0)
      << std::strerror(errno);
  run.ExpectSignalEndWithTerminalGivenBack(SIGSEGV);
  EXPECT_EQ(run.Stdout(), "");
  EXPECT_EQ(run.Stderr(), "");
}

}  // namespace

namespace {

// A window that keeps changing size while the stack is nearly used up: the
// kernel may find no room on it to deliver the notice, and faults the
// program itself, naming no address. That is the stack running out too: the
// report for 202, never an end by SIGSEGV once the terminal was taken.
TEST(DeadlySignalsE2E, AStackThatRunsOutWhileTheWindowChangesSizeIsTheStackFailure) {
  SKIP_WHERE(kUnderWine, kResourceLimitsUnderWine);
  SKIP_WHERE(kUnderEmulation, kStackUnderEmulation);
#ifdef CONSOLE_SANITIZE
  GTEST_SKIP() << "a sanitizer build needs far more stack than these limits";
#endif
  std::string words;
  for (int i = 0; i < 20000; ++i) words += std::to_string(100000 + i * 7919 % 20000) + "\r\n";
  int stack_failures = 0;
  for (rlim_t kib = 16; kib <= 30; kib += 2) {
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE("a stack of " + std::to_string(kib) + " KiB, round " + std::to_string(round));
      Launch launch = WithoutCoreDumps();
      launch.limits.emplace_back(RLIMIT_STACK, kib << 10);
      ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", words, launch);
      PtySession& session = *run.session;
      auto ended_or_asks = [&] {
        return session.Text().find(kQuestion) != std::string::npos ||
               session.WaitForExit(std::chrono::milliseconds(0));
      };
      bool done = false;
      // A storm while nobody reads, so that it comes while the program
      // waits for the terminal deep in its work; then bursts of resizes,
      // the screen read between them, until the program asks or ends.
      for (int i = 0; i < 5000; ++i) session.Resize(25, i % 2 == 0 ? 79 : 80);
      for (int burst = 0; burst < 2000 && !done; ++burst) {
        for (int i = 0; i < 20; ++i) session.Resize(25, i % 2 == 0 ? 79 : 80);
        done = session.WaitUntil(ended_or_asks, std::chrono::milliseconds(3));
      }
      ASSERT_TRUE(done) << session.Text();
      const bool taken = session.output().find("\x1b[?7l") != std::string::npos;
      if (session.Text().find(kQuestion) != std::string::npos) {
        session.Type("n\r");
        run.ExpectExitWithTerminalGivenBack(0);
      } else if (!taken) {
        ASSERT_TRUE(session.WaitForExit());  // ran out before it took the terminal
      } else {
        ++stack_failures;
        run.ExpectExitWithTerminalGivenBack(202);
        EXPECT_EQ(run.Stdout(), "Runtime error 202 at 3000:00E0.\n");
        EXPECT_EQ(run.Stderr(), "wordfreq: out of stack\n");
      }
    }
  }
  EXPECT_GT(stack_failures, 0) << "no limit ran out of stack once the terminal was taken";
}

// Ctrl-C on a terminal that drains slowly or not at all: the program ends
// at once, the output it had queued is thrown away rather than waited for,
// and the bytes the terminal reads before the "^C" end on a whole glyph
// and a whole sequence, with no broken glyph left on the screen.
TEST(DeadlySignalsE2E, CtrlCOnASlowOrStalledTerminalNeverCutsAGlyph) {
  SKIP_WHERE(kUnderWine, kStalledTerminalUnderWine);
  const std::string words = WordsOfWideGlyphs();
  struct Case {
    const char* name;
    std::size_t bytes;  // read each 5 ms; 0: nothing until the end
  };
  const Case kCases[] = {{"slow", 100}, {"stalled", 0}};
  // Where the terminal's reading stops inside the queue is a matter of
  // chance: a few rounds of each.
  constexpr int kRounds = 5;
  for (const Case& c : kCases) {
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
      ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", words);
      PtySession& session = *run.session;
      ASSERT_TRUE(session.WaitUntil(
          [&] { return session.output().find("~~~~     ~~~~~~~~~~") != std::string::npos; }));
      session.Throttle(c.bytes, std::chrono::milliseconds(5));
      // The program ends up waiting for the terminal in the middle of the
      // report, its queue full.
      ASSERT_TRUE(session.WaitUntilBlockedIn(PtySession::kATerminalWait)) << session.Text();
      const std::size_t read_at_the_break = session.output().size();
      session.Type("\x03");
      std::optional<int> status = session.WaitForExit(std::chrono::seconds(2));
      ASSERT_TRUE(status) << "still running after a Ctrl-C";
      EXPECT_EQ(ExitCode(*status), 255);
      std::size_t caret = session.output().rfind("^C\r\n");
      ASSERT_NE(caret, std::string::npos) << session.Text();
      ExpectWholeGlyphBefore(session, caret);
      std::size_t last_escape = session.output().rfind('\x1b', caret);
      if (last_escape != std::string::npos) {
        // The last sequence before the echo is whole: ESC [ parameters and
        // a final byte.
        std::string_view tail(session.output().data() + last_escape, caret - last_escape);
        std::size_t final_byte = tail.find_first_not_of("\x1b[0123456789;?");
        EXPECT_NE(final_byte, std::string_view::npos) << "a sequence cut before ^C";
      }
      if (c.bytes != 0) {
        // What the terminal had queued (over 10 KiB on Linux) is thrown
        // away: what still arrives is the part the kernel keeps for the
        // reader (4 KiB) and the screen drawn again.
        EXPECT_LT(caret - read_at_the_break, std::size_t{8192});
      }
    }
  }
}

}  // namespace
