#pragma once

#include <string>

/// The text without the blanks at its end, as a screen row reads back.
inline std::string RightTrimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
