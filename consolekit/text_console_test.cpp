#include "text_console.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "break_flag.h"
#include "fake_terminal.h"
#include "process_ended.h"
#include "run_again.h"

namespace {

constexpr std::string_view kQuestion = "Run this program again? (y/n) ";

struct ConsoleFixture {
  ConsoleFixture() : console(terminal, ThrowProcessEnded) {}
  FakeTerminal terminal;
  TextConsole console;
};

TEST(RunAgainPromptTest, AnswerIsTheFirstCharacterOfTheLine) {
  // Every row is followed by the line "z", so the question asked next reads
  // what the skip left: a skip that stops short or goes too far shows there.
  struct Case {
    const char* name;
    std::string typed;
    unsigned char answer;
    unsigned char next_answer;
  };
  const Case kCases[] = {
      {"n", "n\r", 'n', 'z'},
      {"N", "N\r", 'N', 'z'},
      {"no", "no\r", 'n', 'z'},
      {"Nope", "Nope\r", 'N', 'z'},
      {"y", "y\r", 'y', 'z'},
      {"yes", "yes\r", 'y', 'z'},
      {"x", "x\r", 'x', 'z'},
      {"space before n", " n\r", ' ', 'z'},
      {"rest of a line is never a later answer", "yn\rnext\r", 'y', 'n'},
      {"empty line: one more line is read and ignored", "\rn\ry\r", 13, 'y'},
      {"empty line, then an empty line to ignore", "\r\ry\r", 13, 'y'},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ConsoleFixture f;
    f.terminal.Type(c.typed + "z\r");
    EXPECT_EQ(RunAgainPrompt(f.console), c.answer);
    EXPECT_EQ(RunAgainPrompt(f.console), c.next_answer);
  }
}

TEST(RunAgainPromptTest, QuestionIsOnTheScreenBeforeTheWait) {
  ConsoleFixture f;
  f.terminal.Type("ab\x7f\r");
  RunAgainPrompt(f.console);
  f.console.Flush();
  EXPECT_EQ(f.terminal.sent, std::string(kQuestion) + "ab\b \b\r\n");
}

TEST(RunAgainPromptTest, EraseStopsAtTheFirstColumnOfTheScreenLine) {
  FakeTerminal terminal({32, 25});
  TextConsole console(terminal, ThrowProcessEnded);
  terminal.Type("abc\x1b");  // the question takes 30 columns: "ab" wraps "c" to the next line
  terminal.Pause();
  terminal.Type("n\r");
  EXPECT_EQ(RunAgainPrompt(console), 'n');
  console.Flush();
  EXPECT_EQ(terminal.sent, std::string(kQuestion) + "ab\r\nc" + "\b \b" + " \b" + " \b" + "n\r\n");
}

TEST(TextConsoleTest, WriteWithLeadingSpaces) {
  ConsoleFixture f;
  f.console.Write("Ocurrences", 5);
  f.console.Flush();
  EXPECT_EQ(f.terminal.sent, "     Ocurrences");
}

TEST(TextConsoleTest, BreakAtAWriteEndsWith255AfterCaretC) {
  // What was gathered goes first if the terminal takes it at once; a
  // terminal that does not has it dropped, and its own queue thrown away.
  struct Case {
    const char* name;
    std::size_t takes;
    std::string sent;
    int output_discards;
  };
  const Case kCases[] = {
      {"a terminal that takes everything", SIZE_MAX, "abcd^C\r\n", 0},
      // What the terminal still shows of dropped output may end anywhere:
      // the screen is drawn again whole (written at the bottom row, where a
      // shell leaves the cursor) before the ^C.
      {"a terminal that takes two bytes now", 2,
       "ab\x1b[m\x1b[H\x1b[2J\x1b[25;1Habcd\x1b[25;5H^C\r\n", 1},
      {"a terminal that takes nothing now", 0, "\x1b[m\x1b[H\x1b[2J\x1b[25;1Habcd\x1b[25;5H^C\r\n",
       1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ConsoleFixture f;
    f.terminal.takes = c.takes;
    f.terminal.Type("typed ahead");
    f.console.Write("abc");
    NoteBreak();
    try {
      f.console.Write("d");
      FAIL() << "did not end";
    } catch (const ProcessEnded& ended) {
      EXPECT_EQ(ended.status, 255);
    }
    EXPECT_EQ(f.terminal.sent, c.sent);
    EXPECT_EQ(f.terminal.output_discards, c.output_discards);
    EXPECT_EQ(f.terminal.discards, 1);
    EXPECT_EQ(f.terminal.pending(), 0u);
    EXPECT_FALSE(BreakPending());
  }
}

TEST(TextConsoleTest, BreakAtTheQuestionShowsCaretCBehindTheTypedText) {
  ConsoleFixture f;
  f.terminal.takes = SIZE_MAX;  // the question is on the screen at once
  f.terminal.Type("ye");
  f.terminal.Pause();  // the fake wakes the wait here, as a real Ctrl-Break would
  NoteBreak();         // noted before the read: the read itself must report it
  try {
    RunAgainPrompt(f.console);
    FAIL() << "did not end";
  } catch (const ProcessEnded& ended) {
    EXPECT_EQ(ended.status, 255);
  }
  // The flag was set before the first key read, so nothing typed is echoed.
  EXPECT_EQ(f.terminal.sent, std::string(kQuestion) + "^C\r\n");
}

// After a stop the terminal shows what the shell left: the console draws its
// screen again at its next write or key, the answer typed so far with it,
// and editing goes on from the same column.
TEST(TextConsoleTest, TheScreenComesBackWhenTheTerminalIsTakenAgain) {
  ConsoleFixture f;
  f.console.Clear();
  f.console.Write("w 1\r\n");
  f.terminal.Type("ab");
  f.terminal.Pause();
  f.terminal.Type("\bc\r");
  f.console.Write("?");
  f.console.Flush();
  f.terminal.sent.clear();
  f.terminal.TakeAgain();
  // The keys typed before the stop are read after the screen came back.
  EXPECT_EQ(f.console.ReadChar(), 'a');
  EXPECT_EQ(f.terminal.sent, "\x1b[m\x1b[H\x1b[2J\x1b[1;1Hw 1\x1b[2;1H?\x1b[2;2Hab\b \bc");
  f.terminal.sent.clear();
  f.terminal.TakeAgain();
  f.console.Write("x");
  f.console.Flush();
  // The line end of the answer is in the cells, though it had not gone out.
  EXPECT_EQ(f.terminal.sent, "\x1b[m\x1b[H\x1b[2J\x1b[1;1Hw 1\x1b[2;1H?ac\x1b[3;1Hx");
}

TEST(TextConsoleTest, ResizeTakesEffectAtTheNextWrite) {
  FakeTerminal terminal({80, 25});
  TextConsole console(terminal, ThrowProcessEnded);
  terminal.Resize({4, 25});
  console.Write("abcdef");
  console.Flush();
  EXPECT_EQ(terminal.sent, "abcd\r\nef");
}

}  // namespace
