// However little memory the programs get, they end in one of the ways they
// know, with the terminal given back.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <regex>
#include <string>

#include "program_run.h"

namespace {

TEST(NoMemoryE2E, EveryAddressSpaceLimitEndsCleanly) {
#ifdef CONSOLE_SANITIZE
  GTEST_SKIP() << "an AddressSanitizer build cannot start under an address-space limit "
                  "and never reports a failed allocation";
#endif
  struct Program {
    const char* path;
    const char* file;
    std::string data;
    const char* explanation;  // the pattern of its line for the no-memory code
  };
  const Program kPrograms[] = {
      {WORDFREQ_PATH, "WORDS.DAT", "one\r\ntwo\r\none\r\n",
       "wordfreq: out of memory after (0 distinct words|1 distinct word|2 distinct words)\n"},
      {CUSTINDEX_PATH, "CUST.DAT", CustomerRecordBytes("A", 2) + CustomerRecordBytes("B", 1),
       "custindex: out of memory after (0 accounts|1 account|2 accounts)\n"},
  };
  constexpr rlim_t kFrom = 4 << 20, kTo = 10 << 20, kStep = 64 << 10;
  for (const Program& p : kPrograms) {
    for (rlim_t limit = kFrom; limit <= kTo; limit += kStep) {
      SCOPED_TRACE(std::string(p.path) + " under " + std::to_string(limit / 1024) + " KiB");
      Launch launch;
      launch.limits.emplace_back(RLIMIT_AS, limit);
      ProgramRun run(p.path, p.file, p.data, launch);
      PtySession& session = *run.session;
      ASSERT_TRUE(session.WaitUntil([&] {
        return session.Text().find(kQuestion) != std::string::npos ||
               session.WaitForExit(std::chrono::milliseconds(0));
      })) << session.Text();
      if (session.Text().find(kQuestion) != std::string::npos) session.Type("n\r");
      std::optional<int> status = session.WaitForExit();
      ASSERT_TRUE(status) << session.Text();
      // A program that could not start never took the terminal.
      bool took_terminal = session.output().find("\x1b[?7l") != std::string::npos;
      int code = ExitCode(*status);
      if (took_terminal || code == 0 || code == 203) {
        EXPECT_TRUE(code == 0 || code == 203) << "status " << std::hex << *status << "\n"
                                              << session.Text() << run.Stdout();
      }
      if (code == 203) {
        EXPECT_EQ(run.Stdout().substr(0, 21), "Runtime error 203 at ");
        EXPECT_TRUE(std::regex_match(run.Stderr(), std::regex(p.explanation))) << run.Stderr();
      }
      run.ExpectTerminalGivenBack();
    }
  }
}

// A list of many distinct words, scrambled, under limits that run out
// anywhere in it: the run fails for want of a node (a new word, counted in
// list order) or reaches the question; ordering, linking and walking the
// words it holds never fail for memory, since they ask for none.
TEST(NoMemoryE2E, ALongListRunsOutOnlyAtANewWord) {
#ifdef CONSOLE_SANITIZE
  GTEST_SKIP() << "an AddressSanitizer build cannot start under an address-space limit "
                  "and never reports a failed allocation";
#endif
  std::string words;
  constexpr long kWords = 300000;
  for (long i = 0; i < kWords; ++i) words += std::to_string(1000000 + i * 7919 % kWords) + "\r\n";
  ScopedTempDir dir;
  dir.Write("WORDS.DAT", words);
  int failed = 0, listed = 0;
  for (rlim_t limit = 6 << 20; limit <= 24 << 20; limit += 1 << 20) {
    SCOPED_TRACE("under " + std::to_string(limit >> 20) + " MiB");
    Launch launch;
    launch.program = WORDFREQ_PATH;
    launch.directory = dir.path();
    launch.stdout_file = dir.path() / "stdout.txt";
    launch.stderr_file = dir.path() / "stderr.txt";
    launch.limits.emplace_back(RLIMIT_AS, limit);
    PtySession session(launch);
    ASSERT_TRUE(session.WaitUntil(
        [&] {
          return session.Text().find(kQuestion) != std::string::npos ||
                 session.WaitForExit(std::chrono::milliseconds(0));
        },
        std::chrono::seconds(60)))
        << session.Text();
    if (session.Text().find(kQuestion) != std::string::npos) {
      ++listed;
      session.Type("n\r");
      ExpectExitWithTerminalGivenBack(session, 0);
      continue;
    }
    ++failed;
    ExpectExitWithTerminalGivenBack(session, 203);
    EXPECT_EQ(ReadFile(dir.path() / "stdout.txt"), "Runtime error 203 at 1000:0040.\n");
    // A part of the list's words, never more.
    std::smatch made;
    std::string explanation = ReadFile(dir.path() / "stderr.txt");
    ASSERT_TRUE(std::regex_match(
        explanation, made,
        std::regex("wordfreq: out of memory after ([1-9][0-9]{0,2}(,[0-9]{3})*) distinct words\n")))
        << explanation;
    EXPECT_LT(std::stol(std::regex_replace(made[1].str(), std::regex(","), "")), kWords);
  }
  // The sweep saw both ends.
  EXPECT_GT(failed, 0);
  EXPECT_GT(listed, 0);
}

}  // namespace
