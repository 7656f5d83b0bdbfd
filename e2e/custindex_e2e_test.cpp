#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program_exec.h"
#include "program_run.h"
#include "programs_c_library.h"
#include "read_to_end.h"

namespace {

constexpr char kHeader[] = "Index   Account Number     Name";
constexpr char kTildes[] = "~~~~~   ~~~~~~~~~~~~~~     ~~~~";
constexpr char kDuplicate[] = "Error, duplicate account number in file";

// The bytes of CUST.DAT for "ACCOUNT NAME" lines, made by the custdat command.
std::string CustDat(const std::string& lines) {
  ScopedTempDir dir;
  auto list = dir.Write("list.txt", lines);
  std::string command = ShellCommandOf(CUSTDAT_PATH) + " make " +
                        (dir.path() / "CUST.DAT").string() + " < " + list.string();
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return ReadFile(dir.path() / "CUST.DAT");
}

struct Custindex : ProgramRun {
  explicit Custindex(std::optional<std::string_view> records, Launch launch = {})
      : ProgramRun(CUSTINDEX_PATH, "CUST.DAT", records, launch) {}
};

TEST(CustindexE2E, DuplicatesAboveTheHeaderThenAccountOrder) {
  Custindex c(CustDat("5 FIRST\n5 SECOND\n3 THIRD\n"));
  ASSERT_TRUE(c.session->WaitForText(kQuestion)) << c.session->Text();
  const std::vector<std::string> kScreen = {
      kDuplicate,
      kHeader,
      kTildes,
      "  3         3           THIRD",
      "  1         5           FIRST",
      "",
      kQuestion,
  };
  EXPECT_EQ(c.Rows(0, 7), kScreen);
  EXPECT_EQ(c.session->Cursor(), std::make_pair(6, 30));

  // A second pass numbers from record 0 again and reports the same duplicate.
  c.session->Type("y\r");
  ASSERT_TRUE(c.session->WaitUntil([&] {
    return c.Rows(0, 7) == kScreen && c.session->Cursor() == std::make_pair(6, 30);
  })) << c.session->Text();

  // A change to the file between passes shows in the next pass.
  c.dir.Write("CUST.DAT", CustDat("-1 MINUS\n1 PLUS\n0 ZERO\n"));
  c.session->Type("y\r");
  ASSERT_TRUE(c.session->WaitUntil([&] {
    return c.session->Row(2) == "  1         -1           MINUS";
  })) << c.session->Text();
  EXPECT_EQ(c.Rows(0, 7),
            (std::vector<std::string>{kHeader, kTildes, "  1         -1           MINUS",
                                      "  3         0           ZERO",
                                      "  2         1           PLUS", "", kQuestion}));
  c.session->Type("n\r");
  c.ExpectExitWithTerminalGivenBack(0);
  // No closing notice: the list stays, the cursor below the answer.
  EXPECT_EQ(c.session->Row(2), "  1         -1           MINUS");
  EXPECT_EQ(c.session->Cursor(), std::make_pair(7, 0));
  EXPECT_EQ(c.Stdout(), "");
}

TEST(CustindexE2E, NamesAsTheRecordsHoldThem) {
  std::string bytes = CustDat("1 \n2 ABCDEFGHIJ\n3 A\\x07B\n");
  std::string long_length(13, 'Z');
  long_length[0] = 99;  // a name length above 10 shows all ten bytes
  long_length[11] = 4;
  long_length[12] = 0;
  Custindex c(bytes + long_length);
  ASSERT_TRUE(c.session->WaitForText(kQuestion)) << c.session->Text();
  EXPECT_EQ(c.Rows(2, 4), (std::vector<std::string>{
                              "  1         1", "  2         2           ABCDEFGHIJ",
                              "  3         3           AB", "  4         4           ZZZZZZZZZZ"}));
  if (!LeftOutWhere(kUnderWine, "the bell", kNoBellUnderWine)) {
    EXPECT_EQ(c.session->bells(), 1);  // the byte 7 rang and showed nothing
  }
  c.session->Type("n\r");
  c.ExpectExitWithTerminalGivenBack(0);
}

// Each failure in its report and in the line that explains it: an empty
// file holds no record, where a partial one ends inside it; a file that may
// be read but that no one may write is read-only, whether the kernel refused
// it or the program did (for root, whom the kernel would have let write it);
// a file that others may write but this user may not says so.
TEST(CustindexE2E, FailuresStopWithTheirCode) {
  std::string one = CustDat("1 ONE\n");
  const std::string kReadOnly =
      "custindex: CUST.DAT: opened for reading and writing, and the file is read-only\n";
  struct Case {
    const char* name;
    std::optional<std::string> bytes;
    mode_t mode;
    bool unprivileged;  // run as nobody, the file being root's
    std::string report;
    std::string explanation;
  };
  const Case kCases[] = {
      {"missing", std::nullopt, 0644, false, "Runtime error 002 at 2000:0010.\n",
       "custindex: CUST.DAT: " + ProgramsErrorText(ENOENT) + "\n"},
      {"empty", std::string(), 0644, false, "Runtime error 100 at 2000:0020.\n",
       "custindex: CUST.DAT: holds no record\n"},
      {"partial first record",
       std::string("\x03"
                   "AB"),
       0644, false, "Runtime error 100 at 2000:0020.\n",
       "custindex: CUST.DAT: ends inside a record\n"},
      {"partial last record",
       one + "\x03"
             "AB",
       0644, false, "Runtime error 100 at 2000:0038.\n",
       "custindex: CUST.DAT: ends inside a record\n"},
      {"read-only", one, 0444, false, "Runtime error 005 at 2000:0010.\n", kReadOnly},
      {"read-only, refused by the kernel", one, 0444, true, "Runtime error 005 at 2000:0010.\n",
       kReadOnly},
      {"another's, readable", one, 0644, true, "Runtime error 005 at 2000:0010.\n",
       "custindex: CUST.DAT: opened for reading and writing, and this user may not write it\n"},
      {"another's, readable, the group may write", one, 0664, true,
       "Runtime error 005 at 2000:0010.\n",
       "custindex: CUST.DAT: opened for reading and writing, and this user may not write it\n"},
      {"another's, write only", one, 0602, true, "Runtime error 005 at 2000:0010.\n",
       "custindex: CUST.DAT: Permission denied\n"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    if (k.unprivileged && geteuid() != 0) continue;  // the file would be the program's own
    if (k.unprivileged && LeftOutWhere(kUnderWine, k.name, kAnotherUserUnderWine)) continue;
    ScopedTempDir dir;
    Launch launch;
    launch.program = CUSTINDEX_PATH;
    if (k.bytes) chmod(dir.Write("CUST.DAT", *k.bytes).c_str(), k.mode);
    if (k.unprivileged) RunAsNobody(launch, dir, CUSTINDEX_PATH);
    launch.directory = dir.path();
    launch.stdout_file = dir.path() / "stdout.txt";
    launch.stderr_file = dir.path() / "stderr.txt";
    PtySession session(launch);
    ExpectExitWithTerminalGivenBack(session, std::stoi(k.report.substr(14, 3)));
    EXPECT_EQ(ReadFile(dir.path() / "stdout.txt"), k.report);
    EXPECT_EQ(StandardErrorOf(session, dir.path() / "stderr.txt"), k.explanation);
  }
}

TEST(CustindexE2E, FortyThousandRecordsKeepTheirTruePositions) {
  std::string lines;
  for (int i = 0; i < 40000; ++i)
    lines += std::to_string(i - 20000) + " N" + std::to_string(i) + "\n";
  Custindex c(CustDat(lines));
  ASSERT_TRUE(c.session->WaitForText(kQuestion, std::chrono::seconds(60))) << c.session->Text();
  EXPECT_EQ(c.Rows(21, 4),
            (std::vector<std::string>{"  39999         19998           N39998",
                                      "  40000         19999           N39999", "", kQuestion}));
  EXPECT_EQ(c.session->scrolled_off(), 40004 - 25);
  c.session->Type("n\r");
  c.ExpectExitWithTerminalGivenBack(0);
}

TEST(CustindexE2E, EveryAccountInAscendingOrder) {
  std::string bytes;
  for (int account = -32768; account <= 32767; ++account)
    bytes += CustomerRecordBytes("x", account);
  Custindex c(bytes);
  ASSERT_TRUE(c.session->WaitForText(kQuestion, std::chrono::seconds(60))) << c.session->Text();
  if (ThreadsAreThePrograms()) {
    EXPECT_EQ(ThreadsOf(c.session->pid()), 1u);
  }
  EXPECT_EQ(c.session->Row(22), "  65536         32767           x");
  EXPECT_EQ(c.session->scrolled_off(), 65540 - 25);
  c.session->Type("n\r");
  c.ExpectExitWithTerminalGivenBack(0);
}

}  // namespace
