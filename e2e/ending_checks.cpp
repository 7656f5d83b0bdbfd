#include "ending_checks.h"

#include <gtest/gtest.h>
#include <string.h>
#include <sys/wait.h>
#include <termios.h>

#include <optional>
#include <string>

namespace {

// A wait status in words, for failure messages.
std::string Described(int wait_status) {
  if (WIFEXITED(wait_status)) return "exit status " + std::to_string(WEXITSTATUS(wait_status));
  if (WIFSIGNALED(wait_status)) return std::string("signal ") + strsignal(WTERMSIG(wait_status));
  return "wait status " + std::to_string(wait_status);
}

bool SettingsGivenBack(const PtySession& session) {
  return SameSettings(session.Settings(), session.initial_settings());
}

// The two halves of the terminal given back, each failing on its own.
void ExpectSettingsAndAutowrapGivenBack(const PtySession& session) {
  EXPECT_TRUE(SettingsGivenBack(session)) << "the terminal settings are not those found at start";
  EXPECT_TRUE(session.AutowrapOn()) << "autowrap left off";
}

}  // namespace

void ExpectTerminalGivenBack(const PtySession& session, CheckedAt at) {
  testing::ScopedTrace trace(at.file, at.line, "the terminal given back");
  ExpectSettingsAndAutowrapGivenBack(session);
}

void ExpectExitWithTerminalGivenBack(PtySession& session, int code, std::chrono::milliseconds bound,
                                     CheckedAt at) {
  testing::ScopedTrace trace(
      at.file, at.line,
      "an end with exit status " + std::to_string(code) + " and the terminal given back");
  std::optional<int> status = session.WaitForExit(bound);
  ASSERT_TRUE(status) << "no end within " << bound.count() << " ms\n" << session.Text();
  EXPECT_EQ(ExitCode(*status), code) << "ended with " << Described(*status) << "\n"
                                     << session.Text();
  ExpectSettingsAndAutowrapGivenBack(session);
}

void ExpectSignalEndWithTerminalGivenBack(PtySession& session, int sig, CheckedAt at) {
  testing::ScopedTrace trace(
      at.file, at.line,
      std::string("an end by signal ") + strsignal(sig) + " and the terminal given back");
  std::optional<int> status = session.WaitForExit();
  ASSERT_TRUE(status) << "no end within " << PtySession::kDefaultBound.count() << " ms\n"
                      << session.Text();
  EXPECT_EQ(EndingSignal(*status), sig) << "ended with " << Described(*status) << "\n"
                                        << session.Text();
  ExpectSettingsAndAutowrapGivenBack(session);
}

bool WaitUntilStoppedWithTerminalGivenBack(PtySession& session) {
  // The program gives the terminal back before it stops itself, but the
  // bytes that turn autowrap on may still be unread when the stop shows:
  // the stop and the terminal given back are waited for together.
  return session.WaitUntil(
      [&] { return session.JobStopped() && SettingsGivenBack(session) && session.AutowrapOn(); });
}

bool WaitUntilTerminalTaken(PtySession& session) {
  return session.WaitUntil(
      [&] { return (session.Settings().c_lflag & (ICANON | ECHO)) == 0 && !session.AutowrapOn(); });
}
