// The custdat command as a user runs it.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "scoped_temp_dir.h"

namespace {

struct Result {
  int status;
  std::string out;  // standard output and error together
};

// The command goes through a shell, so the arguments may hold a redirection such as "< list.txt".
Result RunCustdat(const std::string& arguments) {
  std::string command = std::string(CUSTDAT_PATH) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  // Reads to the end before pclose, so the command can neither stall on a full pipe nor lose its
  // reader while it writes.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  int status = pclose(pipe);
  // No exit status is negative, so -1 marks a command that did not exit normally, such as one
  // ended by a signal.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string Slurp(const std::filesystem::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::string bytes;
  // The marker makes a comparison with expected contents fail and show that the file is missing.
  if (f == nullptr) return "<missing>";
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

TEST(CustdatCommandTest, MakeThenShowRoundTrips) {
  ScopedTempDir dir;
  // Of these five lines, the comment and the one holding only a carriage return are skipped, which
  // leaves three records. Both kinds of line end occur.
  auto list = dir.Write("list.txt", "# comment\r\n517 SMITH\r\n\r\n-1 VAN DYKE\n42 \\x07BELL\n");
  auto out = dir.path() / "CUST.DAT";
  Result made = RunCustdat("make " + out.string() + " < " + list.string());
  ASSERT_EQ(made.status, 0) << made.out;
  EXPECT_EQ(Slurp(out).size(), 3u * 13u);
  Result shown = RunCustdat("show " + out.string());
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, "1\t517\t5\tSMITH\n2\t-1\t8\tVAN DYKE\n3\t42\t5\t\\x07BELL\n");
}

TEST(CustdatCommandTest, BadLineNamesTheLineAndWritesNothing) {
  ScopedTempDir dir;
  auto out = dir.Write("CUST.DAT", "keep me");
  // The first line is good and the second name has 11 bytes, so the run fails after a record has
  // already been gathered.
  auto list = dir.Write("list.txt", "1 OK\n2 ELEVENBYTES\n");
  Result made = RunCustdat("make " + out.string() + " < " + list.string());
  EXPECT_EQ(made.status, 1);
  EXPECT_NE(made.out.find("line 2"), std::string::npos) << made.out;
  EXPECT_NE(made.out.find("at most 10"), std::string::npos) << made.out;
  EXPECT_EQ(Slurp(out), "keep me");
  // And no temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(CustdatCommandTest, ShowFlagsAPartialLastRecord) {
  ScopedTempDir dir;
  // The last literal is appended only up to its NUL, which gives 2 + 9 + 1 = 12 bytes; the resize
  // adds the account's high byte as 0.
  std::string record = std::string("\x01X") + std::string(9, '\0') + "\x05\x00";
  record.resize(13);
  record[11] = 5;
  // The literal is split because A and B are hex digits and would be read as part of the \x02
  // escape. The tail is then three bytes.
  auto file = dir.Write("CUST.DAT", record + "\x02" "AB");
  Result shown = RunCustdat("show " + file.string());
  EXPECT_EQ(shown.status, 1);
  EXPECT_EQ(shown.out, "1\t5\t1\tX\npartial record 2: 3 of 13 bytes\n");
}

TEST(CustdatCommandTest, UsageAndHelp) {
  EXPECT_EQ(RunCustdat("--help").status, 0);
  EXPECT_NE(RunCustdat("--help").out.find("usage: custdat make"), std::string::npos);
  EXPECT_EQ(RunCustdat("").status, 2);
  EXPECT_EQ(RunCustdat("show").status, 2);
}

}  // namespace
