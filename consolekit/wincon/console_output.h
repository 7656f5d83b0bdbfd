#pragma once

#include <string>
#include <string_view>

/// What the screen's bytes ask of a Windows console, which takes text as
/// UTF-16 and its commands as calls: the glyphs, as UTF-8, and the
/// controls 7, 8 and 13 are text, which the console acts on in its
/// processed output, and so is 10 right after 13, the line end; a line
/// feed of its own is a command (the console's processed output would
/// take it for a line end, back to the first column), the row below in the
/// same column. Of the escape sequences, the cursor's home (ESC [ H) and
/// the clear (ESC [ 2 J) are commands, and the others (ESC [ m, the
/// default colours, which it never leaves) are dropped.
class ConsoleOutputSink {
 public:
  virtual ~ConsoleOutputSink() = default;
  virtual void Text(std::u16string_view text) = 0;
  /// The cursor a row down in its column, the window scrolled at its bottom.
  virtual void LineFeed() = 0;
  virtual void Home() = 0;
  virtual void ClearWindow() = 0;
};

/// Turns the screen's bytes into the sink's calls, in order. A glyph or a
/// sequence cut between two feeds is kept until the rest comes; a byte
/// that is no UTF-8 is dropped.
class ConsoleOutputDecoder {
 public:
  void Feed(std::string_view bytes, ConsoleOutputSink& sink);

 private:
  // Acts on the whole sequence or glyph at bytes[i], appending text to
  // text_; returns where it ends, or npos when it is cut off.
  std::size_t Step(std::string_view bytes, std::size_t i, ConsoleOutputSink& sink);
  void FlushText(ConsoleOutputSink& sink);

  std::string pending_;
  std::u16string text_;
};
