// However little memory the programs get, they end in one of the ways they
// know, with the terminal given back.
#include <sys/resource.h>

#include <string>

#include <gtest/gtest.h>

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
  };
  const Program kPrograms[] = {
      {WORDFREQ_PATH, "WORDS.DAT", "one\r\ntwo\r\none\r\n"},
      {CUSTINDEX_PATH, "CUST.DAT", CustomerRecordBytes("A", 2) + CustomerRecordBytes("B", 1)},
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
        EXPECT_TRUE(code == 0 || code == 203)
            << "status " << std::hex << *status << "\n" << session.Text() << run.Stdout();
      }
      if (code == 203) {
        EXPECT_EQ(run.Stdout().substr(0, 21), "Runtime error 203 at ");
      }
      run.ExpectTerminalGivenBack();
    }
  }
}

}  // namespace
