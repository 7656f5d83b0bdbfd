// Stops and continues as a shell with job control brings them: the
// terminal given back while the program is stopped, and taken again when
// it runs on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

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

// A continue that comes while the program is still giving the terminal
// back for a stop ends that stop: the program runs on, and is never left
// stopped after its last signal. The terminal takes no output meanwhile,
// so the way out waits for it: at the question, and in the middle of a
// long report, where the stop waits for a write to reach a boundary.
TEST(JobControlE2E, AContinueWhileTheTerminalIsGivenBackEndsTheStop) {
  std::string long_report;
  for (int i = 0; i < 20000; ++i) long_report += std::to_string(100000 + i) + "\r\n";
  struct Case {
    const char* name;
    std::string words;
  };
  const Case kCases[] = {{"at the question", "w\r\n"}, {"during a long report", long_report}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Launch launch;
    launch.job_control = true;
    ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", c.words, launch);
    PtySession& session = *run.session;
    if (c.words.size() < 10) {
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
  }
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
    session->Type(std::string(WORDFREQ_PATH) + "\r");
    return session->WaitForText(kQuestion);
  }
  ScopedTempDir dir;
  std::optional<PtySession> session;
};

// The terminal's suspend key (Ctrl-Z) stops the program as SIGTSTP does:
// the shell's prompt comes back with the terminal as it was found, and fg
// brings the program back to its question, in raw mode again.
TEST(JobControlE2E, TheSuspendKeyStopsTheProgramUntilFg) {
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

}  // namespace
