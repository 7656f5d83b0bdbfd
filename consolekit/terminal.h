#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

/// The size of the text screen in character cells.
struct ScreenSize {
  int columns = 80;
  int rows = 25;
};

/// The device beneath the console: bytes out, keystrokes in. Abstract so
/// that the screen rules and the line editor can be driven by tests with a
/// fake that records bytes.
class Terminal {
 public:
  virtual ~Terminal() = default;

  /// Hands bytes to the terminal, all of them, in order. A Ctrl-Break
  /// that is pending while it waits for the terminal to take more ends the
  /// wait: the rest is not sent, and it returns false.
  virtual bool Send(std::string_view bytes) = 0;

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
};
