#include "temp_file_guard.h"

#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ending_signals.h"
#include "signal_end.h"

namespace {

// The handler reads only these: a name copied in whole while the signals
// were held, and whether it names a file to remove.
char g_path[PATH_MAX];
volatile sig_atomic_t g_guarded = 0;

void RemoveAndEnd(int sig) {
  if (g_guarded) unlink(g_path);
  EndBySignal(sig);
}

// Every signal that would end the process and can be caught: Ctrl-C and
// the ending signals of the system.
void ForEachCleanedSignal(void (*each)(int sig)) {
  each(SIGINT);
  ForEachEndingSignal(each);
}

sigset_t g_cleaned;

void AddToCleaned(int sig) { sigaddset(&g_cleaned, sig); }

// A signal the caller ignores (nohup) stays ignored; the others remove
// the file.
void Guard(int sig) {
  struct sigaction old {};
  sigaction(sig, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = RemoveAndEnd;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

// Holds those signals for as long as it lives, so that the file and
// the handler's view of it change together.
class HeldSignals {
 public:
  HeldSignals() {
    sigemptyset(&g_cleaned);
    ForEachCleanedSignal(AddToCleaned);
    sigprocmask(SIG_BLOCK, &g_cleaned, &old_);
  }
  ~HeldSignals() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t old_;
};

}  // namespace

int TempFileGuard::Make(std::string& template_path) {
  if (template_path.size() >= sizeof g_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  HeldSignals held;
  int fd = mkstemp(template_path.data());
  if (fd < 0) return -1;
  made_ = true;
  path_ = template_path;
  std::memcpy(g_path, path_.c_str(), path_.size() + 1);
  g_guarded = 1;
  ForEachCleanedSignal(Guard);
  return fd;
}

int TempFileGuard::RenameTo(const std::string& target) {
  HeldSignals held;
  if (rename(path_.c_str(), target.c_str()) != 0) return errno;
  made_ = false;
  g_guarded = 0;
  return 0;
}

TempFileGuard::~TempFileGuard() {
  HeldSignals held;
  if (made_) unlink(path_.c_str());
  g_guarded = 0;
}
