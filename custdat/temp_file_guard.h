#pragma once

#include <string>

/// A new file under a temporary name that no ending signal may leave
/// behind: while it is guarded, INT, TERM, HUP, QUIT or any other signal
/// that would end the process removes it and then ends the process by that
/// signal, as it would have ended anyway (QUIT with its core dump, where one
/// is made). A signal the caller ignores (custdat's XFSZ, a HUP under nohup)
/// stays ignored. Nothing can remove it after a SIGKILL.
/// One at a time; the guarded name must stay as it is while guarded.
class TempFileGuard {
 public:
  /// Makes the file from template_path (ending in XXXXXX, which becomes
  /// its name) and guards it. Returns its descriptor, or -1 with errno set.
  int Make(std::string& template_path);
  /// Renames the file to target and stops guarding it; 0 or the errno.
  int RenameTo(const std::string& target);
  /// Removes the file, if it is still there, and stops guarding it.
  ~TempFileGuard();

 private:
  bool made_ = false;
  std::string path_;
};
