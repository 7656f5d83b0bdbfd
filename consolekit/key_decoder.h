#pragma once

#include <cstdint>
#include <optional>

/// What one keystroke means to the line editor.
enum class KeyAction : std::uint8_t {
  kCharacter,   // a character key: store byte 32 to 255
  kEraseLast,   // Backspace, Ctrl-S
  kEraseAll,    // Esc, Ctrl-A
  kRecallOne,   // Ctrl-D
  kRecallRest,  // Ctrl-F
  kEnter,       // CR, and LF: an Enter typed before raw mode arrives as LF
  kIgnored,     // other control keys, cursor and function keys, Alt chords
};

struct Key {
  KeyAction action = KeyAction::kIgnored;
  unsigned char byte = 0;  // for kCharacter
};

/// Turns the bytes a terminal sends for keystrokes back into keys: a lone
/// Esc is the Esc key, CSI and SS3 sequences of cursor and function keys
/// are swallowed whole, and a UTF-8 character counts as its code page 437
/// byte where there is one.
class KeyDecoder {
 public:
  /// How long a lone Esc waits for the rest of a sequence.
  static constexpr int kEscapeTimeoutMs = 50;

  /// Feeds one byte; returns a key once one is complete.
  std::optional<Key> Feed(unsigned char byte);
  /// No byte came within kEscapeTimeoutMs: ends what is pending.
  std::optional<Key> TimeOut();
  /// A second key that the last byte completed (Esc and then a control
  /// key, both at once).
  std::optional<Key> TakeHeld() {
    std::optional<Key> key = held_;
    held_.reset();
    return key;
  }
  /// True while part of a sequence is waiting for more bytes.
  bool pending() const { return state_ != State::kGround; }

 private:
  enum class State : std::uint8_t { kGround, kEscape, kCsi, kCsiFunction, kSs3, kUtf8 };

  std::optional<Key> Ground(unsigned char byte);

  State state_ = State::kGround;
  std::optional<Key> held_;
  int sequence_length_ = 0;
  int utf8_missing_ = 0;
  char32_t code_point_ = 0;
};
