#pragma once

#include <string_view>
#include <vector>

#include "glyphs.h"
#include "output_buffer.h"
#include "terminal.h"

/// The text screen's rules for the cursor, turned into terminal bytes, and
/// what the screen shows by them: every visible row, one cell a code page
/// byte, and the cursor. The terminal's own autowrap is off, so this model
/// decides every wrap: writing into the last column moves to the next line
/// at once, and a line feed on the bottom row scrolls (the terminal keeps
/// what scrolls off in its scrollback). Since one place decides where each
/// byte lands, the screen can be drawn again from the cells alone, after a
/// stop or anything else has left the terminal showing something else.
class Screen {
 public:
  /// glyphs: how each byte goes out in the terminal's character set.
  Screen(OutputBuffer& out, ScreenSize size, const GlyphTable& glyphs = kUtf8Glyphs);

  /// Blanks the screen in the default colours and homes the cursor.
  void Clear();
  /// Shows each byte as its glyph at the cursor; 7, 8, 10 and 13 act.
  void Write(std::string_view bytes);
  /// Takes a new window size for the output that follows. The rows down to
  /// the cursor's are kept, as many as fit, each cut at the new width: the
  /// rows below the cursor are blank, since the cursor never moves up.
  void Resize(ScreenSize size);
  /// Draws the whole screen again from its cells: blanked, every row, the
  /// cursor where it was.
  void Repaint();

  ScreenSize size() const { return size_; }

 private:
  // Each writes its terminal bytes at out and returns where they end.
  char* Act(unsigned char byte, char* out);
  char* LineFeed(char* out);
  // The cells of a visible row, 0 at the top: the rows are a ring, so that
  // a scroll moves no cells.
  unsigned char* RowCells(int row);
  const unsigned char* RowCells(int row) const;

  OutputBuffer& out_;
  const GlyphTable& glyphs_;
  bool ascii_is_itself_;
  ScreenSize size_;
  // Where the cursor is is unknown at attach; a shell leaves it at the start
  // of a line, and the bottom row is the row on which a line feed scrolls.
  int column_ = 0;
  int row_;
  std::vector<unsigned char> cells_;
  int top_ = 0;                    // the ring's index of the top row
  unsigned char* line_ = nullptr;  // the cursor row's cells
};
