#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

/// The size of the text screen in character cells.
struct ScreenSize {
  int columns = 80;
  int rows = 25;
};

/// The device beneath the console: bytes out, keystrokes in, and what the
/// device tells of itself (its size, a resize, being taken again after a
/// stop). Abstract so that the screen rules and the line editor can be
/// driven by tests with a fake that records bytes; the controlling tty and
/// the Windows console are its two real sides.
class Terminal {
 public:
  virtual ~Terminal() = default;

  /// Hands bytes to the terminal, all of them, in order. A Ctrl-Break
  /// that is pending while it waits for the terminal to take more ends the
  /// wait: the rest is not sent, and it returns false. Once the terminal
  /// is taken again after a stop (TakeRedraw), the rest is not sent either,
  /// for the screen is to be drawn again whole.
  virtual bool Send(std::string_view bytes) = 0;

  /// Send for the last words before the program ends: waits for the
  /// terminal up to wait_ms milliseconds in all, then leaves the rest
  /// unsent and returns false.
  virtual bool SendWithin(std::string_view bytes, int /*wait_ms*/) { return Send(bytes); }

  /// Hands over, without waiting, as many of bytes as the terminal takes
  /// now, up to a glyph or sequence boundary, and returns how many; the
  /// rest is for a later Offer or Send. bytes begin at such a boundary. A
  /// terminal that takes nothing early answers 0.
  virtual std::size_t Offer(std::string_view /*bytes*/) { return 0; }

  /// Throws away output that the terminal has taken but not yet shown.
  virtual void DiscardOutput() = 0;

  /// Waits up to timeout_ms milliseconds (-1: as long as it takes) for one
  /// byte of keyboard input. Empty on time-out or when a Ctrl-Break woke
  /// the wait.
  virtual std::optional<unsigned char> Receive(int timeout_ms) = 0;

  /// Throws away keystrokes typed but not yet read.
  virtual void DiscardInput() = 0;

  /// The size the terminal reports now.
  virtual ScreenSize Size() = 0;

  /// True once after the terminal window changed its size.
  virtual bool TakeResize() = 0;

  /// True once after the terminal was taken again after a stop or a
  /// continue: what it shows is no longer what the program drew there.
  virtual bool TakeRedraw() = 0;
};
