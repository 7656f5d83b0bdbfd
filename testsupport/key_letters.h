#pragma once

#include <optional>
#include <string>

#include "key_decoder.h"

/// A key as the tests write it: one letter and a space (C with its code
/// page byte for a character); nothing for no key.
inline std::string KeyLetters(std::optional<Key> key) {
  if (!key) return "";
  switch (key->action) {
    case KeyAction::kCharacter:
      return "C" + std::to_string(key->byte) + " ";
    case KeyAction::kEraseLast:
      return "B ";
    case KeyAction::kEraseAll:
      return "E ";
    case KeyAction::kRecallOne:
      return "D ";
    case KeyAction::kRecallRest:
      return "F ";
    case KeyAction::kEnter:
      return "R ";
    case KeyAction::kIgnored:
      return "- ";
  }
  return "? ";
}
