#pragma once

#include "terminal.h"
#include "terminal_side.h"

/// The controlling terminal (/dev/tty) in raw mode. Its files
/// (tty_terminal.cpp lists them) are the only code in the project that
/// touches termios or the tty, and the only code that installs the signal
/// handlers of the programs that run on the console. Two other places set
/// what a signal does, neither with the console: the answer to --help and
/// --version, and custdat, which has no console and removes its temporary
/// file on an interrupt or an end (custdat/temp_file_guard.cpp); both let a
/// broken pipe end them through the platform seam (write_signals.h). Plain
/// file code retries a call that a signal interrupted; the break flag is
/// set from a handler.
class TtyTerminal final : public Terminal {
 public:
  /// Opens /dev/tty, saves its settings, installs the signal handlers and
  /// enters raw mode. Without a controlling terminal it writes one line to
  /// standard error and ends the process with status 1.
  static TtyTerminal& Attach();

  /// Gives back exactly the settings found at attach, and autowrap. Runs
  /// once however often it is called; safe from a signal handler. Waits up
  /// to wait_ms milliseconds for a terminal that takes nothing.
  static void Release(int wait_ms);

  bool Send(std::string_view bytes) override;
  bool SendWithin(std::string_view bytes, int wait_ms) override;
  std::size_t Offer(std::string_view bytes) override;
  std::optional<unsigned char> Receive(int timeout_ms) override;
  void DiscardInput() override;
  void DiscardOutput() override;
  ScreenSize Size() override;
  bool TakeResize() override;
  bool TakeRedraw() override;

 private:
  TtyTerminal() = default;
};
