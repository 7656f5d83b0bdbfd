#pragma once

// The built custdat command run as a user runs it, for the tests: its
// arguments, what its standard input is, where its output goes, and limits.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "child_setup.h"

struct CustdatRun {
  explicit CustdatRun(std::vector<std::string> arguments) : args(std::move(arguments)) {}
  CustdatRun& Input(std::string text) {
    input = std::move(text);
    return *this;
  }
  CustdatRun& InputFrom(std::filesystem::path path) {
    input_path = std::move(path);
    return *this;
  }
  CustdatRun& InputClosed() {
    input_closed = true;
    return *this;
  }
  CustdatRun& OutputTo(std::filesystem::path path) {
    output_path = std::move(path);
    return *this;
  }
  CustdatRun& In(std::filesystem::path dir) {
    directory = std::move(dir);
    return *this;
  }
  CustdatRun& FileSizeLimit(rlim_t bytes) {
    limits.emplace_back(RLIMIT_FSIZE, bytes);
    return *this;
  }
  CustdatRun& AddressSpaceLimit(rlim_t bytes) {
    limits.emplace_back(RLIMIT_AS, bytes);
    return *this;
  }
  /// The locale custdat runs in (LC_ALL); C.UTF-8 unless told.
  CustdatRun& Locale(std::string lc_all) {
    locale = std::move(lc_all);
    return *this;
  }
  /// Standard output is a terminal (a pseudo-terminal without output
  /// processing), read back as out.
  CustdatRun& OutputToTerminal() {
    output_terminal = true;
    return *this;
  }
  /// custdat runs as this user and group, with no other groups (the test
  /// must be root to ask for it), from a copy in folder, which that user
  /// can reach where the build's own folder may be closed to it.
  CustdatRun& AsUser(uid_t uid, gid_t gid, const std::filesystem::path& folder) {
    user = std::make_pair(uid, gid);
    program = folder / "custdat";
    std::filesystem::copy_file(CUSTDAT_PATH, program,
                               std::filesystem::copy_options::overwrite_existing);
    // A copy that cannot be made the user's fails the run at its exec.
    if (chown(program.c_str(), uid, gid) != 0 || chmod(program.c_str(), 0755) != 0) program.clear();
    return *this;
  }

  std::vector<std::string> args;
  std::optional<std::string> input;                 // fed through a pipe
  std::optional<std::filesystem::path> input_path;  // opened for reading, a directory too
  bool input_closed = false;
  std::optional<std::filesystem::path> output_path;  // opened for appending; else captured
  std::optional<std::filesystem::path> directory;    // to run in
  std::vector<std::pair<int, rlim_t>> limits;
  std::string locale = "C.UTF-8";
  bool output_terminal = false;
  std::optional<std::pair<uid_t, gid_t>> user;
  std::filesystem::path program = CUSTDAT_PATH;
};

struct CustdatResult {
  int status = -1;  // the exit status, or -1 for a death by signal
  std::string out;
  std::string err;
};

inline CustdatResult RunCustdat(const CustdatRun& run) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(err) != 0) return {};
  if (run.output_terminal) {
    if (openpty(&out[0], &out[1], nullptr, nullptr, nullptr) != 0) return {};
    termios raw{};
    tcgetattr(out[1], &raw);
    cfmakeraw(&raw);
    tcsetattr(out[1], TCSANOW, &raw);
  } else if (pipe(out) != 0) {
    return {};
  }
  pid_t child = fork();
  if (child == 0) {
    if (run.input_closed) {
      close(STDIN_FILENO);
    } else if (run.input_path) {
      int fd = open(run.input_path->c_str(), O_RDONLY);
      if (fd < 0) _exit(120);
      dup2(fd, STDIN_FILENO);
    } else {
      dup2(in[0], STDIN_FILENO);
    }
    if (run.output_path) {
      int fd = open(run.output_path->c_str(), O_WRONLY | O_APPEND | O_NOCTTY);
      if (fd < 0) _exit(121);
      dup2(fd, STDOUT_FILENO);
    } else {
      dup2(out[1], STDOUT_FILENO);
    }
    dup2(err[1], STDERR_FILENO);
    CloseInheritedDescriptors();
    if (!SetLimits(run.limits)) _exit(124);
    if (run.user && !BecomeUser(run.user->first, run.user->second)) _exit(123);
    if (run.directory && chdir(run.directory->c_str()) != 0) _exit(122);
    setenv("LC_ALL", run.locale.c_str(), 1);
    umask(022);
    ExecAs(run.program, CUSTDAT_PATH, run.args);  // as it was started
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // The inputs of the tests are small: they fit in the pipe at once. A
  // command that ends without reading them (--help, a usage error) may be
  // gone already: the write then fails instead of killing the test.
  if (run.input) {
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    [[maybe_unused]] ssize_t written = write(in[1], run.input->data(), run.input->size());
    sigaction(SIGPIPE, &old, nullptr);
  }
  close(in[1]);
  CustdatResult result;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&result.out, &result.err};
  for (int open_ends = 2; open_ends > 0;) {
    if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      char buffer[4096];
      ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[k]->append(buffer, static_cast<std::size_t>(n));
      } else {
        // A terminal's reading end says EIO once the writer has gone.
        close(fds[k].fd);
        fds[k].fd = -1;
        --open_ends;
      }
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

/// The names in a directory, so that a test sees a temporary file left behind.
inline std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}
