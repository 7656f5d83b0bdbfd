// Stops and continues under a real shell with job control: what the screen
// shows when the program runs on is what it showed before the stop,
// whatever the shell wrote or cleared meanwhile.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "program_exec.h"
#include "program_run.h"
#include "right_trimmed.h"

namespace {

constexpr char kPrompt[] = "$";
// Clears the terminal from the shell, as `clear` does.
constexpr char kClearFromTheShell[] = "printf '\\033[H\\033[2J'\r";

// What a person sees: every row and the cursor.
struct Seen {
  std::vector<std::string> rows;
  std::pair<int, int> cursor;
  bool operator==(const Seen&) const = default;
};

Seen SeenOn(const PtySession& session, int rows) {
  Seen seen;
  for (int row = 0; row < rows; ++row) seen.rows.push_back(session.Row(row));
  seen.cursor = session.Cursor();
  return seen;
}

std::string Shown(const Seen& seen) {
  std::string text;
  for (const std::string& row : seen.rows) text += row + "\n";
  return text + "cursor " + std::to_string(seen.cursor.first) + "," +
         std::to_string(seen.cursor.second);
}

// A list of that many distinct words, for a report that lasts.
std::string LongList(int lines) {
  std::string words;
  for (int i = 0; i < lines; ++i) words += std::to_string(1000000 + i) + "\r\n";
  return words;
}

// bash, interactive, with job control, in a directory of its own that
// holds the word list, in a terminal of rows by columns.
struct Shell {
  explicit Shell(std::string_view words, int height = 25, int width = 80) : rows(height) {
    dir.Write("WORDS.DAT", words);
    Launch launch;
    launch.program = "/bin/bash";
    launch.own_program = true;
    launch.arguments = {"--norc", "--noprofile", "-i"};
    launch.directory = dir.path();
    launch.rows = height;
    launch.columns = width;
    launch.environment = {{"PS1", "$ "}, {"HISTFILE", "/dev/null"}};
    session.emplace(launch);
  }
  ~Shell() {
    // Whatever the test left behind ends with the shell.
    session->Signal(SIGKILL);
  }

  bool AtPrompt() {
    return session->WaitUntil([&] {
      auto [row, column] = session->Cursor();
      return session->Row(row) == kPrompt && column == 2;
    });
  }
  void StartWordfreq() { session->Type(ShellCommandOf(WORDFREQ_PATH) + "\r"); }
  // Stops the program with the suspend key and clears the terminal from
  // the shell, which then shows nothing but its prompt.
  void StopAndClear() {
    session->Type("\x1a");
    ASSERT_TRUE(session->WaitForText("Stopped")) << session->Text();
    ASSERT_TRUE(AtPrompt()) << session->Text();
    session->Type(kClearFromTheShell);
    ASSERT_TRUE(session->WaitUntil([&] {
      return session->Row(0) == kPrompt && session->Row(1).empty() && session->Cursor().first == 0;
    })) << session->Text();
  }
  bool Shows(const Seen& seen) {
    return session->WaitUntil([&] { return SeenOn(*session, rows) == seen; });
  }
  int QuestionRow() const {
    for (int row = rows - 1; row >= 0; --row) {
      if (session->Row(row).starts_with(kQuestion)) return row;
    }
    return -1;
  }
  // Starts wordfreq from the prompt and types at its question; seen is the
  // screen then.
  void TypeAtTheQuestion(std::string_view typed, Seen& seen) {
    ASSERT_TRUE(AtPrompt()) << session->Text();
    StartWordfreq();
    ASSERT_TRUE(session->WaitForText(kQuestion)) << session->Text();
    session->Type(typed);
    ASSERT_TRUE(session->WaitForText(std::string("(y/n) ") + std::string(typed)))
        << session->Text();
    seen = SeenOn(*session, rows);
  }
  // Answers no and waits for the shell's prompt after the closing notice.
  void AnswerNo() {
    session->Type("\x1bn\r");
    ASSERT_TRUE(AtPrompt()) << session->Text();
  }

  int rows;
  ScopedTempDir dir;
  std::optional<PtySession> session;
};

TEST(ShellStopE2E, AtTheQuestionTheScreenAndTheAnswerComeBackAfterFg) {
  SKIP_WHERE(kUnderWine, kNoJobControlOnWindows);
  Shell shell("w\r\n");
  Seen before;
  ASSERT_NO_FATAL_FAILURE(shell.TypeAtTheQuestion("ab", before));
  ASSERT_NO_FATAL_FAILURE(shell.StopAndClear());
  shell.session->Type("fg\r");
  EXPECT_TRUE(shell.Shows(before)) << "before the stop:\n"
                                   << Shown(before) << "\nafter fg:\n"
                                   << shell.session->Text();
  // Typing goes on from the column after "ab", and wraps at the right edge.
  const int question = shell.QuestionRow();
  ASSERT_GE(question, 0) << shell.session->Text();
  shell.session->Type(std::string(70, '7'));
  ASSERT_TRUE(shell.session->WaitUntil([&] {
    return shell.session->Row(question + 1) == std::string(22, '7');
  })) << shell.session->Text();
  EXPECT_EQ(shell.session->Row(question),
            std::string(kQuestion) + " ab" + std::string(80 - 32, '7'));
  shell.AnswerNo();
}

TEST(ShellStopE2E, AStopInTheMiddleOfAReportEndsOnTheScreenOfARunWithoutOne) {
  SKIP_WHERE(kUnderWine, kNoJobControlOnWindows);
  Shell shell(LongList(20000));
  ASSERT_TRUE(shell.AtPrompt()) << shell.session->Text();
  shell.StartWordfreq();
  ASSERT_TRUE(shell.session->WaitForText(kQuestion)) << shell.session->Text();
  const Seen unstopped = SeenOn(*shell.session, shell.rows);
  shell.AnswerNo();
  shell.session->Type(kClearFromTheShell);
  ASSERT_TRUE(shell.AtPrompt()) << shell.session->Text();

  // The terminal read slowly, so that the report is still going out.
  shell.session->Throttle(512, std::chrono::milliseconds(2));
  shell.StartWordfreq();
  ASSERT_TRUE(shell.session->WaitForText("1000300")) << shell.session->Text();
  ASSERT_NO_FATAL_FAILURE(shell.StopAndClear());
  ASSERT_TRUE(shell.session->WaitForText("$")) << shell.session->Text();
  shell.session->Throttle(1 << 16);
  const std::size_t before_fg = shell.session->output().size();
  shell.session->Type("fg\r");
  EXPECT_TRUE(shell.Shows(unstopped)) << "without a stop:\n"
                                      << Shown(unstopped) << "\nafter one:\n"
                                      << shell.session->Text();
  // What the program sends first once it runs on is the whole screen drawn
  // again, not the rest of the report onto the shell's lines. (The shell
  // names the job it continues on a line of its own; the program takes the
  // terminal again first, autowrap off.)
  const std::string continued = ShellCommandOf(WORDFREQ_PATH) + "\r\n";
  std::size_t job_named = shell.session->output().find(continued, before_fg);
  ASSERT_NE(job_named, std::string::npos) << shell.session->Text();
  std::size_t first = job_named + continued.size();
  constexpr std::string_view kAutowrapOff = "\x1b[?7l";
  while (shell.session->output().compare(first, kAutowrapOff.size(), kAutowrapOff) == 0) {
    first += kAutowrapOff.size();
  }
  constexpr std::string_view kClear = "\x1b[m\x1b[H\x1b[2J";
  EXPECT_EQ(shell.session->output().substr(first, kClear.size()), kClear);
  shell.AnswerNo();
}

// A stop from outside gives the program no word before it stops: the
// shell sets the terminal as it likes meanwhile, and the program takes it
// back, raw, when it runs on.
TEST(ShellStopE2E, AfterAStopFromOutsideTheTerminalIsTakenBackRaw) {
  SKIP_WHERE(kUnderWine, kNoJobControlOnWindows);
  Shell shell("w\r\n");
  Seen before;
  ASSERT_NO_FATAL_FAILURE(shell.TypeAtTheQuestion("ab", before));
  shell.session->Signal(SIGSTOP);
  ASSERT_TRUE(shell.session->WaitForText("Stopped")) << shell.session->Text();
  ASSERT_TRUE(shell.AtPrompt()) << shell.session->Text();
  shell.session->Type(kClearFromTheShell);
  ASSERT_TRUE(shell.session->WaitUntil([&] { return shell.session->Row(1).empty(); }));
  shell.session->Type("fg\r");
  ASSERT_TRUE(shell.Shows(before)) << shell.session->Text();
  // Each key once, where the line editor puts it: neither echoed by the
  // terminal nor edited by it, and Enter a carriage return.
  shell.session->Type(
      "c\x7f"
      "d");
  const int question = shell.QuestionRow();
  ASSERT_TRUE(shell.session->WaitUntil([&] {
    return shell.session->Row(question) == std::string(kQuestion) + " abd";
  })) << shell.session->Text();
  EXPECT_EQ(shell.session->Cursor(), std::make_pair(question, 33));
  shell.AnswerNo();
}

// A window made smaller while the program was stopped: the rows down to
// the cursor come back, as many as fit, each cut at the new width, and
// what follows wraps at the new edge.
TEST(ShellStopE2E, AWindowResizedWhileStoppedIsDrawnAtItsNewSize) {
  SKIP_WHERE(kUnderWine, kNoJobControlOnWindows);
  Shell shell(LongList(40));
  Seen before;
  ASSERT_NO_FATAL_FAILURE(shell.TypeAtTheQuestion("ab", before));
  ASSERT_NO_FATAL_FAILURE(shell.StopAndClear());
  shell.session->Resize(10, 20);
  shell.session->Type("fg\r");
  // The last ten rows of the screen before, each its first 20 columns.
  Seen after;
  for (int row = shell.rows - 10; row < shell.rows; ++row) {
    after.rows.push_back(RightTrimmed(before.rows[static_cast<std::size_t>(row)].substr(0, 20)));
  }
  after.cursor = {9, 19};  // inside the narrower window
  shell.rows = 10;
  EXPECT_TRUE(shell.Shows(after)) << Shown(after) << "\nshown:\n" << shell.session->Text();
  shell.AnswerNo();
}

}  // namespace
