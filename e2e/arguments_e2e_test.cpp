// The programs' options (-h and --help, -V and --version) answered and
// any other option refused, both without touching the terminal; every
// argument that is no option ignored.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "program_version.h"
#include "read_to_end.h"

namespace {

struct Program {
  const char* name;
  const char* path;
};

const Program kPrograms[] = {{"wordfreq", WORDFREQ_PATH}, {"custindex", CUSTINDEX_PATH}};

// Each line of a text, for checking that it fits the screen.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Started in a terminal with no data file beside it: the answer needs none,
// and nothing reaches the terminal, not even a byte, and its settings stay.
// The help fits a terminal of 80 by 24 with the shell's prompt below it.
TEST(ArgumentsE2E, HelpAndVersionAnswerOnStandardOutputAlone) {
  for (const Program& program : kPrograms) {
    const std::string name = program.name;
    const std::string version = name + " " + kProgramVersion + "\n";
    struct Case {
      std::vector<std::string> arguments;
      std::vector<std::string> contained;  // for the help: parts of the text
      std::string exact;                   // for the version: the whole text
    };
    const std::vector<std::string> kHelp = {
        "usage: " + name + " [-h | --help | -V | --version]\n",
        "in the current directory",
        "Arguments not beginning with - are ignored.",
        "Run this program again? (y/n)",
        "begins with n or\nN ends the program",
        "Backspace, Ctrl-S",
        "Esc, Ctrl-A",
        "Ctrl-D",
        "Ctrl-F",
        "Enter",
        "Ctrl-C",
        "status 255",
        "Exit status: 0",
        "1 no terminal",
        "2 a usage error",
        "Runtime error NNN at SSSS:OOOO.",
        "The manual: man " + name + " (not installed: man -l build/man/" + name + ".1)\n"};
    const Case kCases[] = {
        {{"--help"}, kHelp, ""},
        {{"-h"}, kHelp, ""},
        {{"ignored", "-", "-h"}, kHelp, ""},
        {{"--version"}, {}, version},
        {{"-V"}, {}, version},
        {{"-V", "--help"}, {}, version},  // the first option decides
        {{"-h", "-V", "--", "--bogus"}, kHelp, ""},
    };
    for (const Case& c : kCases) {
      std::string trace = name;
      for (const std::string& argument : c.arguments) trace += " " + argument;
      SCOPED_TRACE(trace);
      Launch launch;
      launch.arguments = c.arguments;
      ProgramRun run(program.path, "unused", std::nullopt, launch);
      run.ExpectExitWithTerminalGivenBack(0);
      ExpectNothingSentButStandardError(*run.session, "");
      EXPECT_EQ(run.Stderr(), "");
      std::string out = run.Stdout();
      if (!c.exact.empty()) {
        EXPECT_EQ(out, c.exact);
      }
      for (const std::string& part : c.contained) {
        EXPECT_NE(out.find(part), std::string::npos) << "missing: " << part << "\n" << out;
      }
      std::vector<std::string> lines = LinesOf(out);
      EXPECT_LE(lines.size(), 23u) << out;
      for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
    }
  }
}

// Any other argument that begins with - is a usage error, even beside an
// option that would be answered: one line on standard error naming it as
// typed (bytes that could act on a terminal escaped), status 2, and the
// terminal neither cleared nor set.
TEST(ArgumentsE2E, AnUnknownOptionIsAUsageErrorBeforeTheTerminal) {
  for (const Program& program : kPrograms) {
    const std::string name = program.name;
    const std::string kTry = "' (try '" + name + " --help')\n";
    struct Case {
      std::vector<std::string> arguments;
      std::string named;  // the option as the message quotes it
    };
    const Case kCases[] = {
        {{"--hel"}, "--hel"},
        {{"--hepl"}, "--hepl"},
        {{"-x"}, "-x"},
        {{"-hV"}, "-hV"},
        {{"--help=1"}, "--help=1"},
        {{"---"}, "---"},
        {{"--help", "--bogus"}, "--bogus"},
        {{"ignored", "-v", "--"}, "-v"},
        {{"-\x1b[2J\\"}, "-\\x1B[2J\\\\"},
        {{"-\xc3\xa9"}, "-\\xC3\\xA9"},
        // A long option is quoted up to 72 bytes, then "...", never
        // cutting an escape.
        {{"--" + std::string(70, 'x')}, "--" + std::string(70, 'x')},
        {{"--" + std::string(71, 'x')}, "--" + std::string(70, 'x') + "..."},
        {{"--" + std::string(120000, 'x')}, "--" + std::string(70, 'x') + "..."},
        {{"-" + std::string(70, 'a') + "\x1b" + std::string(9, 'b')},
         "-" + std::string(70, 'a') + "..."},
        {{"-" + std::string(67, 'a') + "\x1b" + std::string(9, 'b')},
         "-" + std::string(67, 'a') + "\\x1B..."},
    };
    for (const Case& c : kCases) {
      const bool beyond_ascii = std::any_of(c.arguments.front().begin(), c.arguments.front().end(),
                                            [](char byte) { return (byte & 0x80) != 0; });
      if (beyond_ascii && LeftOutWhere(kUnderWine, c.named, kArgumentsInTheAnsiCodePage)) continue;
      if (c.arguments.front().size() > kLongestWindowsCommandLine &&
          LeftOutWhere(kUnderWine, c.named, kCommandLineLimitOnWindows)) {
        continue;
      }
      SCOPED_TRACE(name + " " + c.named);
      Launch launch;
      launch.arguments = c.arguments;
      ProgramRun run(program.path, "WORDS.DAT", "word\r\n", launch);
      run.ExpectExitWithTerminalGivenBack(2);
      EXPECT_EQ(run.Stdout(), "");
      EXPECT_EQ(run.Stderr(), name + ": unknown option '" + c.named + kTry);
      ExpectNothingSentButStandardError(*run.session, run.Stderr());
    }
    // With standard error on the terminal, the line is all the screen shows:
    // no clear came before it, nothing after.
    SCOPED_TRACE(name + " on the terminal");
    ScopedTempDir dir;
    Launch launch;
    launch.program = program.path;
    launch.directory = dir.path();
    launch.arguments = {"--hel"};
    PtySession session(launch);
    ExpectExitWithTerminalGivenBack(session, 2);
    const std::string line = name + ": unknown option '--hel' (try '" + name + " --help')";
    if (BytesAreThePrograms("the line's bytes")) {
      EXPECT_EQ(session.output(), line + "\r\n");
    }
    EXPECT_EQ(session.Row(0), line);
    EXPECT_EQ(session.Cursor(), std::make_pair(1, 0));
  }
}

// A text that cannot be written is status 1 and a message on standard
// error (the terminal here), with the terminal's settings as they were.
TEST(ArgumentsE2E, AnAnswerThatCannotBeWrittenIsStatusOne) {
  ScopedTempDir devices;
  const std::filesystem::path full = devices.path() / "full";
  if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "mknod is not permitted here: " << std::strerror(errno);
  }
  for (const Program& program : kPrograms) {
    const std::string name = program.name;
    struct Case {
      std::string argument;
      bool closed;  // standard output closed; otherwise a full device
      std::string message;
    };
    const Case kCases[] = {
        {"--help", true, "cannot write the help: Bad file descriptor"},
        {"--version", true, "cannot write the version: Bad file descriptor"},
        {"--help", false, "cannot write the help: No space left on device"},
        {"--version", false, "cannot write the version: No space left on device"},
    };
    for (const Case& c : kCases) {
      SCOPED_TRACE(name + " " + c.argument + " " + c.message);
      Launch launch;
      launch.arguments = {c.argument};
      if (c.closed) {
        launch.stdout_closed = true;
      } else {
        launch.stdout_file = full;
      }
      ProgramRun run(program.path, "unused", std::nullopt, launch);
      run.ExpectExitWithTerminalGivenBack(1);
      EXPECT_EQ(run.Stderr(), name + ": " + c.message + "\n");
      ExpectNothingSentButStandardError(*run.session, run.Stderr());  // never touched
    }
  }
}

// An argument that is no option is ignored, and so is everything after --:
// the program runs as usual.
TEST(ArgumentsE2E, EveryOtherArgumentIsIgnored) {
  struct Case {
    const char* path;
    const char* data_name;
    std::string data;
    std::string listed;  // a row of the report
    std::vector<std::string> arguments;
  };
  const std::string kWords = "pear\r\npear\r\n";
  const std::string kRecords = CustomerRecordBytes("ANNA", 7);
  const Case kCases[] = {
      {WORDFREQ_PATH, "WORDS.DAT", kWords, "pear          2", {"extra"}},
      {WORDFREQ_PATH, "WORDS.DAT", kWords, "pear          2", {"-"}},
      {WORDFREQ_PATH, "WORDS.DAT", kWords, "pear          2", {"--", "--bogus", "-h"}},
      {CUSTINDEX_PATH, "CUST.DAT", kRecords, "  1         7           ANNA", {"CUST.DAT"}},
      {CUSTINDEX_PATH,
       "CUST.DAT",
       kRecords,
       "  1         7           ANNA",
       {"-", "CUST.DAT", "--", "--version"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.arguments.front());
    Launch launch;
    launch.arguments = c.arguments;
    ProgramRun run(c.path, c.data_name, c.data, launch);
    ASSERT_TRUE(run.session->WaitForText(kQuestion)) << run.session->Text();
    EXPECT_EQ(run.session->Row(2), c.listed) << run.session->Text();
    run.session->Type("n\r");
    run.ExpectExitWithTerminalGivenBack(0);
    EXPECT_EQ(run.Stdout(), "");
    if (!LeftOutWhere(kStandardErrorOnTheTerminal, "standard error",
                      kStandardErrorOnTheScreenUnderWine)) {
      EXPECT_EQ(run.Stderr(), "");
    }
  }
}

// The manual pages' footer names the version that --version prints: both
// come from the one version the build sets.
TEST(ArgumentsE2E, TheManualPagesCarryTheSameVersion) {
  for (const char* page : {"wordfreq", "custindex", "custdat"}) {
    SCOPED_TRACE(page);
    std::string text =
        ReadFile(std::filesystem::path(CONSOLE_MAN_DIR) / (std::string(page) + ".1"));
    ASSERT_NE(text, "");
    std::string first_line = text.substr(0, text.find('\n'));
    EXPECT_NE(first_line.find(std::string("\"consoleprograms ") + kProgramVersion + "\""),
              std::string::npos)
        << first_line;
    EXPECT_NE(text.find(std::string("\"") + page + " " + kProgramVersion + "\""),
              std::string::npos);
    EXPECT_EQ(text.find('@'), std::string::npos) << "a placeholder left unconfigured";
  }
}

}  // namespace

namespace {

// Into a pipe whose reader has gone, --help and --version end silently by
// SIGPIPE, as the usual tools do, even when the caller ignores SIGPIPE
// (trap '' PIPE): then the write would fail instead, and say so.
TEST(ArgumentsE2E, AnAnswerIntoAPipeWithoutReaderEndsBySigpipe) {
  SKIP_WHERE(kUnderWine, kNoPosixSignalsOnWindows);
  for (const Program& program : kPrograms) {
    for (const char* argument : {"--help", "--version"}) {
      for (bool ignored : {false, true}) {
        SCOPED_TRACE(std::string(program.name) + " " + argument +
                     (ignored ? ", SIGPIPE ignored" : ""));
        Launch launch;
        launch.arguments = {argument};
        launch.stdout_broken_pipe = true;
        if (ignored) launch.ignored_signals = {SIGPIPE};
        ProgramRun run(program.path, "unused", std::nullopt, launch);
        run.ExpectSignalEndWithTerminalGivenBack(SIGPIPE);
        EXPECT_EQ(run.Stderr(), "");
        EXPECT_EQ(run.session->output(), "");
      }
    }
  }
}

}  // namespace
