#include "key_decoder.h"

#include "cp437.h"

namespace {
// Key codes as a terminal in raw mode sends them.
enum KeyCode : unsigned char {
  kCtrlA = 0x01,
  kCtrlD = 0x04,
  kCtrlF = 0x06,
  kCtrlH = 0x08,  // Backspace on some terminals
  kLineFeed = 0x0A,  // Enter typed ahead, while the terminal still turned CR into LF
  kReturn = 0x0D,
  kCtrlS = 0x13,
  kEsc = 0x1B,
  kDelete = 0x7F,  // Backspace on most terminals
};

// A CSI sequence longer than this is not a key; stop swallowing.
constexpr int kMaxSequence = 32;

Key Make(KeyAction action, unsigned char byte = 0) { return Key{action, byte}; }
}  // namespace

std::optional<Key> KeyDecoder::Feed(unsigned char byte) {
  switch (state_) {
    case State::kGround:
      return Ground(byte);

    case State::kEscape:
      if (byte == '[') {
        state_ = State::kCsi;
        sequence_length_ = 0;
        return std::nullopt;
      }
      if (byte == 'O') {
        state_ = State::kSs3;
        return std::nullopt;
      }
      if (byte == kEsc) return Make(KeyAction::kEraseAll);  // the first Esc alone
      state_ = State::kGround;
      // Esc and a character at once is an Alt chord, not two keys.
      if (byte >= 0x20) return Make(KeyAction::kIgnored);
      held_ = Ground(byte);
      return Make(KeyAction::kEraseAll);

    case State::kCsi:
      // The Linux console's function keys are ESC [ [ and one letter.
      if (sequence_length_ == 0 && byte == '[') {
        state_ = State::kCsiFunction;
        return std::nullopt;
      }
      if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::kGround;
        return Make(KeyAction::kIgnored);
      }
      if (byte < 0x20 || byte > 0x7E || ++sequence_length_ > kMaxSequence) {
        state_ = State::kGround;
        return byte < 0x20 ? Ground(byte) : Make(KeyAction::kIgnored);
      }
      return std::nullopt;

    case State::kCsiFunction:
    case State::kSs3:
      state_ = State::kGround;
      return Make(KeyAction::kIgnored);

    case State::kUtf8:
      if ((byte & 0xC0) != 0x80) {
        state_ = State::kGround;
        return Ground(byte);  // the broken character is dropped
      }
      code_point_ = (code_point_ << 6) | (byte & 0x3F);
      if (--utf8_missing_ > 0) return std::nullopt;
      state_ = State::kGround;
      if (int high = ByteForCodePoint(code_point_); high >= 0) {
        return Make(KeyAction::kCharacter, static_cast<unsigned char>(high));
      }
      return Make(KeyAction::kIgnored);
  }
  return std::nullopt;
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
      state_ = State::kEscape;
      return std::nullopt;
    case kReturn:
    case kLineFeed:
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
  // UTF-8 lead bytes; anything else on its own is not a character.
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8_missing_ = 1;
    code_point_ = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8_missing_ = 2;
    code_point_ = byte & 0x0F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8_missing_ = 3;
    code_point_ = byte & 0x07;
  } else {
    return Make(KeyAction::kIgnored);
  }
  state_ = State::kUtf8;
  return std::nullopt;
}
