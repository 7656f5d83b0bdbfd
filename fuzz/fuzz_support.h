#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

#include "charset.h"

/// The fuzz input as a file the readers can open by path.
class InputFile {
 public:
  InputFile(const unsigned char* data, std::size_t size) {
    fd_ = memfd_create("fuzz-input", 0);
    if (fd_ < 0) std::abort();
    for (std::size_t done = 0; done < size;) {
      ssize_t n = write(fd_, data + done, size - done);
      if (n <= 0) std::abort();
      done += static_cast<std::size_t>(n);
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~InputFile() { close(fd_); }
  const char* path() const { return path_.c_str(); }

 private:
  int fd_;
  std::string path_;
};

/// Stops the run when an invariant does not hold.
inline void Require(bool holds) {
  if (!holds) std::abort();
}

/// Checks that bytes are a valid UTF-8 sequence of printable characters
/// (no C0 or C1 control code points), apart from the control bytes allowed.
inline bool OnlyGlyphsAnd(const std::string& bytes, std::string_view allowed_controls) {
  for (std::size_t i = 0; i < bytes.size();) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      if ((b < 0x20 || b == 0x7F) &&
          allowed_controls.find(static_cast<char>(b)) == std::string::npos) {
        return false;
      }
      ++i;
      continue;
    }
    std::size_t extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : 0;
    if (extra == 0 || i + extra >= bytes.size()) return false;
    unsigned long cp = b & (extra == 1 ? 0x1F : 0x0F);
    for (std::size_t k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp >= 0x80 && cp <= 0x9F) return false;
    i += extra + 1;
  }
  return true;
}

/// Checks that bytes in an 8-bit set are only printable characters of it
/// (no C0 or C1 control byte, no DEL), apart from the control bytes allowed.
inline bool OnlyEightBitGlyphsAnd(const std::string& bytes, std::string_view allowed_controls) {
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    bool control = b < 0x20 || (b >= 0x7F && b <= 0x9F);
    if (control && allowed_controls.find(c) == std::string::npos) return false;
  }
  return true;
}

/// One of the character sets a terminal may speak, chosen by a fuzz byte.
inline const TerminalCharset& CharsetChosenBy(unsigned char choice) {
  static const TerminalCharset kSets[] = {Utf8Charset(), CharsetNamed("ISO-8859-1"),
                                          CharsetNamed("KOI8-R"), CharsetNamed("ANSI_X3.4-1968")};
  return kSets[choice % 4];
}

/// What goes to the terminal in that set holds only its glyphs and the
/// control bytes allowed.
inline bool OnlyGlyphsOfAnd(const TerminalCharset& charset, const std::string& bytes,
                            std::string_view allowed_controls) {
  return charset.utf8 ? OnlyGlyphsAnd(bytes, allowed_controls)
                      : OnlyEightBitGlyphsAnd(bytes, allowed_controls);
}

/// Follows the cursor of a terminal whose autowrap is off through what was
/// sent to it, from column on (left where the cursor ends): glyphs of the
/// set, back, return and line feed, and the sequences of a repaint (ESC [ m,
/// ESC [ 2 J, ESC [ H home, ESC [ row ; column H). True when every glyph
/// lands inside a row of columns, every back has a column to
/// go back to, and every placement is on the screen.
inline bool CursorStaysOnTheScreen(const TerminalCharset& charset, std::string_view bytes,
                                   int columns, int rows, int& column) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1b) {
      std::string_view rest = bytes.substr(i);
      if (rest.starts_with("\x1b[m") || rest.starts_with("\x1b[H")) {
        if (rest[2] == 'H') column = 0;
        i += 2;
        continue;
      }
      if (rest.starts_with("\x1b[2J")) {
        i += 3;
        continue;
      }
      int row = 0;
      int placed = 0;
      std::size_t at = 2;
      while (at < rest.size() && rest[at] >= '0' && rest[at] <= '9')
        row = row * 10 + (rest[at++] - '0');
      if (at == rest.size() || rest[at++] != ';') return false;
      while (at < rest.size() && rest[at] >= '0' && rest[at] <= '9')
        placed = placed * 10 + (rest[at++] - '0');
      if (at == rest.size() || rest[at] != 'H') return false;
      if (row < 1 || row > rows || placed < 1 || placed > columns) return false;
      column = placed - 1;
      i += at;
    } else if (b == '\r') {
      column = 0;
    } else if (b == '\b') {
      if (column == 0) return false;
      --column;
    } else if (b == '\n' || b == '\a' || (charset.utf8 && (b & 0xC0) == 0x80)) {
      // A line feed and the bell leave the column; a UTF-8 continuation byte
      // belongs to the glyph its lead byte began.
    } else {
      if (column == columns) return false;
      ++column;
    }
  }
  return true;
}

/// The same from the first column, for output with no repaint in it.
inline bool EveryGlyphLandsOnTheRow(const TerminalCharset& charset, const std::string& bytes,
                                    int columns) {
  int column = 0;
  return CursorStaysOnTheScreen(charset, bytes, columns, 1 << 30, column);
}
