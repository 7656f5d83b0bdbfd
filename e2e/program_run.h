#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "customer_record_bytes.h"
#include "pty_session.h"
#include "scoped_temp_dir.h"

inline constexpr char kQuestion[] = "Run this program again? (y/n)";

/// One run of a program in its own directory with its data file, standard
/// output going to a file of that directory unless the launch says other.
struct ProgramRun {
  ProgramRun(const char* program, const char* data_name, std::optional<std::string_view> data,
             Launch launch = {}) {
    if (data) dir.Write(data_name, *data);
    launch.program = program;
    launch.directory = dir.path();
    if (!launch.stdout_file) launch.stdout_file = dir.path() / "stdout.txt";
    stdout_path = *launch.stdout_file;
    session.emplace(launch);
  }

  std::vector<std::string> Rows(int from, int count) const {
    std::vector<std::string> rows;
    for (int r = from; r < from + count; ++r) rows.push_back(session->Row(r));
    return rows;
  }
  std::string Stdout() const { return ReadFile(stdout_path); }

  /// After the program ended: the terminal is as it was found.
  void ExpectTerminalGivenBack() const {
    EXPECT_TRUE(SameSettings(session->Settings(), session->initial_settings()));
    EXPECT_TRUE(session->AutowrapOn());
  }

  /// Waits for the end and returns its exit code (-1 for a signal or no end).
  int ExitCode() {
    std::optional<int> status = session->WaitForExit();
    return status ? ::ExitCode(*status) : -1;
  }

  ScopedTempDir dir;
  std::filesystem::path stdout_path;
  std::optional<PtySession> session;
};
