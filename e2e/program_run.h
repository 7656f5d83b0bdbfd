#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "customer_record_bytes.h"
#include "emulation.h"
#include "ending_checks.h"
#include "pty_session.h"
#include "read_to_end.h"
#include "scoped_temp_dir.h"

inline constexpr char kQuestion[] = "Run this program again? (y/n)";

/// Whether a thread count of the program says anything here: not under
/// emulation, where the emulator's own thread runs beside the program's.
inline bool ThreadsAreThePrograms() {
  return !LeftOutWhere(kUnderEmulation, "the count of threads", kHelperThreadUnderEmulation);
}

/// Whether the bytes the terminal got are the program's own, for a check of
/// them: not under wine, whose console host draws the console its own way.
inline bool BytesAreThePrograms(std::string_view which) {
  return !LeftOutWhere(kUnderWine, which, kConsoleHostDrawsUnderWine);
}

/// How many threads the process runs now (its entries in /proc/PID/task);
/// 0 once it has gone.
inline std::size_t ThreadsOf(pid_t pid) {
  std::error_code error;
  std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
  if (error) return 0;
  std::size_t count = 0;
  for (auto at = tasks; at != std::filesystem::directory_iterator(); at.increment(error)) {
    if (error) break;
    ++count;
  }
  return count;
}

/// Readies launch to run program as the unprivileged user nobody from dir
/// (when the tests run as root): dir open to everyone, and a copy of the
/// program there, since nobody may not reach the build's own.
inline void RunAsNobody(Launch& launch, const ScopedTempDir& dir,
                        const std::filesystem::path& program) {
  launch.unprivileged = true;
  chmod(dir.path().c_str(), 0777);
  launch.program = dir.path() / "program";
  std::filesystem::copy_file(program, launch.program);
  chmod(launch.program.c_str(), 0755);
}

/// The lines the screen shows above the cursor, a full row joined with the
/// next as the line that wrapped there.
inline std::string LinesAboveTheCursor(const PtySession& session) {
  std::string lines;
  for (int row = 0; row < session.Cursor().first; ++row) {
    std::string text = session.Row(row);
    lines += text;
    if (static_cast<int>(text.size()) < session.columns()) lines += '\n';
  }
  return lines;
}

/// What the program wrote to its standard error: the file it went to, or,
/// where it stays on the terminal (kStandardErrorOnTheTerminal), the lines
/// the screen shows above the cursor.
inline std::string StandardErrorOf(const PtySession& session, const std::filesystem::path& file) {
  return kStandardErrorOnTheTerminal ? LinesAboveTheCursor(session) : ReadFile(file);
}

/// Expects the screen to hold nothing but what the program wrote to its
/// standard error, `error`: nothing at all where that went to a file, the
/// cursor after it.
inline void ExpectScreenHoldsOnlyStandardError(const PtySession& session, const std::string& error,
                                               CheckedAt at = {__builtin_FILE(),
                                                               __builtin_LINE()}) {
  testing::ScopedTrace trace(at.file, at.line, "a screen that holds nothing else");
  EXPECT_EQ(LinesAboveTheCursor(session), kStandardErrorOnTheTerminal ? error : "");
  const auto [row, column] = session.Cursor();
  EXPECT_EQ(column, 0);
  const std::string screen = session.Text();
  const auto rows = static_cast<int>(std::count(screen.begin(), screen.end(), '\n'));
  for (int below = row; below < rows; ++below) EXPECT_EQ(session.Row(below), "") << screen;
}

/// Expects nothing sent to the terminal, not a byte, where standard error
/// is not on it; where it is, nothing but error, what the program wrote to
/// its standard error, on a screen otherwise untouched.
inline void ExpectNothingSentButStandardError(const PtySession& session, const std::string& error,
                                              CheckedAt at = {__builtin_FILE(), __builtin_LINE()}) {
  testing::ScopedTrace trace(at.file, at.line, "nothing sent to the terminal");
  if (kStandardErrorOnTheTerminal) {
    ExpectScreenHoldsOnlyStandardError(session, error, at);
  } else {
    EXPECT_EQ(session.output(), "") << "sent to the terminal";
  }
}

/// One run of a program in its own directory with its data file, standard
/// output and error each going to a file of that directory unless the
/// launch says other.
/// prepare, when given, makes whatever else the directory must hold (a
/// FIFO, a link) before the program starts, so that it never looks first.
struct ProgramRun {
  ProgramRun(const char* program, const char* data_name, std::optional<std::string_view> data,
             Launch launch = {},
             const std::function<void(const std::filesystem::path&)>& prepare = {}) {
    if (data) dir.Write(data_name, *data);
    if (prepare) prepare(dir.path());
    launch.program = program;
    launch.directory = dir.path();
    if (!launch.stdout_file) launch.stdout_file = dir.path() / "stdout.txt";
    stdout_path = *launch.stdout_file;
    if (!launch.stderr_file) launch.stderr_file = dir.path() / "stderr.txt";
    stderr_path = *launch.stderr_file;
    session.emplace(launch);
  }

  std::vector<std::string> Rows(int from, int count) const {
    std::vector<std::string> rows;
    for (int r = from; r < from + count; ++r) rows.push_back(session->Row(r));
    return rows;
  }
  std::string Stdout() const { return ReadFile(stdout_path); }
  std::string Stderr() const { return StandardErrorOf(*session, stderr_path); }

  /// The checks of ending_checks.h, on this run's session.
  void ExpectTerminalGivenBack(CheckedAt at = {__builtin_FILE(), __builtin_LINE()}) const {
    ::ExpectTerminalGivenBack(*session, at);
  }
  void ExpectExitWithTerminalGivenBack(int code,
                                       std::chrono::milliseconds bound = PtySession::kDefaultBound,
                                       CheckedAt at = {__builtin_FILE(), __builtin_LINE()}) {
    ::ExpectExitWithTerminalGivenBack(*session, code, bound, at);
  }
  void ExpectSignalEndWithTerminalGivenBack(int sig,
                                            CheckedAt at = {__builtin_FILE(), __builtin_LINE()}) {
    ::ExpectSignalEndWithTerminalGivenBack(*session, sig, at);
  }

  ScopedTempDir dir;
  std::filesystem::path stdout_path;
  std::filesystem::path stderr_path;
  std::optional<PtySession> session;
};
