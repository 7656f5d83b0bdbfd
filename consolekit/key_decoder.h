#pragma once

#include <cstdint>
#include <optional>

#include "charset.h"

/// What one keystroke means to the line editor.
enum class KeyAction : std::uint8_t {
  kCharacter,   // a character key: store byte 32 to 255
  kEraseLast,   // Backspace, Ctrl-S
  kEraseAll,    // Esc, Ctrl-A
  kRecallOne,   // Ctrl-D
  kRecallRest,  // Ctrl-F
  kEnter,       // CR, and LF: an Enter typed before raw mode arrives as LF
  kIgnored,     // other control keys, cursor, function keys, mouse reports
};

struct Key {
  KeyAction action = KeyAction::kIgnored;
  unsigned char byte = 0;  // for kCharacter
};

/// Turns the bytes a terminal sends for keystrokes back into keys. Esc on
/// its own, or followed by anything that starts no sequence, is the Esc
/// key, and what follows is a key of its own. CSI and SS3 sequences of
/// cursor and function keys, and mouse reports, are swallowed whole. A
/// character counts as its code page 437 byte where there is one, decoded
/// in the terminal's character set; anything else is ignored.
class KeyDecoder {
 public:
  /// How long a lone Esc waits for the rest of a sequence.
  static constexpr int kEscapeTimeoutMs = 50;

  explicit KeyDecoder(const TerminalCharset& charset = Utf8Charset()) : charset_(charset) {}

  /// Feeds one byte; returns a key once one is complete.
  std::optional<Key> Feed(unsigned char byte);
  /// No byte came within kEscapeTimeoutMs: ends what is pending.
  std::optional<Key> TimeOut();
  /// A second key that the last byte completed (Esc and then a key, both
  /// at once).
  std::optional<Key> TakeHeld() {
    std::optional<Key> key = held_;
    held_.reset();
    return key;
  }
  /// True while part of a sequence or of a character waits for more bytes.
  bool pending() const { return state_ != State::kGround; }

 private:
  enum class State : std::uint8_t { kGround, kEscape, kCsi, kCsiFunction, kSs3, kMouse, kUtf8 };

  // One step for each state, fed the byte that comes in it.
  std::optional<Key> Ground(unsigned char byte);
  std::optional<Key> AfterEscape(unsigned char byte);
  std::optional<Key> InControlSequence(unsigned char byte);
  std::optional<Key> InMouseReport();
  std::optional<Key> InUtf8(unsigned char byte);

  // A lead byte in UTF-8 begins a character; the last byte completes it.
  std::optional<Key> Utf8Lead(unsigned char byte);
  Key Utf8Complete() const;
  // Waits for more bytes in state.
  std::nullopt_t Await(State state);
  // The byte ended a sequence, which is swallowed whole: an ignored key.
  Key EndSequence();

  const TerminalCharset& charset_;
  State state_ = State::kGround;
  std::optional<Key> held_;
  bool csi_has_parameters_ = false;
  int mouse_missing_ = 0;
  int utf8_missing_ = 0;
  int utf8_length_ = 0;
  char32_t code_point_ = 0;
};
