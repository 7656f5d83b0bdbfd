#include "key_decoder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Feeds the bytes, then a pause; renders each key as one letter (C with its
// byte for characters).
std::string Decode(std::string_view bytes) {
  KeyDecoder decoder;
  std::string keys;
  auto add = [&](std::optional<Key> key) {
    if (!key) return;
    switch (key->action) {
      case KeyAction::kCharacter:
        keys += "C" + std::to_string(key->byte) + " ";
        break;
      case KeyAction::kEraseLast: keys += "B "; break;
      case KeyAction::kEraseAll: keys += "E "; break;
      case KeyAction::kRecallOne: keys += "D "; break;
      case KeyAction::kRecallRest: keys += "F "; break;
      case KeyAction::kEnter: keys += "R "; break;
      case KeyAction::kIgnored: keys += "- "; break;
    }
  };
  for (char c : bytes) {
    add(decoder.Feed(static_cast<unsigned char>(c)));
    add(decoder.TakeHeld());
  }
  add(decoder.TimeOut());
  EXPECT_FALSE(decoder.pending());
  return keys;
}

TEST(KeyDecoderTest, Keys) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* keys;
  };
  const Case kCases[] = {
      {"characters", "y !~", "C121 C32 C33 C126 "},
      {"enter", "\r", "R "},
      {"enter typed ahead through a cooked terminal", "\n", "R "},
      {"backspace as DEL, ^H and ^S", "\x7f\x08\x13", "B B B "},
      {"ctrl-a erases all", "\x01", "E "},
      {"ctrl-d and ctrl-f recall", "\x04\x06", "D F "},
      {"other control keys ignored", std::string("\x03\x1a\x11\t\0", 5), "- - - - - "},
      {"lone esc", "\x1b", "E "},
      {"two escs", "\x1b\x1b", "E E "},
      {"cursor keys swallowed", "\x1b[A\x1b[D", "- - "},
      {"function keys with parameters", "\x1b[15~\x1b[1;5C", "- - "},
      {"ss3 keys", "\x1bOP\x1bOA", "- - "},
      {"linux console function key", "\x1b[[A", "- "},
      {"alt chord", "\x1bx", "- "},
      {"esc then enter", "\x1b\r", "E R "},
      {"broken csi gives back the control byte", "\x1b[1\r", "R "},
      {"utf-8 with a code page glyph", "\xc3\xa9", "C130 "},
      {"three-byte utf-8", "\xe2\x96\x88", "C219 "},
      {"no-break space", "\xc2\xa0", "C255 "},
      {"utf-8 without a glyph", "\xe2\x82\xac", "- "},
      {"emoji", "\xf0\x9f\x98\x80", "- "},
      {"stray continuation byte", "\x80", "- "},
      {"broken utf-8 then a letter", "\xc3y", "C121 "},
      {"unfinished utf-8 at a pause", "\xe2\x96", "- "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.bytes), c.keys);
  }
}

}  // namespace
