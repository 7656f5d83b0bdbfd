#include "screen.h"

#include <cstdint>
#include <cstring>

#include "char_class.h"
#include "glyphs.h"
#include "line_end.h"

namespace {
// What the screen sends besides glyphs: BEL, BS, CR and LF for the four
// acting bytes, and this for a clear: default colours, cursor home, erase
// the whole screen.
constexpr std::string_view kClearScreen = "\x1b[m\x1b[H\x1b[2J";

constexpr unsigned char kBellByte = 7;
constexpr unsigned char kBackspaceByte = 8;

bool IsActing(unsigned char byte) {
  constexpr unsigned kActing =
      1u << kBellByte | 1u << kBackspaceByte | 1u << kLineFeed | 1u << kCarriageReturn;
  return byte < 32 && ((kActing >> byte) & 1) != 0;
}

// Copies the run of printable ASCII that starts at bytes[from] to out, up
// to limit at the latest, and returns where it ends: eight bytes at a time
// as it looks at them, then one by one. (A copy of the whole run after
// finding its end costs more on the short runs of a report line.)
std::size_t CopyPrintableAscii(const char* bytes, std::size_t from, std::size_t limit, char*& out) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = kOnes << 7;
  while (from + 8 <= limit) {
    std::uint64_t eight;
    std::memcpy(&eight, bytes + from, sizeof eight);
    // A high bit marks a byte below 32, one of 127 or above, or one with
    // its own high bit set; a borrow or a carry can only mark bytes past
    // the first marked one, which the loop below sorts out.
    std::uint64_t marks = ((eight - 32 * kOnes) | (eight + kOnes) | eight) & kHighBits;
    if (marks != 0) break;
    std::memcpy(out, &eight, sizeof eight);
    out += 8;
    from += 8;
  }
  while (from < limit && IsPrintableAscii(static_cast<unsigned char>(bytes[from]))) {
    *out++ = bytes[from++];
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
      row_(size_.rows - 1) {}

void Screen::Clear() {
  out_.Append(kClearScreen);
  column_ = 0;
  row_ = 0;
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
        continue;
      }
      // A run of printable ASCII that is its own glyph is copied as it is
      // found, up to the end of the row.
      if (ascii_is_itself_ && IsPrintableAscii(byte)) {
        std::size_t row_end = i + static_cast<std::size_t>(columns - column);
        std::size_t limit = row_end < n ? row_end : n;
        std::size_t run_end = CopyPrintableAscii(bytes.data(), i, limit, out);
        std::size_t run = run_end - i;
        i = run_end - 1;
        column += static_cast<int>(run);
        if (column == columns) {
          column = 0;
          *out++ = kCarriageReturn;
          out = LineFeed(out);
        }
        continue;
      }
      const GlyphBytes& glyph = glyphs[byte];
      std::memcpy(out, glyph.bytes, sizeof glyph.bytes);
      out += glyph.length;
      // VT terminals defer the wrap at the last column; we move the cursor ourselves.
      if (++column == columns) {
        column = 0;
        *out++ = kCarriageReturn;
        out = LineFeed(out);
      }
    }
    out_.Commit(static_cast<std::size_t>(out - start));
    bytes.remove_prefix(n);
  }
  column_ = column;
}

void Screen::Resize(ScreenSize size) {
  size_ = Sane(size);
  // The terminal keeps its cursor inside a smaller window, and so do we.
  if (column_ >= size_.columns) column_ = size_.columns - 1;
  if (row_ >= size_.rows) row_ = size_.rows - 1;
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
  if (row_ < size_.rows - 1) ++row_;
  return out;
}
