// However little memory the programs get, they end in one of the ways they
// know, with the terminal given back.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "emulation.h"
#include "program_run.h"
#include "read_to_end.h"

namespace {

TEST(NoMemoryE2E, EveryAddressSpaceLimitEndsCleanly) {
  SKIP_WHERE(kUnderWine, kResourceLimitsUnderWine);
  SKIP_WHERE(kUnderEmulation, kAddressSpaceLimitUnderEmulation);
#ifdef CONSOLE_SANITIZE
  GTEST_SKIP() << "an AddressSanitizer build cannot start under an address-space limit "
                  "and never reports a failed allocation";
#endif
  // Every failure for memory that a limit can provoke, its whole report
  // and the pattern of its line, by hand: where memory ran out, and how
  // many keys were made before. The first key's node and a new key's have
  // places of their own; memory for anything else may run out at any time.
  struct Stop {
    const char* report;
    const char* explanation;
  };
  struct Program {
    const char* path;
    const char* file;
    std::string data;
    std::vector<Stop> stops;  // the first: the first key's node
  };
  const Program kPrograms[] = {
      {WORDFREQ_PATH,
       "WORDS.DAT",
       "one\r\ntwo\r\none\r\n",
       {{"Runtime error 203 at 1000:0028.\n", "wordfreq: out of memory after 0 distinct words\n"},
        {"Runtime error 203 at 1000:0040.\n", "wordfreq: out of memory after 1 distinct word\n"},
        {"Runtime error 203 at 1000:00F0.\n",
         "wordfreq: out of memory after (0 distinct words|1 distinct word|2 distinct words)\n"},
        {"Runtime error 203 at 3000:00F0.\n",
         "wordfreq: out of memory after (0 distinct words|1 distinct word|2 distinct words)\n"}}},
      {CUSTINDEX_PATH,
       "CUST.DAT",
       CustomerRecordBytes("A", 2) + CustomerRecordBytes("B", 1),
       {{"Runtime error 203 at 2000:0028.\n", "custindex: out of memory after 0 accounts\n"},
        {"Runtime error 203 at 2000:0040.\n", "custindex: out of memory after 1 account\n"},
        {"Runtime error 203 at 2000:00F0.\n",
         "custindex: out of memory after (0 accounts|1 account|2 accounts)\n"},
        {"Runtime error 203 at 3000:00F0.\n",
         "custindex: out of memory after (0 accounts|1 account|2 accounts)\n"}}},
  };
  // From too little to start at all to enough, in steps finer than the
  // first node's block of memory. A static program (the musl build) starts
  // in less than a mebibyte.
  constexpr rlim_t kFrom = 256 << 10, kTo = 10 << 20, kStep = 32 << 10;
  for (const Program& p : kPrograms) {
    bool first_node_failed = false;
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
        auto stop = std::find_if(p.stops.begin(), p.stops.end(), [&](const Stop& s) {
          return run.Stdout() == s.report &&
                 std::regex_match(run.Stderr(), std::regex(s.explanation));
        });
        EXPECT_TRUE(stop != p.stops.end()) << "not a stop of the table:\n"
                                           << run.Stdout() << run.Stderr();
        first_node_failed = first_node_failed || stop == p.stops.begin();
      }
      run.ExpectTerminalGivenBack();
    }
    EXPECT_TRUE(first_node_failed) << p.path << ": no limit failed the first key's node";
  }
}

// A list of many distinct words under limits that run out anywhere in it:
// the run fails for want of a node (a new word, counted in list order) or
// reaches the question; ordering, linking and walking the words it holds
// never fail, since what they need was had while counting. Scrambled, and
// in zigzag order (the least word, the greatest, the next least, ...), whose
// linking holds half the words on its stack at once.
TEST(NoMemoryE2E, ALongListRunsOutOnlyAtANewWord) {
  SKIP_WHERE(kUnderWine, kResourceLimitsUnderWine);
  SKIP_WHERE(kUnderEmulation, kAddressSpaceLimitUnderEmulation);
#ifdef CONSOLE_SANITIZE
  GTEST_SKIP() << "an AddressSanitizer build cannot start under an address-space limit "
                  "and never reports a failed allocation";
#endif
  constexpr long kWords = 300000;
  struct Order {
    const char* name;
    long (*key)(long line);
  };
  const Order kOrders[] = {
      {"scrambled", [](long line) { return line * 7919 % kWords; }},
      {"zigzag", [](long line) { return line % 2 == 0 ? line / 2 : kWords - 1 - line / 2; }},
  };
  for (const Order& order : kOrders) {
    SCOPED_TRACE(order.name);
    std::string words;
    for (long i = 0; i < kWords; ++i) words += std::to_string(1000000 + order.key(i)) + "\r\n";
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
          std::regex(
              "wordfreq: out of memory after ([1-9][0-9]{0,2}(,[0-9]{3})*) distinct words\n")))
          << explanation;
      EXPECT_LT(std::stol(std::regex_replace(made[1].str(), std::regex(","), "")), kWords);
    }
    // The sweep saw both ends.
    EXPECT_GT(failed, 0);
    EXPECT_GT(listed, 0);
  }
}

}  // namespace
