#pragma once

#include <cstddef>
#include <string>

#include "key_decoder.h"

/// Edits one keyboard line, one key at a time. It returns what to echo;
/// the caller writes that through the screen rules, so erasing stops at the
/// first column of a screen line: a back at the first column goes nowhere.
class LineEditor {
 public:
  /// The line holds at most this many characters; further keys are ignored.
  static constexpr std::size_t kMaxLength = 126;

  struct Step {
    std::string echo;
    bool done = false;  // Enter was pressed: the line is ready
  };

  Step Apply(Key key);

  /// The finished line; it becomes the previous line that Ctrl-D and
  /// Ctrl-F bring back, and a new line starts.
  std::string TakeLine();

 private:
  bool RecallOne(std::string& echo);

  std::string line_;
  std::string previous_;
};
