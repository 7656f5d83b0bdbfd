/*
 * Runs the word-counting program in a pseudo-terminal on a WORDS.DAT written for the test, and
 * checks the rows, the cursor and the exit code. A Wordfreq writes the list and starts the
 * program; the test waits for the question, compares the report, types an answer and expects the
 * end. Waiting comes first, since the screen fills only as the session reads output. Two tests do
 * without Wordfreq: one leaves standard output and error on the terminal, the other forks the
 * program with no controlling terminal and reads its message through a pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "program_exec.h"
#include "program_run.h"
#include "programs_c_library.h"
#include "read_to_end.h"

namespace {

// Leading spaces count when these rows are compared; trailing ones would never match, because a
// row is read with its trailing blanks removed.
const std::vector<std::string> kNotice = {
    "                     If you like this",
    "",
    "                          - Call -",
    "",
    "            Kestrelvantage BBS (555) 555-0142",
    "          8 Data Bits - Parity None - 1 Stop Bit",
    "             100 Megabytes of online storage",
    "                     300:1200:2400 baud",
    "                        Open 24hrs",
    "                    Sysop: Oswintharlow",
    "                 Especially for Programmers.",
};

// With nullopt there is no WORDS.DAT and the program ends with code 2; an empty string is an empty
// file, which still gives a report.
struct Wordfreq : ProgramRun {
  explicit Wordfreq(std::optional<std::string_view> words, Launch launch = {})
      : ProgramRun(WORDFREQ_PATH, "WORDS.DAT", words, launch) {}
};

TEST(WordfreqE2E, ReportThenNoEndsWithTheClosingNotice) {
  Wordfreq w("banana\r\napple\r\nbanana\r\nCherry\r\nbanana\r\n");
  ASSERT_TRUE(w.session->WaitForText(kQuestion)) << w.session->Text();
  // Words are listed in byte order, so Cherry (C is 67) comes before apple (a is 97). Ten spaces
  // follow a word whatever its length, so the counts do not line up.
  EXPECT_EQ(w.Rows(0, 7), (std::vector<std::string>{
                              "Word     Ocurrences",
                              "~~~~     ~~~~~~~~~~",
                              "Cherry          1",
                              "apple          1",
                              "banana          3",
                              "",
                              "Run this program again? (y/n)",
                          }));
  // The question is 29 characters long and a space follows it, hence column 30; the trimmed row
  // cannot show that space.
  EXPECT_EQ(w.session->Cursor(), std::make_pair(6, 30));
  // Exactly the report's bytes, the prompt's trailing space included.
  if (BytesAreThePrograms("the report's bytes")) {
    EXPECT_NE(
        w.session->output().find("Word     Ocurrences\r\n~~~~     ~~~~~~~~~~\r\nCherry          "
                                 "1\r\napple          1\r\nbanana          3\r\n\r\n"
                                 "Run this program again? (y/n) "),
        std::string::npos);
  }

  w.session->Type("n\r");
  w.ExpectExitWithTerminalGivenBack(0);
  // The notice's eleven rows start at row 0, so the report is gone from the screen, and the blank
  // twelfth is where the cursor ends.
  EXPECT_EQ(w.Rows(0, 12), [] {
    auto rows = kNotice;
    rows.push_back("");
    return rows;
  }());
  EXPECT_EQ(w.session->Cursor(), std::make_pair(11, 0));
  EXPECT_EQ(w.Stdout(), "");
}

TEST(WordfreqE2E, YesRunsAgainFromTheFileAsItIsNow) {
  Wordfreq w("one\r\none\r\n");
  ASSERT_TRUE(w.session->WaitForText(kQuestion));
  EXPECT_EQ(w.session->Row(2), "one          2");
  w.dir.Write("WORDS.DAT", "two\r\n");
  w.session->Type("yes\r");
  // Row 2, the first below the two heading rows, has to change before the wait for the question:
  // the first pass's question is still on the screen and would satisfy that wait at once.
  ASSERT_TRUE(w.session->WaitUntil([&] { return w.session->Row(2) == "two          1"; }))
      << w.session->Text();
  ASSERT_TRUE(w.session->WaitForText(kQuestion));
  EXPECT_EQ(w.session->Row(0), "Word     Ocurrences");  // a freshly cleared screen
  w.session->Type("N\r");
  ASSERT_TRUE(w.session->WaitForText("Especially for Programmers."));
  w.ExpectExitWithTerminalGivenBack(0);
}

// The first character alone decides: n or N ends the program whatever follows it, and anything
// else, a leading space included, runs it again.
TEST(WordfreqE2E, AnswerRules) {
  struct Case {
    const char* name;
    const char* answer;
    bool runs_again;
  };
  const Case kCases[] = {
      {"n", "n\r", false},
      {"N", "N\r", false},
      {"no", "no\r", false},
      {"Nope", "Nope\r", false},
      {"y", "y\r", true},
      {"x", "x\r", true},
      {"space before n", " n\r", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Wordfreq w("w\r\n");
    ASSERT_TRUE(w.session->WaitForText(kQuestion));
    w.dir.Write("WORDS.DAT", "v\r\n");  // so that a new pass shows
    w.session->Type(c.answer);
    if (c.runs_again) {
      // A one-word report puts the word on row 2, a blank on row 3 and the question on row 4.
      // Checking both rows makes sure that the final n answers the new pass, not the old one.
      ASSERT_TRUE(w.session->WaitUntil([&] {
        return w.session->Row(2) == "v          1" && w.session->Row(4) == kQuestion;
      })) << w.session->Text();
      w.session->Type("n\r");
    }
    ASSERT_TRUE(w.session->WaitForText("Especially for Programmers.")) << w.session->Text();
    w.ExpectExitWithTerminalGivenBack(0);
  }
}

TEST(WordfreqE2E, EmptyAnswerLineNeedsOneMoreLineWhichIsIgnored) {
  Wordfreq w("w\r\n");
  ASSERT_TRUE(w.session->WaitForText(kQuestion));
  w.dir.Write("WORDS.DAT", "v\r\n");
  w.session->Type("\r");
  // Still the first screen: the echoed line end, then waiting for a line.
  ASSERT_TRUE(w.session->WaitUntil([&] { return w.session->Cursor() == std::make_pair(5, 0); }));
  EXPECT_EQ(w.session->Row(2), "w          1");
  w.session->Type("n\r");  // consumed whole and ignored: another pass starts
  ASSERT_TRUE(w.session->WaitUntil([&] {
    return w.session->Row(2) == "v          1" && w.session->Row(4) == kQuestion;
  })) << w.session->Text();
  // This line meets the new pass's own question, so here the n does end the program.
  w.session->Type("n\r");
  ASSERT_TRUE(w.session->WaitForText("Especially for Programmers."));
  w.ExpectExitWithTerminalGivenBack(0);
}

TEST(WordfreqE2E, MissingWordListStopsWithCode2) {
  Wordfreq w(std::nullopt);
  w.ExpectExitWithTerminalGivenBack(2);
  EXPECT_EQ(w.Stdout(), "Runtime error 002 at 1000:0010.\n");
  EXPECT_EQ(w.Stderr(), "wordfreq: WORDS.DAT: " + ProgramsErrorText(ENOENT) + "\n");
  // Standard error is passed along because under wine it stays on the terminal, even when the
  // launch redirects it.
  ExpectScreenHoldsOnlyStandardError(*w.session, w.Stderr());  // cleared, and nothing else
}

TEST(WordfreqE2E, FailureReportOnTheTerminalContinuesAtTheCursor) {
  // The launch is built by hand, with no redirection, so both lines of the failure land on one
  // screen and their order shows. The directory stays empty, so the list is missing.
  ScopedTempDir dir;
  Launch launch;
  launch.program = WORDFREQ_PATH;
  launch.directory = dir.path();
  PtySession session(launch);  // standard output and error are the terminal itself
  ExpectExitWithTerminalGivenBack(session, 2);
  EXPECT_EQ(session.Row(0), "Runtime error 002 at 1000:0010.");
  // The explaining line follows, with the terminal given back.
  EXPECT_EQ(session.Row(1), "wordfreq: WORDS.DAT: " + ProgramsErrorText(ENOENT));
  EXPECT_EQ(session.Cursor(), std::make_pair(2, 0));
}

TEST(WordfreqE2E, EdgeCaseLists) {
  struct Case {
    const char* name;
    std::string words;
    std::vector<std::string> report;
  };
  // Byte 26 ends the list: in "one, tw^Zo, three" the word tw is counted as it stands, and neither
  // the o nor three is read. A final line end starts no further word, so "b, blank, a, blank"
  // holds two empty words, not three. The escape \x1a takes in any hex digit that follows it, so
  // the letter after it must not be one.
  const Case kCases[] = {
      {"empty file", "", {"          1"}},
      {"only byte 26", "\x1a", {"          1"}},
      {"blank lines count as the empty word, listed first",
       "b\r\n\r\na\r\n\r\n",
       {"          2", "a          1", "b          1"}},
      {"15-character lines count their first 10",
       "abcdefghijklmno\r\nabcdefghijXYZ\r\n",
       {"abcdefghij          2"}},
      {"byte 26 mid-file", "one\r\ntw\x1ao\r\nthree\r\n", {"one          1", "tw          1"}},
      {"case and prefix order",
       "cart\r\ncar\r\nCar\r\n",
       {"Car          1", "car          1", "cart          1"}},
      {"lone cr lines", "b\ra\r", {"a          1", "b          1"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Wordfreq w(c.words);
    ASSERT_TRUE(w.session->WaitForText(kQuestion));
    // One row more than the report is read, so that the blank row proves that no further word was
    // listed.
    EXPECT_EQ(w.Rows(2, static_cast<int>(c.report.size()) + 1), [&] {
      auto rows = c.report;
      rows.push_back("");
      return rows;
    }());
    w.session->Type("n\r");
    w.ExpectExitWithTerminalGivenBack(0);
  }
}

TEST(WordfreqE2E, HundredThousandAscendingWordsAndBigCounts) {
  std::string words;
  // Counting from 1000000 keeps the numbers at seven digits, so byte order is also numeric order
  // and w1099999 comes last before zzz.
  for (int i = 0; i < 100000; ++i) words += "w" + std::to_string(1000000 + i) + "\r\n";
  // A count past 16 bits, signed or not.
  for (int i = 0; i < 70000; ++i) words += "zzz\r\n";
  Wordfreq w(words);
  ASSERT_TRUE(w.session->WaitForText(kQuestion, std::chrono::seconds(60))) << w.session->Text();
  if (ThreadsAreThePrograms()) {
    EXPECT_EQ(ThreadsOf(w.session->pid()), 1u);
  }
  // The last four of 25 rows. In all there are 2 heading rows, 100,001 distinct words, a blank and
  // the question, which makes 100,005.
  EXPECT_EQ(w.Rows(21, 4), (std::vector<std::string>{"w1099999          1", "zzz          70000",
                                                     "", "Run this program again? (y/n)"}));
  // 100,005 lines on 25 rows: scrolled, never paged.
  EXPECT_EQ(w.session->scrolled_off(), 100005 - 25);
  w.session->Type("n\r");
  w.ExpectExitWithTerminalGivenBack(0);
}

// The line names the program as it was started, without its folder: by
// its file's name, and by another name from another folder (a link's, say).
TEST(WordfreqE2E, WithoutAControllingTerminalSaysSoAndEnds) {
  struct Case {
    const char* started_as;  // argv[0]
    const char* named;
  };
  const Case kCases[] = {
      {"wordfreq", "wordfreq"},
      {"/some/folder/counted-words", "counted-words"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.started_as);
    // The string_view makes this compare the text, not the pointers. Under wine only the case
    // whose two names differ is left out.
    if (c.started_as != std::string_view(c.named) &&
        LeftOutWhere(kUnderWine, c.started_as, kProgramNameIsItsFileOnWindows))
      continue;
    ScopedTempDir dir;
    dir.Write("WORDS.DAT", "w\r\n");
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    pid_t pid = fork();
    if (pid == 0) {
      setsid();  // a new session has no controlling terminal
      dup2(err[1], STDERR_FILENO);
      close(err[0]);
      // The codes 126 and 127 differ from the 1 expected below, so a failed start is not taken for
      // the program's own refusal. _exit leaves the test runner's exit handlers and buffered
      // output alone in the child.
      if (chdir(dir.path().c_str()) != 0) _exit(126);
      ExecProgramWith(WORDFREQ_PATH, c.started_as, nullptr);
      _exit(127);
    }
    // The parent's copy of the write end must be closed first, or the read would never meet the
    // end of the pipe. Reading before waitpid keeps a full pipe from blocking the child.
    close(err[1]);
    std::string message = ReadToEnd(err[0]);
    close(err[0]);
    int status;
    waitpid(pid, &status, 0);
    EXPECT_EQ(ExitCode(status), 1);
    // The terminal it looked for: the Windows console's input under wine.
    const std::string looked_for = kUnderWine ? ": needs a console to run on: CONIN$: "
                                              : ": needs a terminal to run on: /dev/tty: ";
    // Searching back from position 0 can match only at the start, so the message must begin with
    // the name, without its folder.
    EXPECT_EQ(message.rfind(std::string(c.named) + looked_for, 0), 0u) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
  }
}

}  // namespace
