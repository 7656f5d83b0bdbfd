#pragma once

#include <string_view>

#include "glyphs.h"
#include "output_buffer.h"
#include "terminal.h"

/// The text screen's rules for the cursor, turned into terminal bytes.
/// The terminal's own autowrap is off, so this model decides every wrap:
/// writing into the last column moves to the next line at once, and a line
/// feed on the bottom row scrolls (the terminal keeps what scrolls off in
/// its scrollback).
class Screen {
 public:
  /// glyphs: how each byte goes out in the terminal's character set.
  Screen(OutputBuffer& out, ScreenSize size, const GlyphTable& glyphs = kUtf8Glyphs);

  /// Blanks the screen in the default colours and homes the cursor.
  void Clear();
  /// Shows each byte as its glyph at the cursor; 7, 8, 10 and 13 act.
  void Write(std::string_view bytes);
  /// Takes a new window size for the output that follows.
  void Resize(ScreenSize size);

  int column() const { return column_; }
  int row() const { return row_; }
  ScreenSize size() const { return size_; }

 private:
  // Each writes its terminal bytes at out and returns where they end.
  char* Act(unsigned char byte, char* out);
  char* LineFeed(char* out);

  OutputBuffer& out_;
  const GlyphTable& glyphs_;
  bool ascii_is_itself_;
  ScreenSize size_;
  // Where the cursor is is unknown at attach; a shell leaves it at the start
  // of a line, and the bottom row is the row on which a line feed scrolls.
  int column_ = 0;
  int row_;
};
