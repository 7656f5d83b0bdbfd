// Signals that come while a file operation waits or a load runs long: the
// wait goes on, and Ctrl-Break ends the program there as at a screen write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "program_run.h"

namespace {

// The screen after Ctrl-Break during the load: the cleared screen, "^C"
// and a line end; no report, the terminal as it was found.
void ExpectBreakDuringLoad(ProgramRun& run) {
  SCOPED_TRACE("Ctrl-C during the load");
  run.ExpectExitWithTerminalGivenBack(255, std::chrono::seconds(5));
  EXPECT_EQ(run.session->Row(0), "^C");
  EXPECT_EQ(run.session->Cursor(), std::make_pair(1, 0));
  EXPECT_EQ(run.Stdout(), "");
}

// Gives the waiting program a writer and the words it reads.
void WriteToFifo(const std::filesystem::path& fifo, std::string_view words) {
  int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, words.data(), words.size()), static_cast<ssize_t>(words.size()));
  close(fd);
}

TEST(InterruptsE2E, SignalsWhileTheOpenOfAFifoWaits) {
  enum Event { kCtrlC, kResize, kStopAndContinue };
  struct Case {
    const char* name;
    Event event;
  };
  const Case kCases[] = {
      {"ctrl-c ends the program", kCtrlC},
      {"a resize is taken and the open waits on", kResize},
      {"a stop and continue are honoured and the open waits on", kStopAndContinue},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Launch launch;
    launch.job_control = c.event == kStopAndContinue;
    ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", std::nullopt, launch,
                   [](const std::filesystem::path& dir) {
                     ASSERT_EQ(mkfifo((dir / "WORDS.DAT").c_str(), 0644), 0);
                   });
    std::filesystem::path fifo = run.dir.path() / "WORDS.DAT";
    ASSERT_TRUE(run.session->WaitUntilBlockedIn(SYS_openat)) << run.session->Text();
    switch (c.event) {
      case kCtrlC:
        run.session->Type("\x03");
        ExpectBreakDuringLoad(run);
        continue;
      case kResize:
        run.session->Resize(25, 15);
        break;
      case kStopAndContinue:
        run.session->Signal(SIGTSTP);
        ASSERT_TRUE(WaitUntilStoppedWithTerminalGivenBack(*run.session)) << run.session->Text();
        run.session->Signal(SIGCONT);
        ASSERT_TRUE(WaitUntilTerminalTaken(*run.session)) << run.session->Text();
        break;
    }
    ASSERT_TRUE(run.session->WaitUntilBlockedIn(SYS_openat)) << "the open did not wait on";
    WriteToFifo(fifo, "w\r\n");
    ASSERT_TRUE(run.session->WaitForText(c.event == kResize ? "(y/n)" : kQuestion))
        << run.session->Text();
    if (c.event == kResize) {
      EXPECT_EQ(run.Rows(0, 2), (std::vector<std::string>{"Word     Ocurre", "nces"}));
    } else {
      EXPECT_EQ(run.session->Row(2), "w          1");
    }
    run.session->Type("n\r");
    run.ExpectExitWithTerminalGivenBack(0);
    EXPECT_EQ(run.Stdout(), "");
  }
}

TEST(InterruptsE2E, CtrlCEndsAnEndlessLoad) {
  // /dev/zero is only read: an endless first line of zero bytes.
  ProgramRun run(WORDFREQ_PATH, "WORDS.DAT", std::nullopt, {},
                 [](const std::filesystem::path& dir) {
                   std::filesystem::create_symlink("/dev/zero", dir / "WORDS.DAT");
                 });
  ASSERT_TRUE(run.session->WaitUntil([&] {
    return run.session->output().find("\x1b[2J") != std::string::npos;
  })) << run.session->Text();
  run.session->Type("\x03");
  ExpectBreakDuringLoad(run);
}

}  // namespace
