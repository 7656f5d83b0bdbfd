#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "child_setup.h"

namespace {

// An ordinary cooked terminal, as a shell leaves it.
termios CookedSettings() {
  termios t{};
  t.c_iflag = ICRNL | IXON | IUTF8;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS8 | CREAD | HUPCL;
  t.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN | ECHOCTL | ECHOKE;
  t.c_cc[VINTR] = 3;
  t.c_cc[VQUIT] = 28;
  t.c_cc[VERASE] = 127;
  t.c_cc[VKILL] = 21;
  t.c_cc[VEOF] = 4;
  t.c_cc[VSTART] = 17;
  t.c_cc[VSTOP] = 19;
  t.c_cc[VSUSP] = 26;
  t.c_cc[VREPRINT] = 18;
  t.c_cc[VWERASE] = 23;
  t.c_cc[VLNEXT] = 22;
  t.c_cc[VDISCARD] = 15;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, B38400);
  cfsetospeed(&t, B38400);
  return t;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

[[noreturn]] void ChildFails(const char* what) {
  std::string message = std::string("pty child: ") + what + ": " + std::strerror(errno) + "\n";
  (void)!write(STDERR_FILENO, message.data(), message.size());
  _exit(127);
}

// A process's state letter (R, S, T...), or 0 when it cannot be read.
// The signals that the lines of /proc/PID/status named fields list, in
// hexadecimal: bit sig - 1 for signal sig.
std::uint64_t SignalsOf(pid_t pid, std::initializer_list<std::string_view> fields) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::uint64_t signals = 0;
  for (std::string line; std::getline(status, line);) {
    for (std::string_view field : fields) {
      if (line.rfind(field, 0) == 0) signals |= std::stoull(line.substr(field.size()), nullptr, 16);
    }
  }
  return signals;
}

char StateOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::size_t name_end = all.rfind(')');  // the state follows the command name
  return name_end != std::string::npos && name_end + 2 < all.size() ? all[name_end + 2] : 0;
}

// In the forked child: starts the program in a process group of its own,
// in the foreground unless asked otherwise, waits for it as a shell does
// (SIGUSR1 is its "fg"), and ends as it ended. The shell takes its signals
// one at a time with sigwaitinfo, both held all along: an "fg" that comes
// while the shell is between two waits is never lost.
void RunAsJob(bool in_background) {
  signal(SIGTTOU, SIG_IGN);
  sigset_t taken, old;
  sigemptyset(&taken);
  sigaddset(&taken, SIGUSR1);
  sigaddset(&taken, SIGCHLD);
  sigprocmask(SIG_BLOCK, &taken, &old);
  pid_t job = fork();
  if (job < 0) ChildFails("fork");
  if (job == 0) {
    setpgid(0, 0);
    if (!in_background) tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return;  // goes on to exec the program
  }
  setpgid(job, job);
  if (!in_background) tcsetpgrp(STDIN_FILENO, job);
  for (;;) {
    siginfo_t info{};
    if (sigwaitinfo(&taken, &info) < 0) continue;
    if (info.si_signo == SIGUSR1) {
      tcsetpgrp(STDIN_FILENO, job);
      kill(-job, SIGCONT);
      continue;
    }
    int status;
    while (waitpid(job, &status, WNOHANG | WUNTRACED | WCONTINUED) > 0) {
      if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
      if (WIFSIGNALED(status)) {
        sigprocmask(SIG_SETMASK, &old, nullptr);
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
        _exit(128 + WTERMSIG(status));
      }
    }
  }
}

// libvterm's 8-bit mode reads the upper half as ASCII again, so an
// ISO-8859-1 terminal is played on its UTF-8 mode: each byte 160 to 255 is
// handed over as its Latin-1 character, and each byte 128 to 159 as the 7-bit
// form of that C1 control (ESC and the byte less 64), so that it still acts
// on the screen exactly as an 8-bit terminal would act on it.
std::string AsLatin1Terminal(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else if (b < 0xA0) {
      out += '\x1b';
      out += static_cast<char>(b - 0x40);
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

}  // namespace

PtySession::PtySession(const Launch& launch) : rows_(launch.rows), columns_(launch.columns) {
  initial_ = CookedSettings();
  winsize size{};
  size.ws_row = static_cast<unsigned short>(launch.rows);
  size.ws_col = static_cast<unsigned short>(launch.columns);
  pid_ = forkpty(&master_, nullptr, &initial_, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    if (chdir(launch.directory.c_str()) != 0) ChildFails("chdir");
    if (launch.stdin_file) {
      int fd = open(launch.stdin_file->c_str(), O_RDONLY);
      if (fd < 0 || dup2(fd, STDIN_FILENO) < 0) ChildFails("stdin");
      close(fd);
    }
    auto output_to = [](const std::filesystem::path& file, int target, const char* name) {
      int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, target) < 0) ChildFails(name);
      close(fd);
    };
    // Opened before the program may become unprivileged, as a shell's
    // redirections are.
    if (launch.stdout_file) output_to(*launch.stdout_file, STDOUT_FILENO, "stdout");
    if (launch.stderr_file && !kStandardErrorOnTheTerminal)
      output_to(*launch.stderr_file, STDERR_FILENO, "stderr");
    if (launch.stdout_closed) close(STDOUT_FILENO);
    if (launch.stdin_closed) close(STDIN_FILENO);
    if (launch.stdout_broken_pipe) {
      int ends[2];
      if (pipe(ends) != 0 || dup2(ends[1], STDOUT_FILENO) < 0) ChildFails("pipe");
      close(ends[0]);
      close(ends[1]);
    }
    constexpr uid_t kNobody = 65534;
    if (launch.unprivileged && geteuid() == 0 && !BecomeUser(kNobody, kNobody)) {
      ChildFails("setuid");
    }
    if (!SetLimits(launch.limits)) ChildFails("setrlimit");
    CloseInheritedDescriptors();
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    for (const auto& [name, value] : launch.environment) setenv(name.c_str(), value.c_str(), 1);
    if (launch.job_control) RunAsJob(launch.in_background);
    if (launch.traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ChildFails("ptrace");
    for (int sig : launch.ignored_signals) signal(sig, SIG_IGN);
    if (launch.stderr_closed) close(STDERR_FILENO);  // last: ChildFails writes there
    ExecAs(launch.program, launch.program, launch.arguments, launch.own_program);
    ChildFails("execv");
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  vterm_ = vterm_new(launch.rows, launch.columns);
  vterm_set_utf8(vterm_, 1);
  latin1_ = !launch.utf8_terminal;
  screen_ = vterm_obtain_screen(vterm_);
  static VTermScreenCallbacks callbacks{};
  callbacks.bell = &PtySession::OnBell;
  callbacks.sb_pushline =
      reinterpret_cast<int (*)(int, const VTermScreenCell*, void*)>(&PtySession::OnPushLine);
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

PtySession::~PtySession() {
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (vterm_ != nullptr) vterm_free(vterm_);
}

int PtySession::OnBell(void* user) {
  ++static_cast<PtySession*>(user)->bells_;
  return 1;
}

int PtySession::OnPushLine(int, const void*, void* user) {
  ++static_cast<PtySession*>(user)->scrolled_off_;
  return 1;
}

void PtySession::Type(std::string_view keys) {
  while (!keys.empty()) {
    ssize_t n = write(master_, keys.data(), keys.size());
    if (n > 0) {
      keys.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      Pump(std::chrono::milliseconds(10));  // let the program drain its side
    } else {
      throw std::runtime_error("cannot type into the terminal");
    }
  }
}

void PtySession::Signal(int sig) {
  pid_t job = tcgetpgrp(master_);
  kill(job > 0 ? -job : pid_, sig);
}

void PtySession::SignalTwice(int first, int second, std::chrono::microseconds gap) {
  pid_t job = tcgetpgrp(master_);
  pid_t to = job > 0 ? -job : pid_;
  kill(to, first);
  auto then = std::chrono::steady_clock::now() + gap;
  while (std::chrono::steady_clock::now() < then) {
  }
  kill(to, second);
}

void PtySession::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
  vterm_set_size(vterm_, rows, columns);
  rows_ = rows;
  columns_ = columns;
}

std::optional<int> PtySession::HangUp(std::chrono::milliseconds bound) {
  close(master_);
  master_ = -1;
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd < 0) return std::nullopt;
  pollfd p{pidfd, POLLIN, 0};
  int ready = poll(&p, 1, static_cast<int>(bound.count()));
  close(pidfd);
  int status;
  if (ready != 1 || waitpid(pid_, &status, 0) != pid_) return std::nullopt;
  exited_ = true;
  return status;
}

void PtySession::FillOutputQueue() {
  int slave = open(ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave < 0) throw std::runtime_error("cannot open the terminal's own side");
  const std::string nothing(4096, '\0');  // NUL: a terminal shows nothing for it
  // Big pieces first, then single bytes into the room that is left. The
  // kernel moves what waits on to the reading side a little later and
  // makes room again: full is when no room comes within a while.
  pollfd room{slave, POLLOUT, 0};
  do {
    for (std::size_t piece : {nothing.size(), std::size_t{1}}) {
      while (write(slave, nothing.data(), piece) > 0) {
      }
    }
  } while (poll(&room, 1, 50) == 1);
  close(slave);
}

void PtySession::Throttle(std::size_t bytes, std::chrono::milliseconds interval) {
  read_bytes_ = bytes;
  read_interval_ = interval;
  next_read_ = std::chrono::steady_clock::now();
}

bool PtySession::Pump(std::chrono::milliseconds wait) {
  char buffer[65536];
  std::size_t room = sizeof buffer;
  if (read_bytes_) {
    // A slow reader waits for its turn; a stalled one never reads.
    auto now = std::chrono::steady_clock::now();
    if (*read_bytes_ == 0 || next_read_ > now + wait) {
      std::this_thread::sleep_for(wait);
      return false;
    }
    std::this_thread::sleep_until(next_read_);
    wait = std::chrono::milliseconds(0);
    next_read_ = std::chrono::steady_clock::now() + read_interval_;
    room = std::min(room, *read_bytes_);
  }
  pollfd p{master_, POLLIN, 0};
  int ready = poll(&p, 1, static_cast<int>(wait.count()));
  if (ready <= 0) return false;
  // One read at a time, so that a waiting test looks at the screen between
  // reads even while the program writes as fast as the terminal takes it.
  ssize_t n = read(master_, buffer, room);
  if (n <= 0) return false;
  output_.append(buffer, static_cast<std::size_t>(n));
  if (latin1_) {
    std::string shown = AsLatin1Terminal({buffer, static_cast<std::size_t>(n)});
    vterm_input_write(vterm_, shown.data(), shown.size());
  } else {
    vterm_input_write(vterm_, buffer, static_cast<std::size_t>(n));
  }
  return true;
}

void PtySession::NoteIfExited() {
  if (exited_) return;
  int status;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    exited_ = true;
    status_ = status;
  }
}

bool PtySession::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (done()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (!Pump(std::min(left, std::chrono::milliseconds(50))) && exited_) return done();
    NoteIfExited();
  }
}

bool PtySession::WaitForText(std::string_view text, std::chrono::milliseconds bound) {
  return WaitUntil([&] { return Text().find(text) != std::string::npos; }, bound);
}

std::optional<int> PtySession::WaitForExit(std::chrono::milliseconds bound) {
  if (!WaitUntil([&] { return exited_; }, bound)) return std::nullopt;
  // The program is gone; read what it left in the terminal, at full speed.
  read_bytes_.reset();
  while (Pump(std::chrono::milliseconds(0))) {
  }
  return status_;
}

std::string PtySession::Row(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      AppendUtf8(text, cell.chars[i]);
    }
    if (cell.width > 1) column += cell.width - 1;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string PtySession::Text() const {
  std::string text;
  for (int row = 0; row < rows_; ++row) text += Row(row) + "\n";
  return text;
}

std::pair<int, int> PtySession::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return {pos.row, pos.col};
}

termios PtySession::Settings() const {
  termios now{};
  tcgetattr(master_, &now);
  return now;
}

void PtySession::BringToForeground() { kill(pid_, SIGUSR1); }

pid_t PtySession::ProgramPid() const {
  pid_t job = pid_;
  std::ifstream children("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) +
                         "/children");
  children >> job;
  return job;
}

bool PtySession::BlockedIn(long system_call) const {
  pid_t program = ProgramPid();
  // Sleeping, and "syscall" names the call it sleeps in first ("running"
  // while it runs).
  std::ifstream call("/proc/" + std::to_string(program) + "/syscall");
  long number = -1;
  unsigned long long args[6] = {};
  call >> number >> std::hex;
  for (unsigned long long& arg : args) call >> arg;
  bool waits = number == SYS_ppoll || number == SYS_poll || number == SYS_pselect6;
  // The limit: ppoll's third argument, poll's third (in milliseconds, -1
  // for none), pselect's fifth.
  bool limited = (number == SYS_ppoll && args[2] != 0) ||
                 (number == SYS_pselect6 && args[4] != 0) ||
                 (number == SYS_poll && static_cast<int>(args[2]) >= 0);
  // The way out and back holds every signal while the terminal changes
  // hands; a wait for a key or for room lets a Ctrl-Break in.
  bool holds_interrupt = (SignalsOf(program, {"SigBlk:"}) >> (SIGINT - 1) & 1) != 0;
  return StateOf(program) == 'S' && number >= 0 &&
         (system_call == kAnySystemCall || number == system_call ||
          (system_call == kAnOpen && (number == SYS_open || number == SYS_openat)) ||
          (system_call == kATerminalWait && waits) ||
          (system_call == kATimedTerminalWait && waits && limited && holds_interrupt));
}

bool PtySession::WaitUntilBlockedIn(long system_call, std::chrono::milliseconds bound) const {
  auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (BlockedIn(system_call)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    timespec pause{0, 1000000};  // a millisecond between looks
    nanosleep(&pause, nullptr);
  }
}

std::uint64_t PtySession::PendingSignals() const {
  // The thread's and the process's.
  return SignalsOf(ProgramPid(), {"SigPnd:", "ShdPnd:"});
}

bool PtySession::WaitUntilLookingEvery(std::chrono::microseconds look,
                                       const std::function<bool()>& done,
                                       std::chrono::milliseconds bound) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Pump(std::chrono::milliseconds(0));
    NoteIfExited();
    std::this_thread::sleep_for(look);
  }
}

bool PtySession::JobStopped() const { return StateOf(ProgramPid()) == 'T'; }

bool PtySession::AutowrapOn() const {
  std::size_t off = output_.rfind("\x1b[?7l");
  std::size_t on = output_.rfind("\x1b[?7h");
  if (off == std::string::npos) return true;
  return on != std::string::npos && on > off;
}

int ExitCode(int wait_status) { return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1; }

int EndingSignal(int wait_status) { return WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0; }

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}
