#include "screen.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "byte_order.h"
#include "char_class.h"
#include "decimal_digits.h"
#include "glyphs.h"
#include "line_end.h"

namespace {
// What the screen sends besides glyphs: BEL, BS, CR and LF for the four
// acting bytes, and this for a clear: default colours, cursor home, erase
// the whole screen.
constexpr std::string_view kClearScreen = "\x1b[m\x1b[H\x1b[2J";

constexpr unsigned char kBlank = ' ';
constexpr unsigned char kBellByte = 7;
constexpr unsigned char kBackspaceByte = 8;

bool IsActing(unsigned char byte) {
  constexpr unsigned kActing =
      1u << kBellByte | 1u << kBackspaceByte | 1u << kLineFeed | 1u << kCarriageReturn;
  return byte < 32 && ((kActing >> byte) & 1) != 0;
}

// Copies the run of printable ASCII that starts at bytes[from] to out and
// to its cells, from cells on, up to limit at the latest, and returns where
// it ends: eight bytes at a time as it looks at them, the eight that hold
// the run's end too (sent whole, as the bytes past the end are sent over
// next; their cells kept), then the last few before limit one by one. (A
// copy of the whole run after finding its end costs more on the short runs
// of a report line.)
std::size_t CopyPrintableAscii(const char* bytes, std::size_t from, std::size_t limit, char*& out,
                               unsigned char* cells) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = kOnes << 7;
  while (from + 8 <= limit) {
    std::uint64_t eight;
    std::memcpy(&eight, bytes + from, sizeof eight);
    std::memcpy(out, &eight, sizeof eight);
    // A high bit marks a byte below 32, one of 127 or above, or one with
    // its own high bit set; a borrow or a carry can only mark bytes that
    // come after the first marked one in the number's order, so the
    // lowest mark of the bytes in memory order is the run's end.
    const std::uint64_t ordered = byte_order::Converted<std::endian::little>(eight);
    const std::uint64_t marks = ((ordered - 32 * kOnes) | (ordered + kOnes) | ordered) & kHighBits;
    if (marks != 0) {
      // The run's cells take its bytes; the cells after it keep theirs.
      const auto run = static_cast<unsigned>(std::countr_zero(marks) / 8);
      const std::uint64_t kept =
          byte_order::Converted<std::endian::little>(~std::uint64_t{0} << (8 * run));
      std::uint64_t old;
      std::memcpy(&old, cells, sizeof old);
      const std::uint64_t merged = (old & kept) | (eight & ~kept);
      std::memcpy(cells, &merged, sizeof merged);
      out += run;
      return from + run;
    }
    std::memcpy(cells, &eight, sizeof eight);
    out += 8;
    cells += 8;
    from += 8;
  }
  while (from < limit && IsPrintableAscii(static_cast<unsigned char>(bytes[from]))) {
    *out++ = bytes[from];
    *cells++ = static_cast<unsigned char>(bytes[from++]);
  }
  return from;
}

// Whether every printable ASCII byte goes out as itself, as it does in
// every ASCII-based character set.
bool AsciiIsItself(const GlyphTable& glyphs) {
  for (unsigned byte = 32; byte < 127; ++byte) {
    const GlyphBytes& glyph = glyphs[byte];
    if (glyph.length != 1 || static_cast<unsigned char>(glyph.bytes[0]) != byte) return false;
  }
  return true;
}

ScreenSize Sane(ScreenSize size) {
  if (size.columns <= 0) size.columns = 80;
  if (size.rows <= 0) size.rows = 25;
  return size;
}
}  // namespace

Screen::Screen(OutputBuffer& out, ScreenSize size, const GlyphTable& glyphs)
    : out_(out),
      glyphs_(glyphs),
      ascii_is_itself_(AsciiIsItself(glyphs)),
      size_(Sane(size)),
      row_(size_.rows - 1),
      cells_(static_cast<std::size_t>(size_.rows) * static_cast<std::size_t>(size_.columns),
             kBlank),
      line_(RowCells(row_)) {}

unsigned char* Screen::RowCells(int row) {
  int ring_row = (top_ + row) % size_.rows;
  return cells_.data() +
         static_cast<std::size_t>(ring_row) * static_cast<std::size_t>(size_.columns);
}

const unsigned char* Screen::RowCells(int row) const {
  return const_cast<Screen*>(this)->RowCells(row);
}

void Screen::Clear() {
  out_.Append(kClearScreen);
  std::memset(cells_.data(), kBlank, cells_.size());
  top_ = 0;
  column_ = 0;
  row_ = 0;
  line_ = RowCells(0);
}

void Screen::Write(std::string_view bytes) {
  constexpr std::size_t kChunk = 1024;
  // The most one byte can send: a three-byte glyph, then CR LF for a wrap.
  // A glyph is copied three bytes wide whatever its length, which stays
  // within its byte's share.
  constexpr std::size_t kMostPerByte = 5;
  // Held in locals for the loop: stores through out could otherwise be
  // taken to change them, and they would be reloaded at every byte.
  const GlyphTable& glyphs = glyphs_;
  const int columns = size_.columns;
  int column = column_;
  unsigned char* line = line_;
  while (!bytes.empty()) {
    std::size_t n = bytes.size() < kChunk ? bytes.size() : kChunk;
    char* const start = out_.Reserve(n * kMostPerByte);
    char* out = start;
    for (std::size_t i = 0; i < n; ++i) {
      auto byte = static_cast<unsigned char>(bytes[i]);
      if (IsActing(byte)) {
        column_ = column;
        out = Act(byte, out);
        column = column_;
        line = line_;
        continue;
      }
      // A run of printable ASCII that is its own glyph is copied as it is
      // found, up to the end of the row.
      if (ascii_is_itself_ && IsPrintableAscii(byte)) {
        std::size_t row_end = i + static_cast<std::size_t>(columns - column);
        std::size_t limit = row_end < n ? row_end : n;
        std::size_t run_end = CopyPrintableAscii(bytes.data(), i, limit, out, line + column);
        std::size_t run = run_end - i;
        i = run_end - 1;
        column += static_cast<int>(run);
        if (column == columns) {
          column = 0;
          *out++ = kCarriageReturn;
          out = LineFeed(out);
          line = line_;
        }
        continue;
      }
      const GlyphBytes& glyph = glyphs[byte];
      std::memcpy(out, glyph.bytes, sizeof glyph.bytes);
      out += glyph.length;
      line[column] = byte;
      // VT terminals defer the wrap at the last column; we move the cursor ourselves.
      if (++column == columns) {
        column = 0;
        *out++ = kCarriageReturn;
        out = LineFeed(out);
        line = line_;
      }
    }
    out_.Commit(static_cast<std::size_t>(out - start));
    bytes.remove_prefix(n);
  }
  column_ = column;
}

void Screen::Resize(ScreenSize size) {
  size = Sane(size);
  // The rows kept end with the cursor's when it would fall off the
  // bottom, and begin at the top otherwise.
  int first = row_ + 1 > size.rows ? row_ + 1 - size.rows : 0;
  int kept = size_.rows - first < size.rows ? size_.rows - first : size.rows;
  int width = size_.columns < size.columns ? size_.columns : size.columns;
  std::vector<unsigned char> cells(
      static_cast<std::size_t>(size.rows) * static_cast<std::size_t>(size.columns), kBlank);
  for (int row = 0; row < kept; ++row) {
    std::memcpy(
        cells.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(size.columns),
        RowCells(first + row), static_cast<std::size_t>(width));
  }
  cells_.swap(cells);
  top_ = 0;
  row_ -= first;
  size_ = size;
  // The terminal keeps its cursor inside a narrower window, and so do we.
  if (column_ >= size_.columns) column_ = size_.columns - 1;
  line_ = RowCells(row_);
}

void Screen::Repaint() {
  out_.Append(kClearScreen);
  // Each row that holds more than blanks is drawn from its first column up
  // to its last cell that is not blank; the cursor is put back last.
  // ESC [ row ; column H places the cursor, counting from 1.
  char place[2 + 2 * kMostDecimalChars + 2];
  auto put_cursor = [&](int row, int column) {
    char* end = place;
    *end++ = '\x1b';
    *end++ = '[';
    end = PutDecimal(end, row + 1);
    *end++ = ';';
    end = PutDecimal(end, column + 1);
    *end++ = 'H';
    out_.Append({place, static_cast<std::size_t>(end - place)});
  };
  for (int row = 0; row < size_.rows; ++row) {
    const unsigned char* cells = RowCells(row);
    int length = size_.columns;
    while (length > 0 && cells[length - 1] == kBlank) --length;
    if (length == 0) continue;
    put_cursor(row, 0);
    char* const start = out_.Reserve(static_cast<std::size_t>(length) * sizeof(GlyphBytes::bytes));
    char* out = start;
    for (int column = 0; column < length; ++column) {
      const GlyphBytes& glyph = glyphs_[cells[column]];
      std::memcpy(out, glyph.bytes, sizeof glyph.bytes);
      out += glyph.length;
    }
    out_.Commit(static_cast<std::size_t>(out - start));
  }
  put_cursor(row_, column_);
}

char* Screen::Act(unsigned char byte, char* out) {
  switch (byte) {
    case kBellByte:
      *out++ = '\a';
      break;
    case kBackspaceByte:
      if (column_ > 0) {
        --column_;
        *out++ = '\b';
      }
      break;
    case kCarriageReturn:
      column_ = 0;
      *out++ = kCarriageReturn;
      break;
    case kLineFeed:
      out = LineFeed(out);
      break;
  }
  return out;
}

char* Screen::LineFeed(char* out) {
  *out++ = kLineFeed;
  // The row below the cursor's in the ring, which wraps: the next row, or
  // on the bottom row the top one, which scrolls off and comes in at the
  // bottom blank. No division on the way, as a report makes one a line.
  const auto columns = static_cast<std::size_t>(size_.columns);
  line_ += columns;
  if (line_ == cells_.data() + cells_.size()) line_ = cells_.data();
  if (row_ < size_.rows - 1) {
    ++row_;
  } else {
    if (++top_ == size_.rows) top_ = 0;
    std::memset(line_, kBlank, columns);
  }
  return out;
}
