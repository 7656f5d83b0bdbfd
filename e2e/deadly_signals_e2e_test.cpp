// Every signal that ends the program gives the terminal back first, and
// neither an end nor a stop cuts a glyph the program was writing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <random>
#include <string>
#include <vector>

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
    SCOPED_TRACE(strsignal(sig));
    ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", "w\r\n", WithoutCoreDumps());
    ASSERT_TRUE(run.session->WaitForText(kQuestion)) << run.session->Text();
    run.session->Signal(sig);
    run.ExpectSignalEndWithTerminalGivenBack(sig);
    EXPECT_EQ(run.session->Cursor(), std::make_pair(4, 30));  // nothing written on the way out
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
