#include "key_decoder.h"

#include "cp437.h"
#include "line_end.h"
#include "utf8.h"

namespace {
// Key codes as a terminal in raw mode sends them.
enum KeyCode : unsigned char {
  kCtrlA = 0x01,
  kCtrlD = 0x04,
  kCtrlF = 0x06,
  kCtrlH = 0x08,  // Backspace on some terminals
  kCtrlS = 0x13,
  kEsc = 0x1B,
  kDelete = 0x7F,  // Backspace on most terminals
};

// ESC [ M without parameters starts a mouse report: three bytes follow.
constexpr unsigned char kMouseReport = 'M';
constexpr int kMouseReportBytes = 3;

Key Make(KeyAction action, unsigned char byte = 0) { return Key{action, byte}; }
}  // namespace

std::optional<Key> KeyDecoder::Feed(unsigned char byte) {
  switch (state_) {
    case State::kGround:
      return Ground(byte);
    case State::kEscape:
      return AfterEscape(byte);
    case State::kCsi:
      return InControlSequence(byte);
    case State::kCsiFunction:
    case State::kSs3:
      return EndSequence();  // one letter ends them
    case State::kMouse:
      return InMouseReport();
    case State::kUtf8:
      return InUtf8(byte);
  }
  return std::nullopt;
}

std::optional<Key> KeyDecoder::AfterEscape(unsigned char byte) {
  if (byte == '[') {
    csi_has_parameters_ = false;
    return Await(State::kCsi);
  }
  if (byte == 'O') return Await(State::kSs3);
  if (byte == kEsc) return Make(KeyAction::kEraseAll);  // the first Esc alone
  // Esc, then a key typed soon after (a terminal multiplexer hands both
  // over at once): the Esc erases, and the key acts as usual.
  state_ = State::kGround;
  held_ = Ground(byte);
  return Make(KeyAction::kEraseAll);
}

std::optional<Key> KeyDecoder::InControlSequence(unsigned char byte) {
  // The Linux console's function keys are ESC [ [ and one letter.
  if (!csi_has_parameters_ && byte == '[') return Await(State::kCsiFunction);
  if (byte >= 0x40 && byte <= 0x7E) {
    if (!csi_has_parameters_ && byte == kMouseReport) {
      mouse_missing_ = kMouseReportBytes;
      return Await(State::kMouse);
    }
    return EndSequence();
  }
  // Parameters and intermediates, however many.
  if (byte >= 0x20 && byte <= 0x3F) {
    csi_has_parameters_ = true;
    return std::nullopt;
  }
  // Not part of a sequence: the sequence is over, and a control key that
  // cut it short still acts.
  state_ = State::kGround;
  return byte < 0x20 ? Ground(byte) : Make(KeyAction::kIgnored);
}

std::optional<Key> KeyDecoder::InMouseReport() {
  if (--mouse_missing_ > 0) return std::nullopt;
  return EndSequence();
}

std::optional<Key> KeyDecoder::InUtf8(unsigned char byte) {
  if (!IsUtf8Continuation(byte)) {
    state_ = State::kGround;
    return Ground(byte);  // the broken character is dropped
  }
  code_point_ = (code_point_ << 6) | (byte & 0x3F);
  if (--utf8_missing_ > 0) return std::nullopt;
  state_ = State::kGround;
  return Utf8Complete();
}

std::nullopt_t KeyDecoder::Await(State state) {
  state_ = state;
  return std::nullopt;
}

Key KeyDecoder::EndSequence() {
  state_ = State::kGround;
  return Make(KeyAction::kIgnored);
}

std::optional<Key> KeyDecoder::TimeOut() {
  State state = state_;
  state_ = State::kGround;
  if (state == State::kEscape) return Make(KeyAction::kEraseAll);
  if (state == State::kGround) return std::nullopt;
  return Make(KeyAction::kIgnored);
}

std::optional<Key> KeyDecoder::Ground(unsigned char byte) {
  switch (byte) {
    case kEsc:
      return Await(State::kEscape);
    case kCarriageReturn:
    case kLineFeed:  // Enter typed ahead, while the terminal still turned CR into LF
      return Make(KeyAction::kEnter);
    case kDelete:
    case kCtrlH:
    case kCtrlS:
      return Make(KeyAction::kEraseLast);
    case kCtrlA:
      return Make(KeyAction::kEraseAll);
    case kCtrlD:
      return Make(KeyAction::kRecallOne);
    case kCtrlF:
      return Make(KeyAction::kRecallRest);
    default:
      break;
  }
  if (byte < 0x20) return Make(KeyAction::kIgnored);
  if (byte < 0x80) return Make(KeyAction::kCharacter, byte);
  if (charset_.utf8) return Utf8Lead(byte);
  std::int16_t stored = charset_.typed[byte];
  if (stored == kNoCodePageByte) return Make(KeyAction::kIgnored);
  return Make(KeyAction::kCharacter, static_cast<unsigned char>(stored));
}

std::optional<Key> KeyDecoder::Utf8Lead(unsigned char byte) {
  // Lead bytes; a continuation byte, or C0, C1, F5 and above, on its own is
  // no character.
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8_length_ = 2;
    code_point_ = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8_length_ = 3;
    code_point_ = byte & 0x0F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8_length_ = 4;
    code_point_ = byte & 0x07;
  } else {
    return Make(KeyAction::kIgnored);
  }
  utf8_missing_ = utf8_length_ - 1;
  return Await(State::kUtf8);
}

Key KeyDecoder::Utf8Complete() const {
  int stored =
      IsWellFormedUtf8(code_point_, utf8_length_) ? ByteForCodePoint(code_point_) : kNoCodePageByte;
  if (stored == kNoCodePageByte) return Make(KeyAction::kIgnored);
  return Make(KeyAction::kCharacter, static_cast<unsigned char>(stored));
}
