// The programs' one-argument answers (--help, --version), given without
// touching the terminal, and every other argument ignored.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "program_version.h"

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
TEST(ArgumentsE2E, HelpAndVersionAnswerOnStandardOutputAlone) {
  for (const Program& program : kPrograms) {
    const std::string name = program.name;
    struct Case {
      std::string argument;
      std::vector<std::string> contained;  // for --help: parts of the text
      std::string exact;                   // for --version: the whole text
    };
    const Case kCases[] = {
        {"--help",
         {"usage: " + name + " [--help | --version]\n", "from the current directory",
          "Run this program again? (y/n)", "n or N ends the program", "Backspace, Ctrl-S",
          "Esc, Ctrl-A", "Ctrl-D", "Ctrl-F", "Enter", "Ctrl-C", "status 255", "Exit status: 0",
          "1 no terminal", "Runtime error NNN at SSSS:OOOO.", "The manual: man " + name + "\n"},
         ""},
        {"--version", {}, name + " " + kProgramVersion + "\n"},
    };
    for (const Case& c : kCases) {
      SCOPED_TRACE(name + " " + c.argument);
      Launch launch;
      launch.arguments = {c.argument};
      ProgramRun run(program.path, "unused", std::nullopt, launch);
      run.ExpectExitWithTerminalGivenBack(0);
      EXPECT_EQ(run.session->output(), "") << "sent to the terminal";
      std::string out = run.Stdout();
      if (!c.exact.empty()) {
        EXPECT_EQ(out, c.exact);
      }
      for (const std::string& part : c.contained) {
        EXPECT_NE(out.find(part), std::string::npos) << "missing: " << part << "\n" << out;
      }
      for (const std::string& line : LinesOf(out)) EXPECT_LE(line.size(), 80u) << line;
    }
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
      EXPECT_EQ(run.session->output(), "");  // the terminal is never touched
      EXPECT_EQ(run.Stderr(), name + ": " + c.message + "\n");
    }
  }
}

// Anything but one --help or --version is ignored: the program runs as usual.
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
      {WORDFREQ_PATH, "WORDS.DAT", kWords, "pear          2", {"--bogus"}},
      {WORDFREQ_PATH, "WORDS.DAT", kWords, "pear          2", {"-h"}},
      {WORDFREQ_PATH, "WORDS.DAT", kWords, "pear          2", {"--help", "--version"}},
      {CUSTINDEX_PATH, "CUST.DAT", kRecords, "  1         7           ANNA", {"--version=2"}},
      {CUSTINDEX_PATH,
       "CUST.DAT",
       kRecords,
       "  1         7           ANNA",
       {"CUST.DAT", "--help"}},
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
