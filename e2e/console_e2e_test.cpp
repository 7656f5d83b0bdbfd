// The console's own behaviour, seen where the user sees it.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "cp437_reference.h"
#include "program_run.h"
#include "right_trimmed.h"

namespace {

constexpr char kNoticeEnd[] = "Especially for Programmers.";
constexpr int kQuestionColumns = 30;

struct Wordfreq : ProgramRun {
  explicit Wordfreq(std::optional<std::string_view> words, Launch launch = {})
      : ProgramRun(WORDFREQ_PATH, "WORDS.DAT", words, launch) {}
  bool AtQuestion() { return session->WaitForText(kQuestion); }
  bool Shows(std::string_view text) { return session->WaitForText(text); }
};

TEST(ScreenE2E, EveryByteShowsAsItsGlyph) {
  // Names of ten bytes each, through every byte value that shows a glyph.
  std::vector<int> shown;
  for (int b = 0; b < 256; ++b) {
    if (b != 7 && b != 8 && b != 10 && b != 13) shown.push_back(b);
  }
  std::string records;
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < shown.size(); i += 10) {
    std::string name, glyphs;
    for (std::size_t j = i; j < i + 10 && j < shown.size(); ++j) {
      name += static_cast<char>(shown[j]);
      glyphs += ReferenceGlyph(static_cast<unsigned char>(shown[j]));
    }
    int account = static_cast<int>(i / 10);
    records += CustomerRecordBytes(name, account);
    std::string index = std::to_string(account + 1);
    expected.push_back(RightTrimmed("  " + index + "         " + std::to_string(account) +
                                    "           " + glyphs));
  }
  Launch tall;
  tall.rows = 40;
  ProgramRun c(CUSTINDEX_PATH, "CUST.DAT", records, tall);
  ASSERT_TRUE(c.session->WaitForText(kQuestion)) << c.session->Text();
  EXPECT_EQ(c.Rows(2, static_cast<int>(expected.size())), expected);
  if (!LeftOutWhere(kUnderWine, "the bells", kNoBellUnderWine)) {
    EXPECT_EQ(c.session->bells(), 0);
  }
}

TEST(ScreenE2E, ActingBytes) {
  struct Case {
    const char* name;
    std::string word;
    std::vector<std::string> rows;  // from row 2
    int bells;
  };
  const Case kCases[] = {
      {"line feed continues below in the same column", "ab\ncd", {"ab", "  cd          1"}, 0},
      {"bell rings and shows nothing", "a\ab", {"ab          1"}, 1},
      {"backspace moves left without erasing", "abc\b\bX", {"aX          1"}, 0},
      {"backspace stops at the first column", "\b\bab", {"ab          1"}, 0},
      {"escape sequences are only glyphs", "\x1b[2J\x1b[1m", {"←[2J←[1m          1"}, 0},
      {"title sequence", "\x1b]0;T\x1b\\", {"←]0;T←\\          1"}, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Wordfreq w(c.word + "\r\n");
    ASSERT_TRUE(w.AtQuestion()) << w.session->Text();
    std::vector<std::string> rows{"Word     Ocurrences", "~~~~     ~~~~~~~~~~"};
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(w.Rows(0, static_cast<int>(rows.size())), rows);
    if (!LeftOutWhere(kUnderWine, "the bells", kNoBellUnderWine)) {
      EXPECT_EQ(w.session->bells(), c.bells);
    }
    // Nothing in the data changed the terminal's colours.
    EXPECT_EQ(w.session->output().find("\x1b[1m"), std::string::npos);
    w.session->Type("n\r");
    w.ExpectExitWithTerminalGivenBack(0);
  }
}

TEST(ScreenE2E, ExactlyFullLinesAreFollowedByAnEmptyLine) {
  Launch narrow;
  narrow.columns = 20;
  Wordfreq w("abcdefghi\r\nb\r\n", narrow);  // "abcdefghi", ten spaces, "1": 20 columns
  ASSERT_TRUE(w.session->WaitForText("(y/n)")) << w.session->Text();
  EXPECT_EQ(w.Rows(0, 8), (std::vector<std::string>{"Word     Ocurrences", "~~~~     ~~~~~~~~~~",
                                                    "abcdefghi          1", "", "b          1", "",
                                                    "Run this program aga", "in? (y/n)"}));
  w.session->Type("n\r");
  w.ExpectExitWithTerminalGivenBack(0);
}

TEST(ScreenE2E, FollowsANewWindowSize) {
  Wordfreq w("w\r\n");
  ASSERT_TRUE(w.AtQuestion());
  w.dir.Write("WORDS.DAT", "v\r\n");
  w.session->Resize(25, 15);
  w.session->Type("y\r");
  ASSERT_TRUE(w.session->WaitUntil([&] { return w.session->Row(4) == "v          1"; }))
      << w.session->Text();
  EXPECT_EQ(w.Rows(0, 4),
            (std::vector<std::string>{"Word     Ocurre", "nces", "~~~~     ~~~~~~", "~~~~"}));
  w.session->Type("n\r");
  w.ExpectExitWithTerminalGivenBack(0);
}

TEST(KeyboardE2E, LineEditing) {
  const std::string kPrompt = std::string(kQuestion) + " ";
  struct Step {
    std::string keys;
    std::string shown;  // the answer line as the screen shows it afterwards
    int column;         // and where the cursor is then
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* not_under_wine = nullptr;  // why the keys cannot be typed there
  };
  // The line ends with n each time, so the program ends only if the editing
  // left exactly that n first.
  const Case kCases[] = {
      {"backspace on an empty line", {{"\x7f\x08", "", 30}, {"n", "n", 31}}},
      {"backspace and ctrl-s",
       {{"yx", "yx", 32}, {"\x7f", "y", 31}, {"\x13", "", 30}, {"n", "n", 31}}},
      {"esc erases everything typed", {{"abc", "abc", 33}, {"\x1b", "", 30}, {"n", "n", 31}}},
      {"ctrl-a erases everything typed", {{"abc", "abc", 33}, {"\x01", "", 30}, {"n", "n", 31}}},
      {"cursor and function keys do nothing",
       {{"\x1b[A\x1b[D\x1b[15~\x1bOP", "", 30}, {"n", "n", 31}}},
      {"the Linux console's F1 does nothing",
       {{"\x1b[[A", "", 30}, {"n", "n", 31}},
       kXtermKeysOnlyUnderWine},
      // Ctrl-\ would kill a program whose terminal kept its quit key. Ctrl-Z,
      // the suspend key, stops only a program that a shell could continue:
      // this one leads a session of its own, and there it does nothing.
      {"ctrl-z, ctrl-q, tab do nothing", {{"\x1a\x11\t", "", 30}, {"n", "n", 31}}},
      {"ctrl-\\ does nothing", {{"\x1c", "", 30}, {"n", "n", 31}}, kQuitKeyUnderWine},
      {"utf-8 e acute shows as its code page glyph", {{"n\xc3\xa9", "n\u00e9", 32}}},
  };
  for (const Case& c : kCases) {
    if (c.not_under_wine != nullptr && LeftOutWhere(kUnderWine, c.name, c.not_under_wine)) continue;
    SCOPED_TRACE(c.name);
    Wordfreq w("w\r\n");
    ASSERT_TRUE(w.AtQuestion());
    for (const Step& step : c.steps) {
      w.session->Type(step.keys);
      // Keys that show nothing are followed by a key that does, so waiting
      // on each step's screen keeps a lone Esc apart from the next key.
      ASSERT_TRUE(w.session->WaitUntil([&] {
        return w.session->Row(4) == RightTrimmed(kPrompt + step.shown) &&
               w.session->Cursor() == std::make_pair(4, step.column);
      })) << w.session->Text();
    }
    w.session->Type("\r");
    ASSERT_TRUE(w.Shows(kNoticeEnd)) << w.session->Text();
    w.ExpectExitWithTerminalGivenBack(0);
  }
}

TEST(KeyboardE2E, TheHundredTwentySeventhCharacterIsIgnored) {
  Wordfreq w("w\r\n");
  ASSERT_TRUE(w.AtQuestion());
  w.session->Type(std::string(130, 'y'));
  // 30 + 126 columns: the line fills the rest of row 4 and 76 columns of row 5.
  ASSERT_TRUE(w.session->WaitUntil([&] { return w.session->Cursor() == std::make_pair(5, 76); }))
      << w.session->Text();
  w.session->Type("z");  // ignored too
  w.session->Type("\x7f");
  ASSERT_TRUE(w.session->WaitUntil([&] { return w.session->Cursor() == std::make_pair(5, 75); }));
  EXPECT_EQ(w.session->Row(5), std::string(75, 'y'));
  w.session->Type("\r");
  ASSERT_TRUE(w.session->WaitUntil([&] {
    return w.session->Row(0) == "Word     Ocurrences" && w.session->Row(4) == kQuestion;
  }));
  w.session->Type("n\r");
  w.ExpectExitWithTerminalGivenBack(0);
}

TEST(KeyboardE2E, ALoneEscTakesEffectWhileTheWindowKeepsChangingSize) {
  Wordfreq w("w\r\n");
  ASSERT_TRUE(w.AtQuestion());
  w.session->Type("abc");
  ASSERT_TRUE(w.Shows(std::string(kQuestion) + " abc"));
  w.session->Type("\x1b");
  // A resize every 10 ms, as while a window is dragged: each one wakes the
  // wait for the rest of a sequence, which must still end 50 ms after the Esc.
  bool erased = false;
  for (int i = 0; i < 200 && !erased; ++i) {
    w.session->Resize(25, i % 2 == 0 ? 79 : 80);
    erased = w.session->WaitUntil([&] { return w.session->Cursor().second == kQuestionColumns; },
                                  std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(erased) << w.session->Text();
  w.session->Type("n\r");
  w.ExpectExitWithTerminalGivenBack(0);
}

TEST(KeyboardE2E, CtrlDAndCtrlFBringBackThePreviousLine) {
  Wordfreq w("w\r\n");
  ASSERT_TRUE(w.AtQuestion());
  w.dir.Write("WORDS.DAT", "v\r\n");
  w.session->Type("yn\r");
  ASSERT_TRUE(w.session->WaitUntil([&] { return w.session->Row(2) == "v          1"; }));
  const std::string kPrompt = std::string(kQuestion) + " ";
  w.session->Type("\x04");  // one character: y
  ASSERT_TRUE(w.session->WaitUntil([&] { return w.session->Row(4) == kPrompt + "y"; }))
      << w.session->Text();
  w.session->Type(
      "\x7f"
      "n\x06");  // n over the y, then the rest: n
  ASSERT_TRUE(w.session->WaitUntil([&] { return w.session->Row(4) == kPrompt + "nn"; }))
      << w.session->Text();
  w.session->Type("\r");
  ASSERT_TRUE(w.Shows(kNoticeEnd));
  w.ExpectExitWithTerminalGivenBack(0);
}

// An empty answer is a line like any other: after "y" and then an empty
// Enter, the previous line is empty, and Ctrl-D on the extra line that the
// empty answer asks for brings back nothing.
TEST(KeyboardE2E, AnEmptyLineBecomesThePreviousLine) {
  Wordfreq w("w\r\n");
  ASSERT_TRUE(w.AtQuestion());
  w.dir.Write("WORDS.DAT", "v\r\n");  // tells the next pass from this one
  w.session->Type("y\r");
  ASSERT_TRUE(w.session->WaitUntil([&] {
    return w.session->Row(2) == "v          1" && w.session->Row(4) == kQuestion;
  })) << w.session->Text();
  w.session->Type("\r");  // the empty answer: the cursor goes to the extra line
  ASSERT_TRUE(w.session->WaitUntil([&] { return w.session->Cursor() == std::make_pair(5, 0); }));
  w.session->Type("\x04x");  // Ctrl-D, then a key that shows where the line stands
  ASSERT_TRUE(w.session->WaitUntil([&] { return w.session->Cursor() == std::make_pair(5, 1); }))
      << w.session->Text();
  EXPECT_EQ(w.session->Row(5), "x");
  w.session->Type("\r");  // the extra line is ignored, and the next pass runs
  ASSERT_TRUE(w.session->WaitUntil(
      [&] { return w.session->Row(5).empty() && w.session->Row(4) == kQuestion; }));
  w.session->Type("n\r");
  ASSERT_TRUE(w.Shows(kNoticeEnd));
  w.ExpectExitWithTerminalGivenBack(0);
}

TEST(KeyboardE2E, KeysTypedBeforeTheProgramStartedAreKept) {
  Wordfreq w("w\r\n");
  w.session->Type("n\r");  // at once, before the program has even taken the terminal
  ASSERT_TRUE(w.Shows(kNoticeEnd)) << w.session->Text();
  w.ExpectExitWithTerminalGivenBack(0);
}

TEST(KeyboardE2E, RedirectedStandardStreamsChangeNothing) {
  SKIP_WHERE(kUnderWine, kKeysFromStandardInputUnderWine);
  ScopedTempDir elsewhere;
  auto input = elsewhere.Write("input.txt", "n\r\nn\r\n");
  Launch launch;
  launch.stdin_file = input;
  Wordfreq w("w\r\n", launch);
  ASSERT_TRUE(w.AtQuestion());
  EXPECT_EQ(w.session->Row(2), "w          1");
  w.session->Type("n\r");
  ASSERT_TRUE(w.Shows(kNoticeEnd));
  w.ExpectExitWithTerminalGivenBack(0);
  EXPECT_EQ(w.Stdout(), "");
}

TEST(BreakE2E, CtrlCAtTheQuestionShowsCaretCBehindTheTypedText) {
  Wordfreq w("w\r\n");
  ASSERT_TRUE(w.AtQuestion());
  w.session->Type("ye");
  ASSERT_TRUE(w.session->WaitUntil([&] { return w.session->Cursor() == std::make_pair(4, 32); }));
  w.session->Type("\x03");  // the terminal's interrupt key
  w.ExpectExitWithTerminalGivenBack(255);
  EXPECT_EQ(w.session->Row(4), std::string(kQuestion) + " ye^C");
  EXPECT_EQ(w.session->Cursor(), std::make_pair(5, 0));
  EXPECT_EQ(w.session->Text().find(kNoticeEnd), std::string::npos);
  EXPECT_EQ(w.Stdout(), "");
}

TEST(BreakE2E, SigintDuringALongReportEndsAtTheNextWrite) {
  std::string words;
  for (int i = 0; i < 300000; ++i) words += std::to_string(1000000 + i) + "\r\n";
  Wordfreq w(words);
  // The program blocks on a full terminal while nobody reads the screen.
  ASSERT_TRUE(w.session->WaitUntil(
      [&] { return w.session->output().find("~~~~     ~~~~~~~~~~") != std::string::npos; }));
  w.session->Signal(SIGINT);
  w.ExpectExitWithTerminalGivenBack(255);
  EXPECT_NE(w.session->Text().find("^C"), std::string::npos);
  EXPECT_EQ(w.session->Text().find(kQuestion), std::string::npos);
  EXPECT_EQ(w.session->output().find("1299999"), std::string::npos);  // it stopped early
  EXPECT_EQ(w.Stdout(), "");
}

// Ctrl-C while the report waits for a terminal that drains slowly, or takes
// nothing at all (a stalled link, a paused pane): the program ends at once,
// whatever it had gathered and the terminal had not yet shown dropped, and
// "^C" and the line end are the last it shows. The bound only tells an
// end from a hang: the report's rest would take minutes at this speed.
TEST(BreakE2E, CtrlCEndsAtOnceWhileTheScreenWaitsForASlowTerminal) {
  SKIP_WHERE(kUnderWine, kStalledTerminalUnderWine);
  std::string words;
  for (int i = 0; i < 300000; ++i) words += std::to_string(1000000 + i) + "\r\n";
  struct Case {
    const char* name;
    std::size_t bytes_per_tenth;  // read every 100 ms once the report runs
  };
  const Case kCases[] = {{"drained at 1 kB/s", 100}, {"drained slowly, then not at all", 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Wordfreq w(words);
    PtySession& session = *w.session;
    ASSERT_TRUE(session.WaitUntil(
        [&] { return session.output().find("~~~~     ~~~~~~~~~~") != std::string::npos; }));
    session.Throttle(100, std::chrono::milliseconds(100));
    std::size_t read_before = session.output().size();
    ASSERT_TRUE(session.WaitUntil([&] { return session.output().size() >= read_before + 300; }));
    if (c.bytes_per_tenth == 0) session.Throttle(0);
    // The program has filled the terminal and waits for it to take more.
    ASSERT_TRUE(session.WaitUntilBlockedIn(PtySession::kAnySystemCall));
    session.Type("\x03");
    w.ExpectExitWithTerminalGivenBack(255, std::chrono::seconds(5));
    // Nothing of the report after the ^C: only its line end and autowrap on.
    const std::string& out = session.output();
    std::size_t caret = out.rfind("^C");
    ASSERT_NE(caret, std::string::npos) << session.Text();
    EXPECT_EQ(out.substr(caret), "^C\r\n\x1b[?7h");
    EXPECT_EQ(session.Cursor().second, 0);
    EXPECT_EQ(out.find("1299999"), std::string::npos);
    EXPECT_EQ(w.Stdout(), "");
  }
}

TEST(EndingE2E, SignalsFromOutsideGiveTheTerminalBack) {
  SKIP_WHERE(kUnderWine, kNoPosixSignalsOnWindows);
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    Wordfreq w("w\r\n");
    ASSERT_TRUE(w.AtQuestion());
    w.session->Signal(sig);
    w.ExpectSignalEndWithTerminalGivenBack(sig);
    // On a fresh line, where the shell's word of the end goes.
    EXPECT_EQ(w.session->Cursor(), std::make_pair(5, 0));
    EXPECT_EQ(w.session->Row(4), "Run this program again? (y/n)");
  }
}

TEST(EndingE2E, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  SKIP_WHERE(kUnderWine, kNoJobControlOnWindows);
  Launch from_a_shell;
  from_a_shell.job_control = true;
  Wordfreq w("w\r\n", from_a_shell);
  ASSERT_TRUE(w.AtQuestion());
  w.session->Signal(SIGTSTP);
  ASSERT_TRUE(WaitUntilStoppedWithTerminalGivenBack(*w.session)) << w.session->Text();
  w.session->Signal(SIGCONT);
  ASSERT_TRUE(WaitUntilTerminalTaken(*w.session)) << w.session->Text();
  w.session->Type("n\r");
  ASSERT_TRUE(w.Shows(kNoticeEnd));
  w.ExpectExitWithTerminalGivenBack(0);
}

TEST(EndingE2E, StartedInTheBackgroundItWaitsForTheTerminal) {
  SKIP_WHERE(kUnderWine, kNoJobControlOnWindows);
  Launch background;
  background.job_control = true;
  background.in_background = true;
  Wordfreq w("w\r\n", background);
  // Taking the terminal from the background stops the job, as it should.
  ASSERT_TRUE(w.session->WaitUntil([&] { return w.session->JobStopped(); }));
  w.session->BringToForeground();
  ASSERT_TRUE(w.AtQuestion()) << w.session->Text();
  ASSERT_TRUE(WaitUntilTerminalTaken(*w.session)) << w.session->Text();  // raw once it runs
  w.session->Type("n\r");
  ASSERT_TRUE(w.Shows(kNoticeEnd));
  w.ExpectExitWithTerminalGivenBack(0);
}

TEST(EndingE2E, AClosedTerminalEndsTheProgram) {
  Wordfreq w("w\r\n");
  ASSERT_TRUE(w.AtQuestion());
  std::optional<int> status = w.session->HangUp();
  ASSERT_TRUE(status) << "still running on a dead terminal";
  EXPECT_EQ(EndingSignal(*status), SIGHUP);
}

}  // namespace
