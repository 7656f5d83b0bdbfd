// Every failure ends in its exact report and exit status, with the
// terminal given back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "emulation.h"
#include "failing_file.h"
#include "program_run.h"
#include "programs_c_library.h"
#include "read_to_end.h"

namespace {

// Runs a program in dir until it ends in a failure before any output; checks
// the report, the status, the screen (cleared, and nothing on it but
// standard error where that stays on the terminal) and the terminal. Returns what the program wrote
// to standard error: the line that explains the failure.
std::string ExpectStop(const char* program, ScopedTempDir& dir, const std::string& report,
                       Launch launch = {}) {
  if (launch.program.empty()) launch.program = program;
  launch.directory = dir.path();
  launch.stdout_file = dir.path() / "stdout.txt";
  launch.stderr_file = dir.path() / "stderr.txt";
  PtySession session(launch);
  ExpectExitWithTerminalGivenBack(session, std::stoi(report.substr(14, 3)),
                                  std::chrono::seconds(60));
  EXPECT_EQ(ReadFile(dir.path() / "stdout.txt"), report);
  std::string explanation = StandardErrorOf(session, dir.path() / "stderr.txt");
  ExpectScreenHoldsOnlyStandardError(session, explanation);
  return explanation;
}

TEST(FaultsE2E, OpenFailuresOfBothPrograms) {
  struct Case {
    const char* name;
    const char* program;
    const char* file;
    enum {
      kMissing,
      kLinkIntoMissingFolder,
      kLinkThroughAFile,
      kDirectory,
      kUnreadable,
      kReadOnly,
      kNoHandle
    } kind;
    const char* report;
    std::string explanation;  // empty: out of handles, in the C library's words
  };
  const std::string kNoSuchFile = ProgramsErrorText(ENOENT) + "\n";
  const Case kCases[] = {
      {"wordfreq missing", WORDFREQ_PATH, "WORDS.DAT", Case::kMissing,
       "Runtime error 002 at 1000:0010.\n", "wordfreq: WORDS.DAT: " + kNoSuchFile},
      {"custindex missing", CUSTINDEX_PATH, "CUST.DAT", Case::kMissing,
       "Runtime error 002 at 2000:0010.\n", "custindex: CUST.DAT: " + kNoSuchFile},
      // A missing folder on the way is a missing file (ENOENT); a path
      // through a file that is no folder is the missing path (ENOTDIR).
      {"wordfreq link into a missing folder", WORDFREQ_PATH, "WORDS.DAT",
       Case::kLinkIntoMissingFolder, "Runtime error 002 at 1000:0010.\n",
       "wordfreq: WORDS.DAT: " + kNoSuchFile},
      {"custindex link through a file", CUSTINDEX_PATH, "CUST.DAT", Case::kLinkThroughAFile,
       "Runtime error 003 at 2000:0010.\n", "custindex: CUST.DAT: Not a directory\n"},
      {"wordfreq link through a file", WORDFREQ_PATH, "WORDS.DAT", Case::kLinkThroughAFile,
       "Runtime error 003 at 1000:0010.\n", "wordfreq: WORDS.DAT: Not a directory\n"},
      {"wordfreq directory", WORDFREQ_PATH, "WORDS.DAT", Case::kDirectory,
       "Runtime error 005 at 1000:0010.\n", "wordfreq: WORDS.DAT: Is a directory\n"},
      {"custindex directory", CUSTINDEX_PATH, "CUST.DAT", Case::kDirectory,
       "Runtime error 005 at 2000:0010.\n", "custindex: CUST.DAT: Is a directory\n"},
      {"wordfreq unreadable", WORDFREQ_PATH, "WORDS.DAT", Case::kUnreadable,
       "Runtime error 005 at 1000:0010.\n", "wordfreq: WORDS.DAT: Permission denied\n"},
      {"custindex unreadable", CUSTINDEX_PATH, "CUST.DAT", Case::kUnreadable,
       "Runtime error 005 at 2000:0010.\n", "custindex: CUST.DAT: Permission denied\n"},
      {"custindex read-only", CUSTINDEX_PATH, "CUST.DAT", Case::kReadOnly,
       "Runtime error 005 at 2000:0010.\n",
       "custindex: CUST.DAT: opened for reading and writing, and the file is read-only\n"},
      {"wordfreq no handle", WORDFREQ_PATH, "WORDS.DAT", Case::kNoHandle,
       "Runtime error 004 at 1000:0010.\n", ""},
      {"custindex no handle", CUSTINDEX_PATH, "CUST.DAT", Case::kNoHandle,
       "Runtime error 004 at 2000:0010.\n", ""},
  };
  for (const Case& c : kCases) {
    if ((c.kind == Case::kUnreadable && LeftOutWhere(kUnderWine, c.name, kAnotherUserUnderWine)) ||
        (c.kind == Case::kNoHandle && LeftOutWhere(kUnderWine, c.name, kResourceLimitsUnderWine)) ||
        (c.kind == Case::kLinkThroughAFile &&
         LeftOutWhere(kUnderWine, c.name, kLinkThroughAFileUnderWine)) ||
        (c.kind == Case::kDirectory &&
         LeftOutWhere(kUnderWine, c.name, kDirectoryUntoldOnWindows))) {
      continue;
    }
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    Launch launch;
    switch (c.kind) {
      case Case::kMissing:
        break;
      case Case::kLinkIntoMissingFolder:
        std::filesystem::create_symlink(std::filesystem::path("missing") / c.file,
                                        dir.path() / c.file);
        break;
      case Case::kLinkThroughAFile:
        dir.Write("notes.txt", "a file\n");
        std::filesystem::create_symlink(std::filesystem::path("notes.txt") / c.file,
                                        dir.path() / c.file);
        break;
      case Case::kDirectory:
        std::filesystem::create_directory(dir.path() / c.file);
        break;
      case Case::kUnreadable:
        // Root reads anything: the program runs as nobody then.
        chmod(dir.Write(c.file, CustomerRecordBytes("A", 1)).c_str(), 0);
        RunAsNobody(launch, dir, c.program);
        break;
      case Case::kReadOnly:
        chmod(dir.Write(c.file, CustomerRecordBytes("A", 1)).c_str(), 0444);
        break;
      case Case::kNoHandle:
        dir.Write(c.file, CustomerRecordBytes("A", 1));
        // 0, 1, 2 and the terminal: the data file's open is the one that fails.
        launch.limits.emplace_back(RLIMIT_NOFILE, 4);
        break;
    }
    // Out of handles, in the words of the programs' C library ("Too many
    // open files" in glibc's).
    std::string explanation = !c.explanation.empty()
                                  ? c.explanation
                                  : std::string(std::filesystem::path(c.program).filename()) +
                                        ": " + c.file + ": " + ProgramsErrorText(EMFILE) + "\n";
    EXPECT_EQ(ExpectStop(c.program, dir, c.report, launch), explanation);
  }
}

// A read that fails with a device error (EIO) stops with 162 where it was
// read, never taken for the file's end: the first read (a link to the
// program's own memory, whose first page no process maps), and later ones
// (a file whose bytes past a point fail, as a failing device's do). The
// read that reaches across that point comes back short, with the bytes
// before it; the file has not ended there.
TEST(FaultsE2E, ADeviceErrorIsReportedWhereTheFileIsRead) {
  SKIP_WHERE(kUnderWine, kFilesOpenedByTheWineServer);
  std::string lines_of_ten, records;
  for (int i = 0; i < 4000; ++i) lines_of_ten += "line" + std::to_string(1000 + i) + "\r\n";
  for (int i = 0; i < 2000; ++i) records += CustomerRecordBytes("N", static_cast<std::int16_t>(i));
  struct Case {
    const char* name;
    const char* program;
    const char* file;
    const std::string* bytes;  // none: a link to /proc/self/mem
    std::uint64_t fails_from;
    const char* report;
  };
  const Case kCases[] = {
      {"wordfreq, its first read", WORDFREQ_PATH, "WORDS.DAT", nullptr, 0,
       "Runtime error 162 at 1000:0020.\n"},
      // The short read ends inside a line: the read that would finish it fails.
      {"wordfreq, a line read later", WORDFREQ_PATH, "WORDS.DAT", &lines_of_ten, 8192 + 5,
       "Runtime error 162 at 1000:0038.\n"},
      // The short read ends with a whole line: the look for the end fails.
      {"wordfreq, the end test later", WORDFREQ_PATH, "WORDS.DAT", &lines_of_ten, 8200,
       "Runtime error 162 at 1000:0030.\n"},
      {"custindex, its first record", CUSTINDEX_PATH, "CUST.DAT", &records, 5,
       "Runtime error 162 at 2000:0020.\n"},
      {"custindex, a record read later", CUSTINDEX_PATH, "CUST.DAT", &records, 8192,
       "Runtime error 162 at 2000:0038.\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    const std::filesystem::path path = dir.path() / c.file;
    std::optional<FailingFile> failing;
    if (c.bytes == nullptr) {
      std::filesystem::create_symlink("/proc/self/mem", path);
    } else {
      failing.emplace(path, *c.bytes, c.fails_from, EIO);
      if (!failing->unavailable().empty()) GTEST_SKIP() << failing->unavailable();
    }
    std::string program = std::filesystem::path(c.program).filename();
    EXPECT_EQ(ExpectStop(c.program, dir, c.report),
              program + ": " + c.file + ": " + ProgramsErrorText(EIO) + "\n");
  }
}

TEST(FaultsE2E, NoMemoryForANodeIs203) {
  SKIP_WHERE(kUnderWine, kResourceLimitsUnderWine);
  SKIP_WHERE(kUnderEmulation, kAddressSpaceLimitUnderEmulation);
#ifdef CONSOLE_SANITIZE
  GTEST_SKIP() << "an AddressSanitizer build cannot start under an address-space limit "
                  "and never reports a failed allocation";
#endif
  // In ascending order, its runs joined before they are looked up, and
  // scrambled.
  for (int step : {1, 7919}) {
    SCOPED_TRACE("step " + std::to_string(step));
    std::string words;
    for (long i = 0; i < 3000000; ++i)
      words += std::to_string(10000000 + i * step % 3000000) + "\r\n";
    ScopedTempDir dir;
    dir.Write("WORDS.DAT", words);
    Launch launch;
    launch.limits.emplace_back(RLIMIT_AS, 64 << 20);
    // The words made before the one that found no memory, counted with
    // their thousands grouped.
    std::string explanation =
        ExpectStop(WORDFREQ_PATH, dir, "Runtime error 203 at 1000:0040.\n", launch);
    std::smatch made;
    ASSERT_TRUE(std::regex_match(
        explanation, made,
        std::regex("wordfreq: out of memory after ([1-9][0-9]{0,2}(,[0-9]{3})+) distinct words\n")))
        << explanation;
    std::string digits = std::regex_replace(made[1].str(), std::regex(","), "");
    EXPECT_LT(std::stol(digits), 3000000);
  }
}

TEST(FaultsE2E, ListingFailureFollowsTheCustomersLine) {
  // A file much longer than the terminal holds: the program blocks while the
  // test does not read the screen, and the file is cut short meanwhile.
  std::string records;
  for (int i = 0; i < 20000; ++i) records += CustomerRecordBytes("N", (i * 7919) % 20000);
  ScopedTempDir dir;
  dir.Write("CUST.DAT", records);
  Launch launch;
  launch.program = CUSTINDEX_PATH;
  launch.directory = dir.path();  // standard output is the terminal itself
  launch.stderr_file = dir.path() / "stderr.txt";
  PtySession session(launch);
  ASSERT_TRUE(session.WaitUntil(
      [&] { return session.output().find("~~~~~   ~~~~") != std::string::npos; }));
  truncate((dir.path() / "CUST.DAT").c_str(), 13 * 5);
  ExpectExitWithTerminalGivenBack(session, 100, std::chrono::seconds(60));
  auto [row, column] = session.Cursor();
  // Where standard error stays on the terminal, its line comes last.
  const int report_row = row - (kStandardErrorOnTheTerminal ? 2 : 1);
  ASSERT_GE(report_row, 0);
  std::string failing = session.Row(report_row);
  // Two spaces, index, nine spaces, account, eleven spaces, then the report.
  std::size_t report = failing.find("Runtime error 100 at 2000:0068.");
  ASSERT_NE(report, std::string::npos) << session.Text();
  std::string line = failing.substr(0, report);
  ASSERT_GE(line.size(), 2u + 1 + 9 + 1 + 11);
  EXPECT_EQ(line.substr(0, 2), "  ");
  EXPECT_EQ(line.substr(line.size() - 11), std::string(11, ' '));
  std::size_t nine = line.find("         ", 2);
  ASSERT_NE(nine, std::string::npos);
  EXPECT_TRUE(std::all_of(line.begin() + 2, line.begin() + static_cast<long>(nine), ::isdigit));
  EXPECT_EQ(column, 0);
  EXPECT_EQ(kStandardErrorOnTheTerminal ? session.Row(row - 1) + "\n"
                                        : ReadFile(dir.path() / "stderr.txt"),
            "custindex: CUST.DAT: ends inside a record\n");
}

TEST(FaultsE2E, ClosedStandardOutputNeverBecomesTheDataFile) {
  // The report cannot be written anywhere; the status still says why, and
  // CUST.DAT (open for writing) is untouched.
  std::string partial = CustomerRecordBytes("A", 1) + "xx";
  for (bool broken_pipe : {false, true}) {
    SCOPED_TRACE(broken_pipe ? "broken pipe" : "closed");
    ScopedTempDir dir;
    dir.Write("CUST.DAT", partial);
    Launch launch;
    launch.program = CUSTINDEX_PATH;
    launch.directory = dir.path();
    launch.stdout_closed = !broken_pipe;
    launch.stdout_broken_pipe = broken_pipe;
    launch.stderr_file = dir.path() / "stderr.txt";
    PtySession session(launch);
    ExpectExitWithTerminalGivenBack(session, 100);
    EXPECT_EQ(ReadFile(dir.path() / "CUST.DAT"), partial);
    // The explaining line goes out all the same.
    EXPECT_EQ(StandardErrorOf(session, dir.path() / "stderr.txt"),
              "custindex: CUST.DAT: ends inside a record\n");
  }
}

// What a descriptor of a running process names: a path, or a kind of
// file ("pipe:[...]"); empty when it is closed.
std::string DescriptorTarget(pid_t pid, int fd) {
  std::error_code error;
  auto target = std::filesystem::read_symlink(
      "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error);
  return error ? std::string() : target.string();
}

// Standard input, output or error closed at start are /dev/null while the
// program runs, and the data file never takes their number: looked at while
// wordfreq waits for the rest of its word list from a FIFO.
TEST(FaultsE2E, ClosedStandardStreamsAreParkedOnDevNull) {
  SKIP_WHERE(kUnderWine, kSystemCallsOfWine);
  struct Case {
    const char* name;
    bool in, out, err;
  };
  const Case kCases[] = {
      {"standard input", true, false, false},
      {"standard error", false, false, true},
      {"standard input and error", true, false, true},
      {"all three", true, true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Launch launch;
    launch.stdin_closed = c.in;
    launch.stdout_closed = c.out;
    launch.stderr_closed = c.err;
    ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", std::nullopt, launch,
                   [](const std::filesystem::path& dir) {
                     ASSERT_EQ(mkfifo((dir / "WORDS.DAT").c_str(), 0644), 0);
                   });
    const std::filesystem::path fifo = run.dir.path() / "WORDS.DAT";
    ASSERT_TRUE(run.session->WaitUntilBlockedIn(PtySession::kAnOpen)) << run.session->Text();
    int writer = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    // The list is open and the program waits for its first bytes.
    bool reading = run.session->WaitUntilBlockedIn(SYS_read);
    const pid_t pid = run.session->pid();
    std::vector<std::string> standard;
    for (int fd = 0; fd <= 2; ++fd) standard.push_back(DescriptorTarget(pid, fd));
    int list_fd = -1;
    for (int fd = 3; fd < 64 && list_fd < 0; ++fd) {
      if (DescriptorTarget(pid, fd) == fifo.string()) list_fd = fd;
    }
    ASSERT_EQ(write(writer, "w\r\n", 3), 3);
    close(writer);
    ASSERT_TRUE(reading) << run.session->Text();
    EXPECT_NE(list_fd, -1) << "the word list has no descriptor above 2";
    const bool closed[] = {c.in, c.out, c.err};
    for (int fd = 0; fd <= 2; ++fd) {
      SCOPED_TRACE(testing::Message() << "descriptor " << fd);
      if (closed[fd]) {
        EXPECT_EQ(standard[static_cast<std::size_t>(fd)], "/dev/null");
      }
      EXPECT_NE(standard[static_cast<std::size_t>(fd)], fifo.string());
    }
    ASSERT_TRUE(run.session->WaitForText(kQuestion)) << run.session->Text();
    EXPECT_EQ(run.session->Row(2), "w          1");
    run.session->Type("n\r");
    run.ExpectExitWithTerminalGivenBack(0);
  }
}

TEST(FaultsE2E, WordListLargerThanFourGigabytesIsReadToItsEnd) {
  ScopedTempDir dir;
  auto path = dir.path() / "WORDS.DAT";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  constexpr off_t kHole = (off_t{4} << 30) + 100;  // reads as zero bytes: one long first line
  const char kTail[] = "\r\nEND\r\n";
  ASSERT_EQ(pwrite(fd, kTail, sizeof kTail - 1, kHole), static_cast<ssize_t>(sizeof kTail - 1));
  close(fd);
  Launch launch;
  launch.program = WORDFREQ_PATH;
  launch.directory = dir.path();
  launch.stdout_file = dir.path() / "stdout.txt";
  PtySession session(launch);
  ASSERT_TRUE(session.WaitForText(kQuestion, std::chrono::seconds(120))) << session.Text();
  EXPECT_EQ(session.Row(2), std::string(20, ' ') + "1");  // ten zero bytes show blank
  EXPECT_EQ(session.Row(3), "END          1");
  session.Type("n\r");
  ExpectExitWithTerminalGivenBack(session, 0);
}

}  // namespace
