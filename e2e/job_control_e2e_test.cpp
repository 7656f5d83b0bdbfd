// Stops and continues as a shell with job control brings them: the
// terminal given back while the program is stopped, and taken again when
// it runs on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "emulation.h"
#include "program_exec.h"
#include "program_run.h"

namespace {

// Until the program, since the output read up to `from`, has given the
// terminal back and taken it again, and runs: not stopped, keys neither
// cooked nor echoed, autowrap off.
bool WaitUntilTakenAgain(PtySession& session, std::size_t from) {
  return session.WaitUntil([&] {
    const std::string& out = session.output();
    std::size_t given_back = out.find("\x1b[?7h", from);
    return given_back != std::string::npos &&
           out.find("\x1b[?7l", given_back) != std::string::npos && !session.JobStopped() &&
           (session.Settings().c_lflag & (ICANON | ECHO)) == 0;
  });
}

// A list of that many distinct words, for a report that lasts.
std::string LongReport(int lines) {
  std::string words;
  for (int i = 0; i < lines; ++i) words += std::to_string(1000000 + i) + "\r\n";
  return words;
}

// Runs body on wordfreq started under job control, at its question (a
// list of one word) and in the middle of a long report (report_lines
// distinct words).
template <typename Body>
void AtTheQuestionAndInALongReport(int report_lines, Body body) {
  const std::string long_report = LongReport(report_lines);
  for (bool in_report : {false, true}) {
    SCOPED_TRACE(in_report ? "during a long report" : "at the question");
    Launch launch;
    launch.job_control = true;
    ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", in_report ? long_report : "w\r\n", launch);
    body(run, in_report);
  }
}

// A continue that comes while the program is still giving the terminal
// back for a stop ends that stop: the program runs on, and is never left
// stopped after its last signal. The terminal takes no output meanwhile,
// so the way out waits for it: at the question, and in the middle of a
// long report, where the stop waits for a write to reach a boundary.
TEST(JobControlE2E, AContinueWhileTheTerminalIsGivenBackEndsTheStop) {
  SKIP_WHERE(kUnderWine, kNoJobControlOnWindows);
  SKIP_WHERE(kUnderEmulation, kStopsUnderEmulation);
  AtTheQuestionAndInALongReport(20000, [](ProgramRun& run, bool in_report) {
    PtySession& session = *run.session;
    if (!in_report) {
      ASSERT_TRUE(session.WaitForText(kQuestion)) << session.Text();
    } else {
      ASSERT_TRUE(session.WaitUntil(
          [&] { return session.output().find("~~~~     ~~~~~~~~~~") != std::string::npos; }));
      // Nobody reads: the report fills the terminal and waits for it.
      ASSERT_TRUE(session.WaitUntilBlockedIn(PtySession::kATerminalWait)) << session.Text();
    }
    session.FillOutputQueue();
    const std::size_t read_before_the_stop = session.output().size();
    session.Signal(SIGTSTP);
    // Its way out waits for the terminal to take the sequence that turns
    // autowrap on again.
    ASSERT_TRUE(session.WaitUntilBlockedIn(PtySession::kATimedTerminalWait)) << session.Text();
    session.Signal(SIGCONT);
    ASSERT_TRUE(WaitUntilTakenAgain(session, read_before_the_stop)) << "left stopped\n"
                                                                    << session.Text();
    ASSERT_TRUE(session.WaitForText(kQuestion)) << session.Text();
    session.Type("n\r");
    run.ExpectExitWithTerminalGivenBack(0);
  });
}

// Whether the program is back at its work after a stop and a continue: no
// stop or continue still pending, not stopped, raw mode on, and asleep in a
// wait for the terminal (for a key, or for room to write). Pending signals
// are looked at first: a stop that is still to come shows there until the
// program has acted on it.
bool RunsAgain(const PtySession& session) {
  constexpr std::uint64_t kStopOrContinue =
      (std::uint64_t{1} << (SIGTSTP - 1)) | (std::uint64_t{1} << (SIGTTIN - 1)) |
      (std::uint64_t{1} << (SIGTTOU - 1)) | (std::uint64_t{1} << (SIGCONT - 1));
  return (session.PendingSignals() & kStopOrContinue) == 0 && !session.JobStopped() &&
         (session.Settings().c_lflag & (ICANON | ECHO)) == 0 &&
         session.BlockedIn(PtySession::kATerminalWait);
}

// Sends pairs of SIGTSTP and SIGCONT, the second from none to some
// hundreds of microseconds after the first (around the moment the program
// takes the stop); after every pair the program must run on, as
// runs_again tells. One left stopped is noted, continued, and the sweep
// goes on, up to a few of them, and while still_there holds. Returns how
// many pairs were sent.
int ExpectEveryContinueToContinue(
    PtySession& session, int pairs, const std::function<bool()>& runs_again,
    const std::function<bool()>& still_there = [] { return true; }) {
  constexpr int kMostLost = 3;
  constexpr auto kRunAgainBound = std::chrono::milliseconds(2000);
  constexpr auto kLook = std::chrono::microseconds(50);
  EXPECT_TRUE(session.WaitUntilLookingEvery(kLook, runs_again)) << session.Text();
  int lost = 0;
  std::string lost_gaps;
  int pair = 0;
  for (; pair < pairs && lost < kMostLost && still_there(); ++pair) {
    const auto gap = std::chrono::microseconds(pair * 37 % 300);
    session.SignalTwice(SIGTSTP, SIGCONT, gap);
    if (session.WaitUntilLookingEvery(kLook, runs_again, kRunAgainBound)) continue;
    ++lost;
    lost_gaps += " " + std::to_string(gap.count()) + (session.JobStopped() ? "" : "?");
    session.Signal(SIGCONT);
    if (!session.WaitUntilLookingEvery(kLook, runs_again)) {
      ADD_FAILURE() << "still stopped after a second continue\n" << session.Text();
      break;
    }
  }
  EXPECT_EQ(lost, 0) << "left stopped after a continue, at gaps of (µs):" << lost_gaps;
  return pair;
}

// A continue that comes at any moment after a stop continues the program,
// at the question and in the middle of a long report that the terminal
// takes slowly.
TEST(JobControlE2E, AContinueRightAfterAStopIsNeverLost) {
  SKIP_WHERE(kUnderWine, kNoJobControlOnWindows);
  SKIP_WHERE(kUnderEmulation, kStopsUnderEmulation);
  AtTheQuestionAndInALongReport(3000000, [&](ProgramRun& run, bool in_report) {
    PtySession& session = *run.session;
    // Each pair in the report waits for the slow terminal a few times.
    const int pairs = in_report ? 1000 : 3000;
    // In the report the sweep ends with it: each continue draws the screen
    // again from its cells instead of sending the batch that was on its
    // way, so the report moves on about a batch a pair (3M lines last some
    // 700 pairs), however slowly the terminal reads.
    constexpr int kFewestInTheReport = 200;
    if (in_report) {
      // A few hundred bytes a millisecond: the program spends the report
      // writing and waiting for room.
      session.Throttle(256, std::chrono::milliseconds(1));
      ASSERT_TRUE(session.WaitUntil(
          [&] { return session.output().find("~~~~     ~~~~~~~~~~") != std::string::npos; }));
    } else {
      ASSERT_TRUE(session.WaitForText(kQuestion)) << session.Text();
    }
    auto in_the_report = [&] {
      return !in_report || session.Text().find(kQuestion) == std::string::npos;
    };
    int sent = ExpectEveryContinueToContinue(
        session, pairs, [&] { return RunsAgain(session); }, in_the_report);
    if (in_report) {
      EXPECT_GE(sent, kFewestInTheReport) << "the report ended after " << sent << " pairs";
      session.Throttle(1 << 16);
    }
    // The rest of a long report takes a while to read and draw.
    ASSERT_TRUE(session.WaitForText(kQuestion, std::chrono::seconds(60))) << session.Text();
    session.Type("n\r");
    run.ExpectExitWithTerminalGivenBack(0);
  });
}

// The same while the open of a FIFO waits for a writer, where the stop is
// let in for the kernel to carry out: no stop of the program's own throws
// a continue away there either.
TEST(JobControlE2E, AContinueWhileAFileWaitsIsNeverLost) {
  SKIP_WHERE(kUnderWine, kNoJobControlOnWindows);
  SKIP_WHERE(kUnderEmulation, kStopsUnderEmulation);
  Launch launch;
  launch.job_control = true;
  ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", std::nullopt, launch,
                 [](const std::filesystem::path& dir) {
                   ASSERT_EQ(mkfifo((dir / "WORDS.DAT").c_str(), 0644), 0);
                 });
  PtySession& session = *run.session;
  constexpr std::uint64_t kStopOrContinue =
      (std::uint64_t{1} << (SIGTSTP - 1)) | (std::uint64_t{1} << (SIGCONT - 1));
  ExpectEveryContinueToContinue(session, 3000, [&] {
    return (session.PendingSignals() & kStopOrContinue) == 0 && !session.JobStopped() &&
           session.BlockedIn(PtySession::kAnOpen);
  });
  session.Signal(SIGKILL);
}

}  // namespace

namespace {

constexpr char kPrompt[] = "shell$";

// An interactive bash on the terminal, with job control, and the program
// started from it as a user starts it; both end when the shell does.
struct ShellRun {
  explicit ShellRun(std::string_view words) {
    dir.Write("WORDS.DAT", words);
    Launch launch;
    launch.program = "/bin/bash";
    launch.own_program = true;
    launch.arguments = {"--norc", "--noprofile", "--noediting", "-i"};
    launch.directory = dir.path();
    launch.environment = {{"PS1", std::string(kPrompt) + " "}, {"HISTFILE", ""}};
    session.emplace(launch);
  }
  // Whether the shell's prompt is where the cursor is: it waits for a command.
  bool AtPrompt() {
    return session->WaitUntil(
        [&] { return session->Row(session->Cursor().first).rfind(kPrompt, 0) == 0; });
  }
  // Starts wordfreq from the shell's prompt; true once it asks its question.
  bool StartWordfreq() {
    if (!AtPrompt()) return false;
    session->Type(ShellCommandOf(WORDFREQ_PATH) + "\r");
    return session->WaitForText(kQuestion);
  }
  ScopedTempDir dir;
  std::optional<PtySession> session;
};

// The terminal's suspend key (Ctrl-Z) stops the program as SIGTSTP does:
// the shell's prompt comes back with the terminal as it was found, and fg
// brings the program back to its question, in raw mode again.
TEST(JobControlE2E, TheSuspendKeyStopsTheProgramUntilFg) {
  SKIP_WHERE(kUnderWine, kNoJobControlOnWindows);
  ShellRun shell("w\r\n");
  PtySession& session = *shell.session;
  ASSERT_TRUE(shell.StartWordfreq()) << session.Text();
  session.Type("\x1a");
  ASSERT_TRUE(WaitUntilStoppedWithTerminalGivenBack(session)) << session.Text();
  ASSERT_TRUE(shell.AtPrompt()) << session.Text();
  shell.dir.Write("WORDS.DAT", "v\r\n");  // tells the next pass from the first
  session.Type("fg\r");
  ASSERT_TRUE(WaitUntilTerminalTaken(session)) << session.Text();
  session.Type("y\r");
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.Row(2) == "v          1" && session.Row(4) == kQuestion;
  })) << session.Text();
  session.Type("n\r");
  ASSERT_TRUE(shell.AtPrompt()) << session.Text();
  ExpectTerminalGivenBack(session);
  session.Type("exit\r");
  ExpectExitWithTerminalGivenBack(session, 0);
}

// A window resized while the program is stopped, the shell in the
// foreground (so the program hears of no resize), is followed after fg.
TEST(JobControlE2E, AWindowResizedWhileStoppedIsFollowedAfterFg) {
  SKIP_WHERE(kUnderWine, kNoJobControlOnWindows);
  ShellRun shell("w\r\n");
  PtySession& session = *shell.session;
  ASSERT_TRUE(shell.StartWordfreq()) << session.Text();
  session.Signal(SIGTSTP);
  ASSERT_TRUE(WaitUntilStoppedWithTerminalGivenBack(session)) << session.Text();
  ASSERT_TRUE(shell.AtPrompt()) << session.Text();
  session.Resize(25, 15);
  shell.dir.Write("WORDS.DAT", "v\r\n");
  session.Type("fg\r");
  ASSERT_TRUE(WaitUntilTerminalTaken(session)) << session.Text();
  session.Type("y\r");
  ASSERT_TRUE(session.WaitUntil([&] { return session.Row(4) == "v          1"; }))
      << session.Text();
  EXPECT_EQ(session.Row(0), "Word     Ocurre");
  EXPECT_EQ(session.Row(1), "nces");
  session.Type("n\r");
  ASSERT_TRUE(shell.AtPrompt()) << session.Text();
  session.Type("exit\r");
  ExpectExitWithTerminalGivenBack(session, 0);
}

// A program stopped in the middle of a long report and continued in the
// background (bg) leaves the terminal to the shell: its first attempt to
// take it stops it again, and fg brings it back to finish the report.
TEST(JobControlE2E, ContinuedInTheBackgroundDuringAReportItLeavesTheTerminalToTheShell) {
  SKIP_WHERE(kUnderWine, kNoJobControlOnWindows);
  SKIP_WHERE(kUnderEmulation, kStopsUnderEmulation);
  ShellRun shell(LongReport(20000));
  PtySession& session = *shell.session;
  ASSERT_TRUE(shell.AtPrompt()) << session.Text();
  session.Type(ShellCommandOf(WORDFREQ_PATH) + "\r");
  ASSERT_TRUE(session.WaitUntil(
      [&] { return session.output().find("~~~~     ~~~~~~~~~~") != std::string::npos; }));
  // A slow terminal: the report is being written when the stop comes.
  session.Throttle(256, std::chrono::milliseconds(1));
  session.Type("\x1a");
  ASSERT_TRUE(WaitUntilStoppedWithTerminalGivenBack(session)) << session.Text();
  session.Throttle(1 << 16);
  ASSERT_TRUE(shell.AtPrompt()) << session.Text();
  const std::size_t before_bg = session.output().size();
  session.Type("bg\r");
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.output().find("wordfreq &", before_bg) != std::string::npos &&
           session.JobStopped();
  })) << session.Text();
  ExpectTerminalGivenBack(session);
  session.Type("fg\r");
  ASSERT_TRUE(session.WaitForText(kQuestion)) << session.Text();
  session.Type("n\r");
  ASSERT_TRUE(shell.AtPrompt()) << session.Text();
  session.Type("exit\r");
  ExpectExitWithTerminalGivenBack(session, 0);
}

}  // namespace
