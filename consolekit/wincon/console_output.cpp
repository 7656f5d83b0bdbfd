/*
 * Splits a byte stream into runs of UTF-16 text and sink calls. Feed puts the kept tail before the
 * new bytes and has Step take one character or sequence at a time. Step gathers text in text_ and
 * flushes it before a command, which keeps the sink's calls in order; its npos sends the
 * unfinished rest to pending_.
 */
#include "console_output.h"

#include "utf8.h"

namespace {
constexpr char kEsc = '\x1b';

// Where the escape sequence at bytes[i] ends (after its final byte), or
// npos when the bytes end first.
std::size_t SequenceEnd(std::string_view bytes, std::size_t i) {
  std::size_t at = i + 1;
  if (at < bytes.size() && bytes[at] == '[') {
    ++at;
    while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x3F) ++at;
  } else {
    while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F) ++at;
  }
  return at < bytes.size() ? at + 1 : std::string_view::npos;
}

// How many bytes the UTF-8 character that lead begins takes.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

void AppendUtf16(std::u16string& text, char32_t cp) {
  if (cp < 0x10000) {
    text += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    // 0x1F600 less 0x10000 is 0xF600: 0x3D above the low ten bits and 0x200 in them, so D83D DE00.
    text += static_cast<char16_t>(0xD800 + (cp >> 10));
    text += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}
}  // namespace

void ConsoleOutputDecoder::Feed(std::string_view bytes, ConsoleOutputSink& sink) {
  std::string joined;
  if (!pending_.empty()) {
    // Joined in a local, because pending_ may be assigned below while bytes still views the joined
    // text.
    joined = pending_;
    joined.append(bytes);
    pending_.clear();
    bytes = joined;
  }
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t next = Step(bytes, i, sink);
    if (next == std::string_view::npos) {
      pending_.assign(bytes.substr(i));
      break;
    }
    i = next;
  }
  // No text waits between feeds, so a 10 that opens the next feed is a LineFeed even if this one
  // ended in 13.
  FlushText(sink);
}

std::size_t ConsoleOutputDecoder::Step(std::string_view bytes, std::size_t i,
                                       ConsoleOutputSink& sink) {
  if (bytes[i] == kEsc) {
    std::size_t end = SequenceEnd(bytes, i);
    if (end == std::string_view::npos) return end;
    std::string_view sequence = bytes.substr(i, end - i);
    if (sequence == "\x1b[H") {
      FlushText(sink);
      sink.Home();
    } else if (sequence == "\x1b[2J") {
      FlushText(sink);
      sink.ClearWindow();
    }
    return end;
  }
  if (bytes[i] == '\n' && (text_.empty() || text_.back() != u'\r')) {
    FlushText(sink);
    sink.LineFeed();
    return i + 1;
  }
  auto lead = static_cast<unsigned char>(bytes[i]);
  // With E2 at i and one byte after it, i + 3 passes the end and the glyph waits. A stray
  // continuation byte has no rest to wait for and goes on to be dropped.
  if (!IsUtf8Continuation(lead) && i + Utf8Length(lead) > bytes.size()) {
    return std::string_view::npos;
  }
  if (std::optional<char32_t> cp = DecodeUtf8(bytes, i)) AppendUtf16(text_, *cp);
  return i;
}

void ConsoleOutputDecoder::FlushText(ConsoleOutputSink& sink) {
  if (text_.empty()) return;
  sink.Text(text_);
  text_.clear();
}
