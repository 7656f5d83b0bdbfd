#include "console_key_events.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "key_decoder.h"
#include "key_letters.h"

namespace {

// Key event records as the console delivers them, written down from the
// console under wine and from the console's documentation for Windows
// (Ctrl-C with unprocessed input, Ctrl-Z). Fields: down, repeat, virtual
// key, character, control keys.
constexpr std::uint32_t kLeftCtrl = 0x08;
constexpr std::uint32_t kRightCtrl = 0x04;
constexpr std::uint32_t kLeftAlt = 0x02;
constexpr std::uint32_t kRightAlt = 0x01;

ConsoleKeyEvent Down(std::uint16_t vk, char16_t ch, std::uint32_t control = 0,
                     std::uint16_t repeat = 1) {
  return ConsoleKeyEvent{true, repeat, vk, ch, control};
}

// What the line editor gets from the event: each key as one letter, as
// the key decoder's own tests write them (C with its code page byte). A
// lone Esc ends without waiting, as the console's terminal tells it.
std::string LineEditorKeys(const ConsoleKeyEvent& event) {
  ConsoleKeyBytes got = BytesOfKeyEvent(event);
  if (got.interrupt) return "^C";
  KeyDecoder decoder;
  std::string keys;
  auto add = [&](std::optional<Key> key) { keys += KeyLetters(key); };

  for (char byte : got.bytes) {
    add(decoder.Feed(static_cast<unsigned char>(byte)));
    add(decoder.TakeHeld());
    if (decoder.pending() && static_cast<unsigned char>(byte) == 0x1B) add(decoder.TimeOut());
  }
  if (decoder.pending()) add(decoder.TimeOut());
  return keys;
}

TEST(ConsoleKeyEventsTest, RecordedKeysAreTheLineEditorsKeys) {
  struct Case {
    const char* name;
    ConsoleKeyEvent event;
    const char* keys;
  };
  const Case cases[] = {
      {"x", Down(0x58, u'x'), "C120 "},
      {"shifted X", Down(0x58, u'X', 0x10), "C88 "},
      {"Enter", Down(0x0D, u'\r'), "R "},
      {"Backspace", Down(0x08, u'\b'), "B "},
      {"Esc, its character empty (wine)", Down(0x1B, 0), "E "},
      {"Esc, its character 27 (Windows)", Down(0x1B, 0x1B), "E "},
      {"Ctrl-S", Down(0x53, 0x13, kLeftCtrl), "B "},
      {"Ctrl-A", Down(0x41, 0x01, kLeftCtrl), "E "},
      {"Ctrl-D", Down(0x44, 0x04, kLeftCtrl), "D "},
      {"Ctrl-F with the right Ctrl", Down(0x46, 0x06, kRightCtrl), "F "},
      {"Ctrl-A with Alt too, no character", Down(0x41, 0, kLeftCtrl | kLeftAlt), ""},
      {"Ctrl-D, no character in the record", Down(0x44, 0, kLeftCtrl), "D "},
      {"Ctrl-Z is a key like others: ignored", Down(0x5A, 0x1A, kLeftCtrl), "- "},
      {"the Ctrl key alone", Down(0x11, 0, kLeftCtrl), ""},
      {"Up", Down(0x26, 0), ""},
      {"F1", Down(0x70, 0), ""},
      {"e acute, typed by its character alone", Down(0, u'\u00e9'), "C130 "},
      {"light shade", Down(0, u'\u2591'), "C176 "},
      {"a character code page 437 lacks", Down(0, u'\u20ac'), "- "},
      {"Alt-a types a", Down(0x41, u'a', kLeftAlt), "C97 "},
      {"AltGr-Q types @", Down(0x51, u'@', kRightAlt | kLeftCtrl), "C64 "},
      {"x held down, three repeats", Down(0x58, u'x', 0, 3), "C120 C120 C120 "},
      {"a surrogate half", Down(0, 0xD83D), ""},
      {"Ctrl-C, unprocessed input", Down(0x43, 0x03, kLeftCtrl), "^C"},
      {"Ctrl-C, no character in the record", Down(0x43, 0, kRightCtrl), "^C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LineEditorKeys(c.event), c.keys);
  }
}

TEST(ConsoleKeyEventsTest, AReleasedKeyGivesNothing) {
  for (ConsoleKeyEvent event : {Down(0x58, u'x'), Down(0x1B, 0), Down(0x43, 0x03, kLeftCtrl)}) {
    event.key_down = false;
    ConsoleKeyBytes got = BytesOfKeyEvent(event);
    EXPECT_EQ(got.bytes, "");
    EXPECT_FALSE(got.interrupt);
  }
}

TEST(ConsoleKeyEventsTest, ACharacterGoesToTheDecoderAsUtf8) {
  EXPECT_EQ(BytesOfKeyEvent(Down(0, u'\u00e9')).bytes, "\xc3\xa9");
  EXPECT_EQ(BytesOfKeyEvent(Down(0, u'\u2591')).bytes, "\xe2\x96\x91");
  EXPECT_EQ(BytesOfKeyEvent(Down(0x1B, 0)).bytes, "\x1b");
}

}  // namespace
