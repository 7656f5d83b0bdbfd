#include "console_key_events.h"

#include "utf8.h"

namespace {
constexpr unsigned char kCtrlC = 0x03;
constexpr unsigned char kDelete = 0x7F;

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The control byte of a key that has none in its character field: the
// console leaves Esc's empty under some hosts, and a Ctrl-letter's when Alt
// is held too; 0 for a key that is no control key.
unsigned char ControlByteOfKey(const ConsoleKeyEvent& event) {
  using namespace console_keys;
  switch (event.virtual_key) {
    case kBackspace:
    case kEnter:
    case kEscape:
      return static_cast<unsigned char>(event.virtual_key);
  }
  bool ctrl = (event.control_keys & (kLeftCtrl | kRightCtrl)) != 0;
  bool alt = (event.control_keys & (kLeftAlt | kRightAlt)) != 0;
  // Ctrl with Alt is AltGr, which types characters, not controls.
  if (ctrl && !alt && event.virtual_key >= 'A' && event.virtual_key <= 'Z')
    return static_cast<unsigned char>(event.virtual_key - 'A' + 1);
  return 0;
}
}  // namespace

ConsoleKeyBytes BytesOfKeyEvent(const ConsoleKeyEvent& event) {
  ConsoleKeyBytes result;
  if (!event.key_down) return result;
  std::string one;
  char16_t unit = event.unicode_char;
  if (unit >= 0x20 && unit != kDelete && !IsSurrogate(unit)) {
    one = EncodeUtf8(unit).view();
  } else {
    unsigned char control =
        unit != 0 && unit < 0x20 ? static_cast<unsigned char>(unit) : ControlByteOfKey(event);
    if (control == kCtrlC) {
      result.interrupt = true;
      return result;
    }
    if (control != 0) one = std::string(1, static_cast<char>(control));
  }
  int repeats = event.repeat_count == 0 ? 1 : event.repeat_count;
  for (int i = 0; i < repeats; ++i) result.bytes += one;
  return result;
}
