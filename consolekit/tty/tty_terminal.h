#pragma once

#include "terminal.h"

/// The controlling terminal (/dev/tty) in raw mode. Its files
/// (tty_terminal.cpp lists them) are the only code in the project that
/// touches termios or the tty, and the only code that installs the signal
/// handlers of the programs that run on the console. Two other
/// places set what a signal does, neither with the console: the answer to
/// --help and --version (core/program_info.cpp) lets SIGPIPE end the
/// program, and custdat, which has no console, removes its temporary file
/// on an interrupt or an end (custdat/temp_file_guard.cpp) and sets SIGPIPE
/// and SIGXFSZ for itself (custdat/custdat.cpp). Plain file code
/// retries a call that a signal interrupted; the break flag is set from a
/// handler.
class TtyTerminal final : public Terminal {
 public:
  /// Opens /dev/tty, saves its settings, installs the signal handlers and
  /// enters raw mode. Without a controlling terminal it writes one line to
  /// standard error and ends the process with status 1.
  static TtyTerminal& Attach();

  /// Gives back exactly the settings found at attach, and autowrap. Runs
  /// once however often it is called; safe from a signal handler.
  static void Release();

  /// The suspend signal is held while attached, and taken here and at the
  /// terminal's own moments (each send, each wait): a stop pending now
  /// gives the terminal back, stops, and takes the terminal again once
  /// continued. For plain code that runs long without a write.
  static void ActOnPendingStop();
  /// Lets the suspend signal in for the length of a file operation, which
  /// may wait without end, and holds it again after.
  static void LetStopInWhileAFileWaits();
  static void HoldStopAgain();

  bool Send(std::string_view bytes) override;
  std::size_t Offer(std::string_view bytes) override;
  std::optional<unsigned char> Receive(int timeout_ms) override;
  void DiscardInput() override;
  void DiscardOutput() override;
  ScreenSize Size() override;
  bool TakeResize() override;

 private:
  TtyTerminal() = default;
};
