#pragma once

#include <cstdint>
#include <string>

/// A keystroke as the Windows console reports it: the fields of its key
/// event record that tell the key, mirrored here so that this plain code
/// and its tests need no Windows header.
struct ConsoleKeyEvent {
  bool key_down = true;
  std::uint16_t repeat_count = 1;
  std::uint16_t virtual_key = 0;
  char16_t unicode_char = 0;
  std::uint32_t control_keys = 0;
};

/// The console's values for the fields above, as the Windows API defines
/// them.
namespace console_keys {
inline constexpr std::uint16_t kBackspace = 0x08;  // VK_BACK
inline constexpr std::uint16_t kEnter = 0x0D;      // VK_RETURN
inline constexpr std::uint16_t kEscape = 0x1B;     // VK_ESCAPE
inline constexpr std::uint32_t kRightAlt = 0x01;   // RIGHT_ALT_PRESSED
inline constexpr std::uint32_t kLeftAlt = 0x02;    // LEFT_ALT_PRESSED
inline constexpr std::uint32_t kRightCtrl = 0x04;  // RIGHT_CTRL_PRESSED
inline constexpr std::uint32_t kLeftCtrl = 0x08;   // LEFT_CTRL_PRESSED
}  // namespace console_keys

/// What one key event gives the console: the bytes a terminal sends for
/// the key (a character as UTF-8, a control key as its control byte), for
/// the key decoder to read as on any terminal, or that it was Ctrl-C,
/// which the console reports as a key when its input is not processed.
struct ConsoleKeyBytes {
  std::string bytes;
  bool interrupt = false;
};

/// A key released gives nothing, and so do the keys with no character
/// and no control byte (cursor, function and shift keys). A key held down
/// gives its bytes once for each repeat.
ConsoleKeyBytes BytesOfKeyEvent(const ConsoleKeyEvent& event);
