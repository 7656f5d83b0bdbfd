#include "screen.h"

#include "glyphs.h"

namespace {
// Sequences the screen sends. Everything else it sends is glyphs.
constexpr std::string_view kBell = "\a";
constexpr std::string_view kCursorLeft = "\b";
constexpr std::string_view kCarriageReturn = "\r";
constexpr std::string_view kLineFeed = "\n";
// Default colours, cursor home, erase the whole screen.
constexpr std::string_view kClearScreen = "\x1b[m\x1b[H\x1b[2J";

constexpr unsigned char kBellByte = 7;
constexpr unsigned char kBackspaceByte = 8;
constexpr unsigned char kLineFeedByte = 10;
constexpr unsigned char kCarriageReturnByte = 13;

ScreenSize Sane(ScreenSize size) {
  if (size.columns <= 0) size.columns = 80;
  if (size.rows <= 0) size.rows = 25;
  return size;
}
}  // namespace

Screen::Screen(OutputBuffer& out, ScreenSize size)
    : out_(out), size_(Sane(size)), row_(size_.rows - 1) {}

void Screen::Clear() {
  out_.Append(kClearScreen);
  column_ = 0;
  row_ = 0;
}

void Screen::Write(std::string_view bytes) {
  for (char c : bytes) Put(static_cast<unsigned char>(c));
}

void Screen::Resize(ScreenSize size) {
  size_ = Sane(size);
  // The terminal keeps its cursor inside a smaller window, and so do we.
  if (column_ >= size_.columns) column_ = size_.columns - 1;
  if (row_ >= size_.rows) row_ = size_.rows - 1;
}

void Screen::Put(unsigned char byte) {
  switch (byte) {
    case kBellByte:
      out_.Append(kBell);
      return;
    case kBackspaceByte:
      if (column_ > 0) {
        --column_;
        out_.Append(kCursorLeft);
      }
      return;
    case kCarriageReturnByte:
      column_ = 0;
      out_.Append(kCarriageReturn);
      return;
    case kLineFeedByte:
      LineFeed();
      return;
    default:
      out_.Append(GlyphFor(byte));
      // VT terminals defer the wrap at the last column; we move the cursor ourselves.
      if (++column_ == size_.columns) {
        column_ = 0;
        out_.Append(kCarriageReturn);
        LineFeed();
      }
  }
}

void Screen::LineFeed() {
  out_.Append(kLineFeed);
  if (row_ < size_.rows - 1) ++row_;
}
