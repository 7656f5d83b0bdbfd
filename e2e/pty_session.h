#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "emulation.h"

struct VTerm;
struct VTermScreen;

/// Under wine the program's standard error stays on the terminal, whatever
/// the launch asks: wine's console host draws on the terminal that standard
/// output or error is, and on none at all when both are files.
inline constexpr bool kStandardErrorOnTheTerminal = kUnderWine;

/// How a program under test is started.
struct Launch {
  std::filesystem::path program;
  /// The program is this machine's own (a shell that starts the one under
  /// test): started as it is, never through the launcher of another
  /// processor's programs.
  bool own_program = false;
  std::filesystem::path directory;  // its current directory
  /// Its arguments after its name (none, as the programs are meant to run).
  std::vector<std::string> arguments;
  int rows = 25;
  int columns = 80;
  /// Standard input, output and error redirected to files; otherwise each
  /// is the terminal, as in an ordinary shell (standard error always is
  /// where kStandardErrorOnTheTerminal holds).
  std::optional<std::filesystem::path> stdin_file;
  std::optional<std::filesystem::path> stdout_file;
  std::optional<std::filesystem::path> stderr_file;
  /// Resource limits set in the child before it starts.
  std::vector<std::pair<int, rlim_t>> limits;
  /// Started as a job of a small shell in the terminal's session, as an
  /// interactive shell starts it, so that stop signals really stop it (a
  /// session leader's own group is orphaned, and the kernel drops them).
  bool job_control = false;
  /// With job_control: started in the background, as "program &" is, until
  /// BringToForeground.
  bool in_background = false;
  /// Run as the unprivileged user "nobody" when the tests run as root, so
  /// that file permissions bind.
  bool unprivileged = false;
  /// Standard output closed, or a pipe whose reader is gone.
  bool stdout_closed = false;
  bool stdout_broken_pipe = false;
  /// Standard input or error closed.
  bool stdin_closed = false;
  bool stderr_closed = false;
  /// Environment variables set for the program, after the defaults: TERM is
  /// xterm-256color and the locale C.UTF-8 (LC_ALL), whatever the test
  /// runner's own are.
  std::vector<std::pair<std::string, std::string>> environment;
  /// Stopped at its start for the test to trace (PTRACE_TRACEME), so that
  /// the test can step it to a chosen system call before it lets it go.
  /// Nothing of the session may read the terminal meanwhile.
  bool traced = false;
  /// Whether the terminal decodes UTF-8; otherwise it takes bytes as
  /// ISO-8859-1, as an 8-bit xterm does, with 128 to 159 as controls.
  bool utf8_terminal = true;
  /// Signals the program starts with ignored, as a caller's `trap '' PIPE`
  /// leaves them.
  std::vector<int> ignored_signals;
};

/// Runs a program in a pseudo-terminal and reads its screen through
/// libvterm, a real terminal emulator. Waits are bounded and synchronise
/// on what the screen shows, never on fixed sleeps.
class PtySession {
 public:
  // Four times as long under emulation, where a program runs several times
  // slower.
  static constexpr std::chrono::milliseconds kDefaultBound{kUnderEmulation ? 60000 : 15000};

  explicit PtySession(const Launch& launch);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void Type(std::string_view keys);
  /// Sends a signal to the terminal's foreground job.
  void Signal(int sig);
  /// Sends first and then, gap later, second to the foreground job, timed
  /// by the clock rather than by a sleep that may oversleep.
  void SignalTwice(int first, int second, std::chrono::microseconds gap);
  /// Gives the window a new size, as a user dragging it would.
  void Resize(int rows, int columns);
  /// Closes the terminal under the program, as a closed window does, and
  /// waits for the program to end. Returns the wait status, or nothing when
  /// the bound ran out.
  std::optional<int> HangUp(std::chrono::milliseconds bound = kDefaultBound);

  /// Fills the terminal's queue of output with bytes that show nothing, as
  /// a terminal that has stopped reading leaves it, so that the program's
  /// next write waits for room; the queue drains as the session reads on.
  void FillOutputQueue();
  /// From now on reads at most bytes every interval, as a slow link
  /// drains the terminal; 0 bytes: reads nothing more (a stalled link, a
  /// paused pane) until the program has ended.
  void Throttle(std::size_t bytes, std::chrono::milliseconds interval = {});

  /// Reads output until done() holds or the bound runs out.
  bool WaitUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds bound = kDefaultBound);
  /// Until some row of the screen contains text.
  bool WaitForText(std::string_view text, std::chrono::milliseconds bound = kDefaultBound);
  /// Until the program has ended and all of its output is read. Returns
  /// the wait status, or nothing when the bound ran out.
  std::optional<int> WaitForExit(std::chrono::milliseconds bound = kDefaultBound);

  /// A screen row as UTF-8, trailing blanks removed.
  std::string Row(int row) const;
  /// The whole screen, rows joined by newlines, for failure messages.
  std::string Text() const;
  std::pair<int, int> Cursor() const;  // row, column
  int columns() const { return columns_; }
  int bells() const { return bells_; }
  /// Every byte the program sent to the terminal.
  const std::string& output() const { return output_; }
  /// Lines pushed off the top into the scrollback.
  int scrolled_off() const { return scrolled_off_; }

  /// The terminal settings now, and those the program found at start.
  termios Settings() const;
  const termios& initial_settings() const { return initial_; }
  /// Whether the terminal's autowrap is on, judged from the last autowrap
  /// sequence sent (on when none was).
  bool AutowrapOn() const;

  pid_t pid() const { return pid_; }
  /// Waits until the program sleeps in the given system call (an open that
  /// waits, say), or in any with kAnySystemCall (with nobody reading, a
  /// program that writes on ends up waiting for the terminal), without
  /// reading the terminal meanwhile. False when the bound ran out first.
  /// kAnOpen is the call an open sleeps in, which C libraries choose
  /// differently (glibc's openat, musl's open); kATerminalWait the call a
  /// wait for the terminal sleeps in, which the platform chooses (ppoll,
  /// pselect), and kATimedTerminalWait such a wait with a limit and every
  /// signal held: the way out's (the main flow's waits let a Ctrl-Break in).
  static constexpr long kAnySystemCall = -1;
  static constexpr long kAnOpen = -2;
  static constexpr long kATerminalWait = -3;
  static constexpr long kATimedTerminalWait = -4;
  bool WaitUntilBlockedIn(long system_call, std::chrono::milliseconds bound = kDefaultBound) const;
  /// Whether the program sleeps in that call now (one look).
  bool BlockedIn(long system_call) const;
  /// The signals pending for the program now, its own and its thread's: bit
  /// sig - 1 for signal sig.
  std::uint64_t PendingSignals() const;
  /// As WaitUntil, but looks at done() every `look` whether or not output
  /// came, reading what there is meanwhile: for conditions on the program's
  /// state rather than on its screen.
  bool WaitUntilLookingEvery(std::chrono::microseconds look, const std::function<bool()>& done,
                             std::chrono::milliseconds bound = kDefaultBound);
  /// Whether the program is stopped now.
  bool JobStopped() const;
  /// Gives a background job the terminal and continues it, as "fg" does.
  void BringToForeground();

 private:
  bool Pump(std::chrono::milliseconds wait);
  // Reaps the program when it has ended, without waiting.
  void NoteIfExited();
  // The program itself: this session's child, or the small shell's child.
  pid_t ProgramPid() const;
  static int OnBell(void* user);
  static int OnPushLine(int columns, const void* cells, void* user);

  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  termios initial_{};
  std::string output_;
  int bells_ = 0;
  int scrolled_off_ = 0;
  int rows_, columns_;
  bool latin1_ = false;
  // Throttle: how much one read takes (all there is when unthrottled), and
  // when the next read may come.
  std::optional<std::size_t> read_bytes_;
  std::chrono::milliseconds read_interval_{};
  std::chrono::steady_clock::time_point next_read_{};
};

/// Exit status of a normal end, or -1.
int ExitCode(int wait_status);
/// The signal that ended the process, or 0.
int EndingSignal(int wait_status);
/// The settings a test compares: flags and control characters.
bool SameSettings(const termios& a, const termios& b);
