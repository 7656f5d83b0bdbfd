#pragma once

#include "terminal.h"

/// The Windows console (CONIN$ and CONOUT$, whatever the standard streams
/// were redirected to) with its input neither line-edited, echoed nor
/// processed: keystrokes come one key event at a time and are handed over
/// as the bytes a terminal would send for them (console_key_events.h), and
/// the screen's bytes go out as UTF-16 text and console calls
/// (console_output.h). Its files are the only code that touches the
/// console, and the only code that installs the control handler and the
/// fault filter of the programs that run on it.
class WinConsoleTerminal final : public Terminal {
 public:
  /// Opens the console, saves its modes and cursor, installs the control
  /// handler (Ctrl-C, Ctrl-Break, close) and the fault filter, and sets
  /// the modes. Without a console it writes one line to standard error and
  /// ends the process with status 1.
  static WinConsoleTerminal& Attach();

  /// Gives back exactly the modes and cursor found at attach. Runs once
  /// however often it is called; safe from the control handler and the
  /// fault filter.
  static void Release();

  bool Send(std::string_view bytes) override;
  std::optional<unsigned char> Receive(int timeout_ms) override;
  void DiscardInput() override;
  void DiscardOutput() override {}  // the console keeps no output back
  ScreenSize Size() override;
  bool TakeResize() override;
  // The console has no stops: nothing ever takes it from the program.
  bool TakeRedraw() override { return false; }

 private:
  WinConsoleTerminal() = default;
};
